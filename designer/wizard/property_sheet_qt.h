#pragma once

// CMyPropertySheet, the wizard "Korvala Tarnwick": the designer's main window. Five tabs of wizard
// pages and its own button row (Generate, View, Exit, Help); it loads the site's settings store
// when it is made and saves it when it closes, and keeps the page editor window beside it.

#include "designer/editor/editor_window.h"
#include "designer/settings/cfg_container.h"
#include "designer/shell/process_runner.h"
#include "designer/shell/window_rules.h"
#include "designer/wizard/wizard_page_qt.h"
#include "designer/wizard/wizard_services.h"

#include <QDialog>

#include <array>
#include <functional>
#include <set>

class QPushButton;
class QTabWidget;

namespace twk {

// Makes the page of one tab, given the sheet's services.
using PageFactory = std::function<CWizardPage*(WizardServices& services)>;

// What the sheet uses and does not own.
struct SheetParts {
    Prompter& prompter;
    TextEntry& textEntry;
    const ImageLibrary& images;
    CRTFBuffer& formatBuffer;
    EditorWindow& editor;
    ProcessRunner& processes;
    // Where the FTP password's key lives (the default for the real program).
    std::string keyFolder = defaultKeyFolder();
};

class CMyPropertySheet : public QDialog, public WizardServices {
    Q_OBJECT
  public:
    static constexpr int pageCount = 5;
    // Tab indexes.
    enum Page { framework, colorsFonts, content, uploadOther, bullets };

    // An empty factory leaves its tab an empty widget until setPage fills it.
    CMyPropertySheet(SheetParts parts, std::array<PageFactory, pageCount> pages,
                     QWidget* parent = nullptr);
    ~CMyPropertySheet() override;

    // Puts the page that factory makes into the tab index (replacing what was there).
    void setPage(int index, const PageFactory& factory);
    // The page of tab index; null while the tab is empty.
    CWizardPage* page(int index) const;

    CCfgContainter& settings() override { return store_; }
    Prompter& prompter() override { return parts_.prompter; }
    TextEntry& textEntry() override { return parts_.textEntry; }
    const ImageLibrary& imageLibrary() override { return parts_.images; }
    CRTFBuffer& formatBuffer() override { return parts_.formatBuffer; }
    EditorWindow& editor() override { return parts_.editor; }
    void setEditorFlags(bool applies, bool wanted) override;
    bool editorApplies() const override { return editorApplies_; }
    bool editorWanted() const override { return editorWanted_; }
    bool openInBrowser(const std::string& fileOrAddress) override;
    void showHelp() override;
    void refreshPages() override;
    void setGenerationRunning(bool running) override;
    bool generationRunning() const override { return generationRunning_; }

    // Carries out the editor step for the window's state now (called on activation changes).
    void followWindowState();

  signals:
    // The Generate and View buttons; the Upload & Other page runs them.
    void generateRequested();
    void viewRequested();
    // The wizard has closed and saved the settings: the program ends.
    void closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

  private:
    QWidget* buildButtonRow();
    // Sizes and places the window so that it and its frame lie on its screen.
    void fitOnScreen();
    void tabChanged(int index);
    void carryOut(EditorStep step);

    SheetParts parts_;
    CCfgContainter store_;
    QTabWidget* tabs_ = nullptr;
    std::array<CWizardPage*, pageCount> pages_{};
    std::set<CWizardPage*> shownPages_;
    int currentTab_ = -1;
    QPushButton* generate_ = nullptr;
    QPushButton* view_ = nullptr;
    bool editorApplies_ = false;
    bool editorWanted_ = false;
    bool generationRunning_ = false;
    bool placed_ = false;
    bool following_ = false;
};

} // namespace twk
