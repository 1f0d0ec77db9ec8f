#pragma once

// CMyPropertyPage1, "Framework": the frame layout of the site from the frameworks of "_brc",
// its preview and description, and the header settings (home button image and info text,
// header image).

#include "designer/wizard/image_field_qt.h"
#include "designer/wizard/wizard_page_qt.h"

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace twk {

// One image of the header: its edit and button, its keys, the image tool's limits and the size
// stored for a GIF (the image tool measures none).
struct HeaderImageField {
    const char* editId;
    const char* buttonId;
    const char* label;
    const char* key;
    const char* widthKey;
    const char* heightKey;
    const char* defaultWidth;
    const char* defaultHeight;
    int maxWidth;
    int maxHeight;
    int gifWidth;
    int gifHeight;
};

class CMyPropertyPage1 : public CWizardPage {
    Q_OBJECT
  public:
    explicit CMyPropertyPage1(WizardServices& services, QWidget* parent = nullptr);
    // Replaces the image tool dialog (tests).
    void setImageTool(ImageToolRunner runner) { imageTool_ = std::move(runner); }

    void onSetActive() override;
    void refresh() override;

  private:
    void buildControls();
    QWidget* buildFrameworkGroup();
    QWidget* buildHeaderGroup();
    void fillFrameworkList();
    void frameworkSelected();
    std::optional<std::string> selectedFramework() const;
    void showPreview();
    void readDescription();
    void showHeaderFields();
    void changeImage(const HeaderImageField& field);
    void changeInfoText();
    QLineEdit* edit(const char* id) const;

    ImageToolRunner imageTool_;
    QListWidget* frameworks_ = nullptr;
    QLabel* preview_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    bool initialised_ = false;
    bool filling_ = false;
};

} // namespace twk
