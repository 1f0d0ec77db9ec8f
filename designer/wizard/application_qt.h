#pragma once

// The designer's application object: it chooses the site folder, then creates the hidden page
// editor frame (which holds the format buffer and the private clipboard format), loads the image
// library and shows the wizard; the program runs until the wizard closes. It owns all of these
// for the whole run.

#include "designer/shell/enter_text_dialog_qt.h"
#include "designer/shell/prompter_qt.h"
#include "designer/wizard/property_sheet_qt.h"

#include <memory>
#include <optional>
#include <string>

namespace twk {

class CMainFrame;
class TwimgBinding;

// The pages of the five tabs. The Content and the Upload & Other page are plugged in here.
std::array<PageFactory, CMyPropertySheet::pageCount> wizardPages();

class CTarnwickApp {
  public:
    CTarnwickApp();
    CTarnwickApp(const CTarnwickApp&) = delete;
    CTarnwickApp& operator=(const CTarnwickApp&) = delete;
    // Exit: the wizard goes, then the image library is released, then the editor frame.
    ~CTarnwickApp();

    // The whole run; the result is the program's exit code.
    int run(std::optional<std::string> folderArgument);

  private:
    enum class Start { running, declined, failed };
    Start start(std::optional<std::string> folderArgument);
    std::unique_ptr<CMainFrame> createEditorFrame();
    void rememberSiteFolder(const std::string& folder);

    QtPrompter prompter_;
    CDlgEnterText textEntry_{prompter_};
    SpawnProcessRunner processes_;
    std::unique_ptr<CMainFrame> editor_;
    std::unique_ptr<TwimgBinding> images_;
    std::unique_ptr<CMyPropertySheet> wizard_;
};

} // namespace twk
