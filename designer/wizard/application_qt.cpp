/*
 * Brings the program up step by step and then hands control to Qt's event loop. start() asks for a
 * site folder, remembers it, builds the hidden editor frame, loads the image library and at last
 * the wizard, which is given the frame and the library and so must come after both. The editor's
 * hooks run the other way: they reach the image library and the wizard through this object's
 * members when they are called. run() turns the outcome of start() into the exit code.
 */
#include "designer/wizard/application_qt.h"

#include "designer/editor/main_frame_qt.h"
#include "designer/imagetool/image_dialog_qt.h"
#include "designer/imagetool/twimg_binding.h"
#include "designer/publish/publish_texts.h"
#include "designer/shell/browser_launch.h"
#include "designer/shell/config_folder.h"
#include "designer/shell/new_site.h"
#include "designer/shell/preferences_qt.h"
#include "designer/shell/product_constants.h"
#include "designer/shell/text_qt.h"
#include "designer/wizard/bullets_page_qt.h"
#include "designer/wizard/colors_fonts_page_qt.h"
#include "designer/wizard/content_page_model.h"
#include "designer/wizard/content_page_qt.h"
#include "designer/wizard/framework_page_qt.h"
#include "designer/wizard/settings_messages.h"
#include "designer/wizard/site_startup.h"
#include "designer/wizard/upload_page_qt.h"

#include <QApplication>
#include <QSettings>

namespace twk {
namespace {

constexpr const char* lastSiteKey = "lastSiteFolder";

// The lambda captures nothing and passes no parent, so whoever calls the factory has to take over
// the new page.
template <class Page> PageFactory pageOf() {
    return [](WizardServices& services) { return new Page(services); };
}

// A missing key reads as an empty string, so a first run and an empty entry both give nullopt.
std::optional<std::string> lastSiteFolder() {
    QSettings preferences(preferencesFile(), QSettings::IniFormat);
    QString folder = preferences.value(QString::fromLatin1(lastSiteKey)).toString();
    return folder.isEmpty() ? std::nullopt : std::optional<std::string>(pathFromQt(folder));
}

} // namespace

// The order matters: start() casts the page at uploadOther to CMyPropertyPage4 without a check, so
// that page must stay at that position.
std::array<PageFactory, CMyPropertySheet::pageCount> wizardPages() {
    return {pageOf<CMyPropertyPage1>(), pageOf<CMyPropertyPage2>(), pageOf<CMyPropertyPage3>(),
            pageOf<CMyPropertyPage4>(), pageOf<CMyPropertyPage5>()};
}

// The patterns are added before start() runs, because choosing the site folder already uses the
// prompter.
CTarnwickApp::CTarnwickApp() {
    prompter_.addMessagePatterns(siteStartupPatterns());
    prompter_.addMessagePatterns(contentPageMessagePatterns());
    prompter_.addMessagePatterns(publish_texts::messagePatterns);
}

CTarnwickApp::~CTarnwickApp() {
    wizard_.reset();
    images_.reset();
    editor_.reset();
}

// images_ and wizard_ are still null when the hooks are made. The lambdas therefore capture this
// and look the members up when called; askImage dereferences images_ and must not run before the
// library is loaded.
std::unique_ptr<CMainFrame> CTarnwickApp::createEditorFrame() {
    EditorHooks hooks;
    hooks.showHelp = [this] { openInBrowser(processes_, helpPagePath()); };
    hooks.askImage = [this](const std::string& inputPath) {
        std::optional<ImageToolResult> result =
            runImageTool(*images_, prompter_, {inputPath}, editor_.get());
        return result ? ImageDialogAnswer{true, result->outputName} : ImageDialogAnswer{};
    };
    hooks.raiseWizard = [this] {
        if (wizard_) {
            wizard_->raise();
            wizard_->activateWindow();
        }
    };
    auto frame = std::make_unique<CMainFrame>(prompter_, std::move(hooks));
    frame->setAcceptDrops(false);
    frame->hide();
    return frame;
}

void CTarnwickApp::rememberSiteFolder(const std::string& folder) {
    makePrivateFolder(configFolder());
    QSettings preferences(preferencesFile(), QSettings::IniFormat);
    preferences.setValue(QString::fromLatin1(lastSiteKey), pathToQt(folder));
    // setValue() only changes the copy in memory. sync() writes the file now, so that status() can
    // tell whether the write worked; a failure is reported and the start goes on.
    preferences.sync();
    if (preferences.status() != QSettings::NoError) {
        reportPreferencesSave(prompter_, pathFromQt(preferences.fileName()));
    }
}

CTarnwickApp::Start CTarnwickApp::start(std::optional<std::string> folderArgument) {
    std::optional<std::string> site = chooseSiteFolder(
        prompter_, textEntry_, {std::move(folderArgument), lastSiteFolder(), siteSkeletonFolder()});
    // Returning here leaves the folder remembered from an earlier run untouched.
    if (!site) {
        return Start::declined;
    }
    // Stored before the image library is loaded, so the choice is kept even when that load fails
    // and the program ends with 1.
    rememberSiteFolder(*site);
    editor_ = createEditorFrame();
    images_ = TwimgBinding::load(prompter_, imageLibraryFolder());
    if (!images_) {
        return Start::failed;
    }
    wizard_ = std::make_unique<CMyPropertySheet>(
        SheetParts{prompter_, textEntry_, *images_, editor_->buffer(), *editor_, processes_},
        wizardPages());
    prompter_.setOwner(wizard_.get());
    textEntry_.setOwner(wizard_.get());
    // Queued, so that quit() runs from the event loop after the wizard has finished handling its
    // close, not in the middle of it.
    QObject::connect(wizard_.get(), &CMyPropertySheet::closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // The wizard's Generate and View buttons run the Upload & Other page's pipeline.
    auto* upload = static_cast<CMyPropertyPage4*>(wizard_->page(CMyPropertySheet::uploadOther));
    QObject::connect(wizard_.get(), &CMyPropertySheet::generateRequested, upload,
                     &CMyPropertyPage4::runGenerate);
    QObject::connect(wizard_.get(), &CMyPropertySheet::viewRequested, upload,
                     &CMyPropertyPage4::runView);
    wizard_->show();
    return Start::running;
}

int CTarnwickApp::run(std::optional<std::string> folderArgument) {
    switch (start(std::move(folderArgument))) {
    case Start::declined:
        return 0;
    case Start::failed:
        return 1;
    case Start::running:
        break;
    }
    // Reached only when the wizard is up. quit() ends the loop with 0, which becomes the exit
    // code.
    return QApplication::exec();
}

} // namespace twk
