#pragma once

// The third wizard page, "Content": the site tree with its operations, the choice between an
// editor page and other content for the selected item, and the settings of that content. While
// the page is active and an editor page is selected, the page editor beside the wizard shows
// that item's page text.

#include "designer/settings/site_tree.h"
#include "designer/wizard/wizard_page_qt.h"

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QString;
class QTreeWidgetItem;

namespace twk {

class ContentTree;

class CMyPropertyPage3 : public CWizardPage {
    Q_OBJECT
  public:
    explicit CMyPropertyPage3(WizardServices& services, QWidget* parent = nullptr);

    void onSetActive() override;
    void onKillActive() override;
    void refresh() override;
    void storePendingEdits() override;

    // The node id of the selected item.
    const std::string& selectedId() const { return selectedId_; }

  protected:
    // Enter and Escape go to the tree control and never close the wizard.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    using TreeOperation = std::optional<std::string> (SiteTree::*)(const std::string&);

    // Saves the editor's page before every structural change of the tree.
    class EditorPageSaver : public PageSaver {
      public:
        explicit EditorPageSaver(WizardServices& services) : services_(services) {}
        void savePageIfModified() override;

      private:
        WizardServices& services_;
    };

    void buildControls();
    QWidget* buildTreeButtons();
    QWidget* buildContentControls();
    void connectButtons();
    void fillTree(const std::string& selectId);
    void ensureFilled();
    void selectItem(const std::string& id);
    void onSelectionChanged();
    void showFields();
    void coupleEditor();
    void openEditorPage();
    void showEditorBesideWizard(bool raiseEditor);
    void runTreeOperation(TreeOperation operation);
    void renameByLabel(const std::string& id, const QString& text);
    void expandAll();
    void collapseAll();
    void chooseEditorFlag(bool editorPage);
    void changeType();
    void changeSettings();
    void changeGallery(const std::string& contentKey);
    void publishEditorFlags();
    void tellItemsBeyondMenus();

    EditorPageSaver pageSaver_;
    bool initialised_ = false;
    bool filled_ = false;
    bool busy_ = false;
    bool active_ = false;
    bool editorApplies_ = false;
    std::string selectedId_ = std::string(rootId);
    // The items the framework cannot show that the user was last told about.
    std::vector<std::string> toldBeyondMenus_;

    ContentTree* tree_ = nullptr;
    QRadioButton* editorPage_ = nullptr;
    QRadioButton* otherContent_ = nullptr;
    QLineEdit* typeText_ = nullptr;
    QLineEdit* settingsText_ = nullptr;
};

} // namespace twk
