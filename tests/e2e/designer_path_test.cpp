// A new user's whole path through the real designer, offscreen: a new site from the shipped
// skeleton, the look chosen on the Framework and Colors & Fonts pages, a template saved and
// loaded, a tree built on the Content page, a page typed in the editor window with a headline,
// bold words, a link and an image from the image tool, a web link, a sitemap and a gallery of
// three photos, Generate, the site checked in Chromium, Upload to a real FTP server, and a
// project saved, the site changed, the project loaded back and generated again.
//
// Every message box and file dialog is answered by the scripted prompter, so any prompt the
// path did not expect fails the test; the other dialogs are answered through their widgets.

#include "common/folder_test_support.h"
#include "designer/editor/editor_command_table.h"
#include "designer/editor/link_dialog_ids.h"
#include "designer/editor/main_frame_qt.h"
#include "designer/editor/t2_view_qt.h"
#include "designer/gallery/gallery_dialog_ids.h"
#include "designer/imagetool/image_dialog_ids.h"
#include "designer/imagetool/image_dialog_qt.h"
#include "designer/imagetool/twimg_binding.h"
#include "designer/publish/ftp_test_server_test_support.h"
#include "designer/publish/test_site_test_support.h"
#include "designer/publish/transfer_dialog_ids.h"
#include "designer/publish/transfer_dialog_qt.h"
#include "designer/settings/cfg_test_support.h"
#include "designer/shell/dialog_answering_test_support_qt.h"
#include "designer/shell/dialog_button_ids.h"
#include "designer/shell/font_dialog_qt.h"
#include "designer/shell/new_site.h"
#include "designer/shell/prompter_test_support.h"
#include "designer/shell/text_entry_test_support.h"
#include "designer/shell/widget_test_support_qt.h"
#include "designer/wizard/application_qt.h"
#include "designer/wizard/colors_fonts_page_ids.h"
#include "designer/wizard/colors_fonts_page_qt.h"
#include "designer/wizard/content_link_dialog_ids.h"
#include "designer/wizard/content_page_ids.h"
#include "designer/wizard/content_type_dialog_ids.h"
#include "designer/wizard/framework_page_ids.h"
#include "designer/wizard/property_sheet_ids.h"
#include "designer/wizard/property_sheet_qt.h"
#include "designer/wizard/upload_page_ids.h"
#include "designer/wizard/upload_page_qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace twk {
namespace {

namespace fs = std::filesystem;

// Bounds the waits in generate() and upload(). A wait ends as soon as its condition holds, so a
// large value costs time only when something hangs.
constexpr int generationTimeoutMs = 120000;
constexpr int dialogTimeoutMs = 60000;

// What the user chooses and types along the path.
namespace user {
constexpr const char* framework = "cascade";
// The first menu group's background, and the paragraph font.
constexpr const char* menuBackgroundButton = colorsFontsPageIds::menu1Background;
constexpr const char* menuBackgroundSample = colorsFontsPageIds::menu1Sample;
// The colour the shipped skeleton gives the first menu group. colorsAndFonts() expects the colour
// dialog to be opened with it, so a change to the skeleton's m1nbg has to be made here too.
constexpr Rgb skeletonMenuBackground = 0xd7e3f4;
// Also written out by hand as the setting text "c6e2b4" and, in writeExpectations(), as rgb(198,
// 226, 180): c6 is 198, e2 is 226 and b4 is 180. All spellings have to change together.
constexpr Rgb menuBackground = 0xc6e2b4;
constexpr const char* paragraphFontButton = colorsFontsPageIds::paragraphFont;
constexpr const char* paragraphFace = "Courier New";
// The setting check in colorsAndFonts() repeats this number as the text "15", and the browser is
// told to find "15px".
constexpr int paragraphSize = 15;
constexpr const char* savedTemplate = "walkers.ttp";
constexpr const char* otherTemplate = "forest.ttp";

constexpr const char* pricesItem = "Prices";
constexpr const char* siblingItem = "Contact us";
constexpr const char* renamedItem = "Write to us";
constexpr const char* webLinkItem = "Links";
constexpr const char* webAddress = "http://www.example.com/walking/";
constexpr const char* sitemapItem = "Overview";
constexpr const char* sitemapTitle = "All our pages";
constexpr const char* galleryItem = "Photos";
// Lower case on purpose of the check: makeGallery() answers the file dialog with Walks.tig and
// expects the title and the stored file to carry "walks".
constexpr const char* galleryName = "walks";

constexpr const char* headline = "Our prices";
// Has to stand in firstLine directly before one last character, because typePage() steps back once
// from the line end and then selects as many characters as this text has.
constexpr const char* boldWords = "ten euros";
constexpr const char* firstLine = "Walks start at ten euros.";
constexpr const char* linkLine = "Ask our team for groups.";
// Has to be followed in linkLine by exactly " for groups.", since typePage() steps back over that
// text before it selects these words.
constexpr const char* linkWords = "our team";
// Names the page of shippedItems[2], whose phrase the browser check expects as the text of the
// linked page.
constexpr const char* linkedItem = "Our team";
constexpr const char* imageLine = "A walk: ";
constexpr const char* photo = "walk.jpg";

constexpr const char* project = "walkers";
constexpr const char* changedName = "Rates";
} // namespace user

// The shipped tree of a new site: its names and a phrase of each page.
struct ShippedItem {
    // Menu names from the root's children downwards; an empty path stands for the root, which is
    // the start page.
    std::vector<std::string> path;
    std::string phrase;
};
// The order counts: writeExpectations() takes the phrase of the link's target from index 2. The
// skeleton's own Sitemap item is left out because otherContent() deletes it before the site is
// generated.
const std::vector<ShippedItem> shippedItems = {
    {{}, "This is the start page of your new site"},
    {{"About us"}, "We are a small team"},
    {{"About us", "Our team"}, "Five people who"},
    {{"About us", "History"}, "It all started in"},
    {{"Services"}, "Web pages,"},
};

// The headline font of the skeleton's settings, kept by the template the user saves.
constexpr const char* skeletonHeadlineFace = "Georgia";
constexpr int skeletonHeadlineSize = 22;

// The number three is repeated in the loops of makeGallery() and in the thumbnail count of
// writeExpectations().
const char* const galleryPhotos[] = {"lake.jpg", "ridge.jpg", "hut.jpg"};

// The tree with the line ends of text files as an ASCII transfer may change them.
std::map<std::string, std::string> comparable(std::map<std::string, std::string> tree) {
    // The map came in by value, so the caller's tree keeps its bytes. Dropping carriage returns
    // makes "a\r\nb" and "a\nb" equal, while files of other kinds, such as images, are still
    // compared byte for byte. The extension is looked for anywhere in the name, so ".htm" covers
    // ".html" as well.
    for (auto& [name, bytes] : tree) {
        for (const char* extension : {".htm", ".css", ".js"}) {
            if (name.find(extension) != std::string::npos) {
                std::erase(bytes, '\r');
            }
        }
    }
    return tree;
}

using twk::testing::entriesOf;

// Escapes quotes and backslashes and copies the other characters as they are, so the texts passed
// in must hold no line breaks or other control characters, which JSON does not allow inside a
// string.
std::string jsonText(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// The list starts as "[" with size 1, so the first text gets no comma and the later ones do. No
// texts give "[]", which is how the path of the start page is written.
std::string jsonList(const std::vector<std::string>& texts) {
    std::string list = "[";
    for (const std::string& text : texts) {
        list += (list.size() > 1 ? "," : "") + jsonText(text);
    }
    return list + "]";
}

// A function that returns a value cannot use the ASSERT macros, so a missing widget is recorded as
// a failure and null is still returned. Callers that can go on without the widget have to test for
// it.
template <class T = QWidget> T* child(QWidget& parent, const QString& name) {
    T* widget = parent.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

void click(QWidget& parent, const QString& name) {
    auto* button = child<QAbstractButton>(parent, name);
    ASSERT_NE(button, nullptr);
    // Qt lets a disabled button ignore the click, and the test would then fail much later at some
    // effect that never came. Checking here names the button instead.
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    // Radio buttons and check boxes take clicks on their box.
    const bool box = qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button);
    QTest::mouseClick(button, Qt::LeftButton, {},
                      box ? QPoint(8, button->height() / 2) : button->rect().center());
}

// The path switches between the wizard and the editor window, and a window becomes active some
// time after it is asked to. Waiting here keeps the next simulated keys and clicks from arriving
// too early.
void activate(QWidget& window) {
    if (QApplication::activeWindow() != &window) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
}

// Waits inside the dialog's own event loop until it has closed.
void waitUntilClosed(QWidget& dialog) {
    // qWaitFor processes events while it polls, so the work a dialog does between its OK button
    // and its closing can go on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, dialogTimeoutMs))
        << dialog.windowTitle().toStdString();
}

// Holds one running designer, the folders and server it works with, and the scripted answers to
// its prompts. The step methods share this state and build on one another: templates() expects the
// colour set by colorsAndFonts(), typePage() needs the Prices item from buildTree(), and upload()
// compares against the generated site. They have to run in the order the test at the end calls
// them.
class DesignerPath : public ::testing::Test {
  protected:
    // The working folder and the environment belong to the whole process, so what was there is
    // noted here for the destructor. PATH is copied into a string because setenv may invalidate
    // the pointer that getenv returned.
    DesignerPath() : previousFolder_(fs::current_path()) {
        const char* path = std::getenv("PATH");
        previousPath_ = path ? path : "";
        // kvtwg of the build is found on PATH, as the installed one is.
        ::setenv("PATH", (testBinFolder().string() + ":" + previousPath_).c_str(), 1);
        ::setenv("BROWSER", "/bin/true", 1);
    }
    // The wizard was built from the image library and the editor, so it goes first. The working
    // folder is put back while home_ still exists, because the members are destroyed after this
    // body and the site inside home_ would otherwise still be the current folder.
    ~DesignerPath() override {
        wizard_.reset();
        images_.reset();
        editor_.reset();
        fs::current_path(previousFolder_);
        ::setenv("PATH", previousPath_.c_str(), 1);
        ::unsetenv("BROWSER");
    }

    // --- the parts of the program, assembled as the application object does -------------

    void startDesigner() {
        // The hooks capture this and look up images_, editor_ and wizard_ when they are called,
        // which is why the editor can be built before the other two exist. They must not run until
        // this method has finished.
        EditorHooks hooks;
        hooks.askImage = [this](const std::string& inputPath) {
            // A cancelled image tool gives an empty optional, which is passed to the editor as a
            // default ImageDialogAnswer.
            std::optional<ImageToolResult> result =
                runImageTool(*images_, prompter_, {inputPath}, editor_.get());
            return result ? ImageDialogAnswer{true, result->outputName} : ImageDialogAnswer{};
        };
        hooks.raiseWizard = [this] { wizard_->raise(); };
        editor_ = std::make_unique<CMainFrame>(prompter_, std::move(hooks));
        // The window stays hidden until the Content page needs it; buildTree() checks that opening
        // that page shows it.
        editor_->hide();
        images_ = TwimgBinding::load(prompter_, TWK_IMAGE_LIBRARY_DIR);
        ASSERT_TRUE(images_);
        wizard_ = std::make_unique<CMyPropertySheet>(SheetParts{prompter_, textEntry_, *images_,
                                                                editor_->buffer(), *editor_,
                                                                processes_, keys_.path().string()},
                                                     wizardPages());
        // The wizard's Generate button sits outside the pages, while the code that generates
        // belongs to the upload page. This connection joins the two; without it the click in
        // generate() would start nothing.
        QObject::connect(wizard_.get(), &CMyPropertySheet::generateRequested, uploadPage(),
                         &CMyPropertyPage4::runGenerate);
        wizard_->show();
        activate(*wizard_);
    }

    CMyPropertyPage4* uploadPage() {
        // The cast is unchecked and relies on wizardPages() placing a CMyPropertyPage4 at the
        // uploadOther index.
        return static_cast<CMyPropertyPage4*>(wizard_->page(CMyPropertySheet::uploadOther));
    }
    QWidget& page(int index) { return *wizard_->page(index); }
    CCfgContainter& settings() { return wizard_->settings(); }
    std::string setting(const char* section, const char* key) {
        // Get gives a null pointer for an absent entry. Turning it into "<missing>" makes a
        // comparison fail with a readable text instead of a crash.
        const std::string* value = settings().Get(section, key);
        return value ? *value : "<missing>";
    }
    std::string site(const std::string& relative = "") const {
        // An empty name is handled apart because joining a path with an empty one would add a
        // trailing slash.
        return relative.empty() ? site_.string() : (site_ / relative).string();
    }

    // The page indexes of CMyPropertySheet serve as tab positions too. The click goes through the
    // real tab bar, and the assertion stops a step that would otherwise work on the wrong page.
    void showTab(int index) {
        auto* tabs = wizard_->findChild<QTabWidget*>();
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }
    void screenshot(QWidget& widget, const char* step) {
        twk::testing::saveScreenshot(widget, QStringLiteral("designer_path_%1").arg(step));
    }

    // A real JPEG photo, drawn by ImageMagick, outside the site.
    std::string makePhoto(const std::string& name, const char* colours, int width, int height) {
        // The photo goes into photos_, away from the site, so it can get into the site only
        // through the designer. The colours have the form "#3a7d44-#f2e8c9". Name and colours are
        // put between single quotes for the shell and so must not contain one. The path is
        // returned even if the drawing failed, which is recorded as a failure.
        const std::string path = photos_.file(name);
        const std::string command = "/usr/bin/convert -size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " 'gradient:" + colours + "' '" +
                                    path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    // --- the Content page ---------------------------------------------------------------

    QTreeWidget& tree() {
        return *child<QTreeWidget>(page(CMyPropertySheet::content), contentPageIds::tree);
    }
    // The item shown under the path of names from the root's children.
    QTreeWidgetItem* item(const std::vector<std::string>& path) {
        // Walks down one level per name, starting at the single top item, so an empty path gives
        // the root. A name that is not found makes the node null, and the loop condition then
        // carries null through the remaining names. Among children of the same name the last one
        // is taken.
        QTreeWidgetItem* node = tree().topLevelItem(0);
        for (const std::string& name : path) {
            QTreeWidgetItem* found = nullptr;
            for (int i = 0; node && i < node->childCount(); ++i) {
                if (node->child(i)->text(0).toStdString() == name) {
                    found = node->child(i);
                }
            }
            node = found;
        }
        return node;
    }
    // A path that does not exist gives an empty list, just as an item without children does.
    std::vector<std::string> childNames(const std::vector<std::string>& path) {
        std::vector<std::string> names;
        QTreeWidgetItem* node = item(path);
        for (int i = 0; node && i < node->childCount(); ++i) {
            names.push_back(node->child(i)->text(0).toStdString());
        }
        return names;
    }
    void select(const std::vector<std::string>& path) {
        QTreeWidgetItem* node = item(path);
        ASSERT_NE(node, nullptr);
        // The click position is computed from the item's rectangle in the viewport, so the item
        // has to be scrolled into view first; otherwise the click could land outside the widget
        // and select nothing.
        tree().scrollToItem(node);
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, {},
                          tree().visualItemRect(node).center());
        ASSERT_EQ(tree().currentItem(), node);
    }
    void contentButton(const char* id) { click(page(CMyPropertySheet::content), id); }
    std::string contentText(const char* id) {
        return child<QLineEdit>(page(CMyPropertySheet::content), id)->text().toStdString();
    }
    // Add child / Add sibling with the name typed into the name dialog.
    void addItem(const char* button, const std::string& name) {
        // The answer is scripted before the click because the name dialog is asked for during it.
        // The new item is expected to become the current one, and the callers build on that: the
        // next sibling, rename or change of type applies to it without another selection.
        textEntry_.expect({"TWK - Rename menu item", "Name of Item:", "new item"}, name);
        contentButton(button);
        ASSERT_EQ(tree().currentItem()->text(0).toStdString(), name);
    }
    // F2 label editing with real keys.
    void renameSelected(const QString& name) {
        activate(*wizard_);
        QTest::keyClick(&tree(), Qt::Key_F2);
        // F2 makes the tree open a line edit inside its viewport. Selecting its whole text first
        // lets the typed name replace the old one instead of being added to it.
        auto* editor = tree().viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        // The page stores the label after the editor has closed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tree().currentItem()->text(0) == name; }));
    }
    // "Other content", then Change... and the radio button of a content type.
    void changeType(const char* radio) {
        contentButton(contentPageIds::otherContent);
        // Choosing other content has to take the editor window away, since the item no longer has
        // a page of its own to edit.
        EXPECT_FALSE(editor_->windowShown());
        // The answering function is registered before the click that opens the dialog, because the
        // click does not return until the dialog has been answered. The same order is kept
        // wherever a dialog is expected.
        twk::testing::whenDialogShows([radio](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "TWK - Content Type");
            click(dialog, radio);
            click(dialog, dialogButtonIds::ok);
        });
        contentButton(contentPageIds::changeType);
    }
    // The settings dialog of a web link or sitemap: one line of text.
    void enterSetting(const char* caption, const char* text, const char* step) {
        // The texts are captured as pointers, so the callers pass string constants that outlive
        // the call. Ctrl+A clears whatever setting the dialog starts with, which makes the result
        // independent of the default.
        twk::testing::whenDialogShows([this, caption, text, step](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), caption);
            auto* edit = child<QLineEdit>(dialog, contentLinkDialogIds::edit);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, text);
            screenshot(dialog, step);
            click(dialog, dialogButtonIds::ok);
        });
        contentButton(contentPageIds::changeSettings);
    }

    // --- the editor window --------------------------------------------------------------

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1) {
        // Each call makes the editor active again, since the steps before may have left the wizard
        // or a closed dialog in front.
        activate(*editor_);
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(&editor_->view(), k, modifiers);
        }
    }
    void type(const QString& text) {
        activate(*editor_);
        QTest::keyClicks(&editor_->view(), text);
    }
    void toolbar(int command) {
        auto* bar = editor_->findChild<QToolBar*>(QStringLiteral("toolbar"));
        ASSERT_NE(bar, nullptr);
        // Looks up the button that the toolbar made for the command's action, so the step also
        // shows that the command is on the toolbar; an action that is not there gives null.
        QWidget* button = bar->widgetForAction(editor_->action(command));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Selects the last count characters before the caret.
    void selectBack(int count) { key(Qt::Key_Left, Qt::ShiftModifier, count); }

    // --- generation ---------------------------------------------------------------------

    void generate() {
        // The click only starts the generation. It must be seen running at once, or the wait below
        // could end immediately on the idle state from before. The wait then needs both the upload
        // page and the wizard to have settled.
        click(*wizard_, propertySheetIds::generate);
        ASSERT_TRUE(wizard_->generationRunning());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return uploadPage()->generationIdle() && !wizard_->generationRunning(); },
            generationTimeoutMs));
        // Scripted prompts that were never asked for would otherwise go unnoticed; by this point
        // all of them must have been used up.
        ASSERT_TRUE(prompter_.done());
        ASSERT_TRUE(fs::exists(site("html/default.htm")));
    }

    // --- the steps ----------------------------------------------------------------------

    void newSite() {
        site_ = fs::path(home_.path()) / "walkers";
        NewSiteResult made = makeNewSite(prompter_, TWK_SITE_SKELETON, site_.string());
        ASSERT_TRUE(made.ok()) << made.reason;
        // startDesigner() hands the wizard no site folder, so the working folder has to be the new
        // site before the program starts. Dialog folders such as "templates" and "galleries" are
        // relative to it as well.
        fs::current_path(site_);
        ASSERT_NO_FATAL_FAILURE(startDesigner());
        EXPECT_EQ(wizard_->windowTitle(), "Korvala Tarnwick");
        EXPECT_EQ(wizard_->findChild<QTabWidget*>()->currentIndex(), CMyPropertySheet::framework);
        screenshot(*wizard_, "01_new_site");
    }

    void chooseFramework() {
        auto* list =
            child<QListWidget>(page(CMyPropertySheet::framework), frameworkPageIds::frameworks);
        // Exactly one match is asserted before front() is used, which would be undefined on an
        // empty list.
        const QList<QListWidgetItem*> found =
            list->findItems(QString::fromLatin1(user::framework), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.front()).center());
        EXPECT_EQ(list->currentItem()->text(), user::framework);
        EXPECT_EQ(setting("framework", "frame"), user::framework);
        screenshot(*wizard_, "02_framework");
    }

    void colorsAndFonts() {
        showTab(CMyPropertySheet::colorsFonts);
        QWidget& colours = page(CMyPropertySheet::colorsFonts);
        // The first argument of an expectation is the request the page must make, the second the
        // user's answer. The custom colours are part of both, so they are read from the settings
        // and handed back unchanged, and only the chosen colour differs.
        const CustomColourTable custom = settings().customColours();
        prompter_.expectColour({user::skeletonMenuBackground, custom},
                               {true, user::menuBackground, custom});
        click(colours, user::menuBackgroundButton);
        EXPECT_EQ(child<CColourSample>(colours, user::menuBackgroundSample)->backgroundColour(),
                  user::menuBackground);
        EXPECT_EQ(setting("color", "m1nbg"), "c6e2b4");

        // Family and pitch are part of the font dialog's answer, so they are derived from the face
        // instead of being written down a second time.
        const FontTraits traits = classifyFont(QString::fromLatin1(user::paragraphFace));
        prompter_.expectFont(
            {"Arial", 13},
            {true, {user::paragraphFace, user::paragraphSize, traits.family, traits.fixedPitch}});
        click(colours, user::paragraphFontButton);
        EXPECT_EQ(setting("font", "tpname"), user::paragraphFace);
        EXPECT_EQ(setting("font", "tpsize"), "15");
        screenshot(*wizard_, "03_colors_fonts");
    }

    void templates() {
        // Works on the Colors & Fonts page that colorsAndFonts() left open. The forest template is
        // loaded between saving and reloading ours; without that change the last checks would pass
        // even if loading did nothing.
        QWidget& colours = page(CMyPropertySheet::colorsFonts);
        const std::string folder = site("templates");
        const std::string filter = "Template Files (*.ttp)|*.ttp||";
        prompter_.expectFileDialog({FileDialogRequest::Kind::save, "TWK - Save Template as",
                                    "templates", filter, "unnamed.ttp"},
                                   {true, {folder + "/" + user::savedTemplate}});
        click(colours, colorsFontsPageIds::saveTemplate);
        ASSERT_TRUE(fs::exists(folder + "/" + user::savedTemplate));

        // Another template brings its own colours and fonts; the saved one brings ours back.
        prompter_.expectFileDialog({FileDialogRequest::Kind::open, "TWK - Select Template to load",
                                    "templates", filter, "unnamed.ttp"},
                                   {true, {folder + "/" + user::otherTemplate}});
        click(colours, colorsFontsPageIds::loadTemplate);
        // The forest file is read a second time on its own, so the expected values come from the
        // template itself and not from constants. The sample shows a number where the file holds
        // hexadecimal text, hence the conversion with base 16: "c6e2b4" would become 0xc6e2b4.
        CCfgContainter forest(folder + "/" + user::otherTemplate);
        ASSERT_TRUE(forest.Load());
        EXPECT_EQ(setting("color", "m1nbg"), *forest.Get("color", "m1nbg"));
        EXPECT_EQ(child<CColourSample>(colours, user::menuBackgroundSample)->backgroundColour(),
                  std::stoul(*forest.Get("color", "m1nbg"), nullptr, 16));
        screenshot(*wizard_, "04_template_forest");

        // The suggested name is now forest.ttp, the template loaded last. Saving had not changed
        // the suggestion, as the first load still expected unnamed.ttp.
        prompter_.expectFileDialog({FileDialogRequest::Kind::open, "TWK - Select Template to load",
                                    "templates", filter, user::otherTemplate},
                                   {true, {folder + "/" + user::savedTemplate}});
        click(colours, colorsFontsPageIds::loadTemplate);
        EXPECT_EQ(setting("color", "m1nbg"), "c6e2b4");
        EXPECT_EQ(setting("font", "tpname"), user::paragraphFace);
        EXPECT_EQ(child<CColourSample>(colours, user::menuBackgroundSample)->backgroundColour(),
                  user::menuBackground);
        // The framework is no part of a template.
        EXPECT_EQ(setting("framework", "frame"), user::framework);
    }

    void buildTree() {
        showTab(CMyPropertySheet::content);
        ASSERT_EQ(tree().topLevelItemCount(), 1);
        EXPECT_EQ(childNames({}), (std::vector<std::string>{"About us", "Services", "Sitemap"}));
        EXPECT_TRUE(editor_->windowShown());

        // Prices is added under Services and becomes current, so "Contact us" lands behind it as a
        // sibling. That item is then current in its turn and is the one renamed to "Write to us".
        select({"Services"});
        addItem(contentPageIds::addChild, user::pricesItem);
        addItem(contentPageIds::addSibling, user::siblingItem);
        renameSelected(QString::fromLatin1(user::renamedItem));
        EXPECT_EQ(tree().currentItem()->text(0).toStdString(), user::renamedItem);
        EXPECT_EQ(childNames({"Services"}),
                  (std::vector<std::string>{user::pricesItem, user::renamedItem}));
        // Prices moves behind its sibling.
        select({"Services", user::pricesItem});
        // One move turns Prices, Write to us into Write to us, Prices. The selection has to stay
        // with the moved item, so that a further command would still apply to it.
        contentButton(contentPageIds::moveBack);
        EXPECT_EQ(childNames({"Services"}),
                  (std::vector<std::string>{user::renamedItem, user::pricesItem}));
        EXPECT_EQ(tree().currentItem()->text(0).toStdString(), user::pricesItem);
        screenshot(*wizard_, "05_tree");
    }

    void typePage() {
        select({"Services", user::pricesItem});
        ASSERT_TRUE(editor_->windowShown());
        activate(*editor_);
        editor_->view().setFocus();
        type(QString::fromLatin1(user::headline));
        // The styles apply to the paragraph that holds the caret, so the text is typed first and
        // styled before Return. The next line is set to paragraph explicitly and does not depend
        // on the style that follows a headline.
        toolbar(idHeadline1);
        key(Qt::Key_Return);
        type(QString::fromLatin1(user::firstLine));
        toolbar(idParagraph);
        // "ten euros" before the full stop.
        key(Qt::Key_Left);
        // The first line has 25 characters. One step left puts the caret at 24, before the full
        // stop, and nine steps with Shift select 15 to 24, which is "ten euros".
        selectBack(static_cast<int>(std::strlen(user::boldWords)));
        key(Qt::Key_B, Qt::ControlModifier);
        // End drops the selection and goes behind the full stop. Without it, Return would replace
        // the bold words with a line break.
        key(Qt::Key_End);
        key(Qt::Key_Return);
        type(QString::fromLatin1(user::linkLine));
        // "our team" before " for groups."
        key(Qt::Key_Left, Qt::NoModifier, static_cast<int>(std::strlen(" for groups.")));
        // The line has 24 characters. Twelve steps back over " for groups." put the caret at 12,
        // and eight more with Shift select 4 to 12, which is "our team".
        selectBack(static_cast<int>(std::strlen(user::linkWords)));
        twk::testing::whenDialogShows([this](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "TWK Editor - Insert Link");
            click(dialog, linkDialogIds::pageLink);
            auto* pages = child<QComboBox>(dialog, linkDialogIds::pageList);
            // Matching the end of the entry accepts whatever the list puts before the page's name.
            // A name that is not found gives -1, which must not be used as the index.
            const int index =
                pages->findText(QString::fromLatin1(user::linkedItem), Qt::MatchEndsWith);
            ASSERT_GE(index, 0);
            pages->setCurrentIndex(index);
            screenshot(dialog, "06_link_dialog");
            click(dialog, dialogButtonIds::ok);
        });
        toolbar(idLink);
        key(Qt::Key_End);
        key(Qt::Key_Return);
        type(QString::fromLatin1(user::imageLine));
        // The caret still stands behind the typed words, so the image lands at the end of that
        // line.
        bringInPhoto();
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(editor_->modified());
        screenshot(*editor_, "08_editor_page");
    }

    // The editor's Image command: the real image tool, answered through its widgets.
    void bringInPhoto() {
        // The size is checked twice more: in the tool's size line and, as imageWidth and
        // imageHeight, in the browser's expectations.
        const std::string source = makePhoto(user::photo, "#3a7d44-#f2e8c9", 480, 320);
        const std::string userFolder = site("html/userfiles");
        // Both prompts come up while the tool is open, so their answers are scripted before the
        // toolbar click. The last field of the request is false here and true in makeGallery(),
        // where several files are picked at once.
        prompter_.expectFileDialog(
            {FileDialogRequest::Kind::open, "TWK Image Tool - Select File", userFolder,
             "Image Files (*.bmp;*.jpg;*.png;*.pcd;*.gif)|*.bmp; *.jpeg; *.jpg; *.png; *.pcd; "
             "*.gif||",
             "", false},
            {true, {source}});
        prompter_.expectMessage({std::string("The file '") + user::photo +
                                     "' will be stored to\nthe user directory '" + userFolder +
                                     "'\nas file '" + user::photo + "'",
                                 "TWK Image Tool", MessageIcon::question, MessageButtons::okCancel},
                                Answer::ok);
        twk::testing::whenDialogShows([this](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "TWK Image Tool");
            click(dialog, imageToolIds::select);
            EXPECT_EQ(child<QLabel>(dialog, imageToolIds::sizeLine)->text(),
                      "width=480, height=320");
            EXPECT_EQ(child<QLineEdit>(dialog, imageToolIds::output)->text(), user::photo);
            screenshot(dialog, "07_image_tool");
            click(dialog, imageToolIds::ok);
        });
        toolbar(idImage);
        // The photo was drawn outside the site, so finding it in the user folder shows that the
        // tool stored it there.
        EXPECT_TRUE(fs::exists(userFolder + "/" + user::photo));
    }

    void otherContent() {
        // typePage() left the editor window active, and the next clicks go to the wizard.
        activate(*wizard_);
        // The shipped sitemap goes; a sitemap of our own comes at the end.
        select({"Sitemap"});
        prompter_.expectMessage(
            {"Delete node 'Sitemap'?", "TWK", MessageIcon::question, MessageButtons::yesNo},
            Answer::yes);
        contentButton(contentPageIds::deleteNode);
        // Each new sibling goes behind the current item and becomes current itself, so starting
        // from Services gives Links, Overview and Photos in that order at the end of the menu.
        select({"Services"});
        addItem(contentPageIds::addSibling, user::webLinkItem);
        changeType(contentTypeDialogIds::webLink);
        enterSetting("TWK - Web Link", user::webAddress, "09_web_link");
        EXPECT_EQ(contentText(contentPageIds::typeText), "Web Link");
        EXPECT_EQ(contentText(contentPageIds::settingsText), user::webAddress);

        addItem(contentPageIds::addSibling, user::sitemapItem);
        changeType(contentTypeDialogIds::sitemap);
        enterSetting("TWK - Sitemap Title", user::sitemapTitle, "10_sitemap");
        EXPECT_EQ(contentText(contentPageIds::typeText), "Sitemap");
        // A web link shows its bare address as its setting, while a sitemap wraps its text, here
        // as Title='All our pages'.
        EXPECT_EQ(contentText(contentPageIds::settingsText),
                  std::string("Title='") + user::sitemapTitle + "'");

        addItem(contentPageIds::addSibling, user::galleryItem);
        changeType(contentTypeDialogIds::imageGallery);
        makeGallery();
        EXPECT_EQ(contentText(contentPageIds::settingsText),
                  std::string("Gallery name='") + user::galleryName + "'");
        EXPECT_EQ(childNames({}),
                  (std::vector<std::string>{"About us", "Services", user::webLinkItem,
                                            user::sitemapItem, user::galleryItem}));
        screenshot(*wizard_, "12_content");
    }

    // The gallery dialog: three photos added and the gallery generated by OK.
    void makeGallery() {
        std::vector<std::string> paths;
        const char* colours[] = {"#1d4e89-#9ad1f5", "#6b4226-#d9b38c", "#7a1f1f-#f4c2c2"};
        for (int i = 0; i < 3; ++i) {
            paths.push_back(makePhoto(galleryPhotos[i], colours[i], 800, 600));
        }
        // Changing the settings of a new gallery first asks for its file and then opens the
        // gallery dialog, whose Add button asks for the photos. The two answers are scripted in
        // that order.
        prompter_.expectFileDialog(
            {FileDialogRequest::Kind::save, "TWK - Add or Edit Image Gallery", "galleries",
             "TWK Image Gallery Files (*.tig)|*.tig;||", "unnamed.tig", false},
            {true, {site("galleries/Walks.tig")}});
        prompter_.expectFileDialog(
            {FileDialogRequest::Kind::open, "TWK Image Tool - Select Image Files", "",
             "Image Gallery Files (*.bmp;*.jpg;*.png;*.pcd)|*.bmp; *.jpeg; *.jpg; *.png; *.pcd||",
             "", true},
            {true, paths});
        twk::testing::whenDialogShows([this](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(),
                      QStringLiteral("TWK - Image Gallery (%1)").arg(user::galleryName));
            click(dialog, galleryDialogIds::add);
            auto* list = child<QTableWidget>(dialog, galleryDialogIds::list);
            // item() gives null for a row that does not exist, so the number of rows is asserted
            // before the names are read.
            ASSERT_EQ(list->rowCount(), 3);
            for (int row = 0; row < 3; ++row) {
                EXPECT_EQ(list->item(row, 0)->text(), galleryPhotos[row]);
            }
            screenshot(dialog, "11_gallery");
            click(dialog, galleryDialogIds::ok);
            // OK generates the gallery before the dialog closes. Waiting inside the answering
            // function keeps the step from going on while that work is still running.
            waitUntilClosed(dialog);
        });
        contentButton(contentPageIds::changeSettings);
        EXPECT_TRUE(fs::exists(site("galleries/walks.tig")));
    }

    // What the browser must find, from what the user built, for designer_site_check.mjs.
    void writeExpectations(const std::string& file) {
        // The key names and the shape of the JSON are an agreement with designer_site_check.mjs
        // and have to be changed in both places. The stream closes when this function returns, so
        // the file is complete before the script is started.
        std::ofstream out(file);
        out << "{\"items\":[";
        for (std::size_t i = 0; i < shippedItems.size(); ++i) {
            out << (i ? "," : "") << "{\"path\":" << jsonList(shippedItems[i].path)
                << ",\"text\":" << jsonText(shippedItems[i].phrase) << "}";
        }
        // The text is null because nothing was typed on this page; only its place in the menu is
        // known. The leading comma is right because shippedItems is not empty.
        out << ",{\"path\":" << jsonList({"Services", user::renamedItem}) << ",\"text\":null}";
        out << "],\"page\":{\"path\":" << jsonList({"Services", user::pricesItem})
            << ",\"headline\":" << jsonText(user::headline)
            << ",\"lines\":" << jsonList({user::firstLine, user::linkLine})
            << ",\"bold\":" << jsonText(user::boldWords)
            << ",\"link\":" << jsonText(user::linkWords)
            << ",\"linkedText\":" << jsonText(shippedItems[2].phrase)
            << ",\"image\":" << jsonText(user::photo) << ",\"imageWidth\":480,\"imageHeight\":320"
            << ",\"font\":" << jsonText(user::paragraphFace) << ",\"fontSize\":\""
            << user::paragraphSize << "px\",\"headlineFont\":" << jsonText(skeletonHeadlineFace)
            << ",\"headlineSize\":\"" << skeletonHeadlineSize << "px\"}";
        out << ",\"webLink\":{\"name\":" << jsonText(user::webLinkItem)
            << ",\"href\":" << jsonText(user::webAddress) << "}";
        // The names follow the menu from top to bottom, with Write to us before Prices as
        // buildTree() left them. The start page, the web link and the sitemap itself are not
        // listed.
        out << ",\"sitemap\":{\"path\":" << jsonList({user::sitemapItem})
            << ",\"title\":" << jsonText(user::sitemapTitle) << ",\"names\":"
            << jsonList({"About us", "Our team", "History", "Services", user::renamedItem,
                         user::pricesItem, user::galleryItem})
            << "}";
        out << ",\"gallery\":{\"path\":" << jsonList({user::galleryItem})
            << ",\"name\":" << jsonText(user::galleryName) << ",\"thumbnails\":3}";
        out << ",\"menuBackground\":\"rgb(198, 226, 180)\"}";
    }

    void checkInBrowser() {
        // Kept beside the site folder and not inside it, so the file cannot become part of the
        // site that is uploaded and compared later.
        const std::string expectations = home_.file("expected.json");
        writeExpectations(expectations);
        const char* sources = std::getenv("TWK_SOURCE_DIR");
        ASSERT_NE(sources, nullptr) << "TWK_SOURCE_DIR is not set";
        const std::string script = std::string(sources) + "/tests/e2e/designer_site_check.mjs";
        const std::string command = std::string(TWK_NODE) + " '" + script + "' '" + site("html") +
                                    "' '" + expectations + "' '" + TWK_SCREENSHOT_DIR +
                                    "/designer_path_14_browser.png'";
        // The script reports its result through its exit status; anything but zero fails the test
        // and prints the command, which can then be run by hand.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }

    void upload() {
        ASSERT_TRUE(server_.running());
        showTab(CMyPropertySheet::uploadOther);
        QWidget& other = page(CMyPropertySheet::uploadOther);
        // With this box checked, the Transfer button generates the site again before it opens the
        // dialog, so the dialog may appear well after the click.
        EXPECT_TRUE(child<QCheckBox>(other, uploadPageIds::generateBeforeUpload)->isChecked());
        bool transferred = false;
        // The function refers to local variables such as transferred, so this method has to stay
        // alive until the dialog has been answered; the wait after the click sees to that.
        twk::testing::whenDialogShows([&](QWidget& dialog) {
            auto* transfer = qobject_cast<CDlgFileTransfer*>(&dialog);
            ASSERT_NE(transfer, nullptr);
            // The upload's own generation ran before the dialog opened.
            EXPECT_TRUE(fs::exists(site("html/default.htm")));
            const std::pair<const char*, std::string> fields[] = {
                {transferDialogIds::server, server_.address()},
                {transferDialogIds::user, server_.user()},
                {transferDialogIds::password, server_.password()}};
            for (const auto& [id, text] : fields) {
                auto* edit = child<QLineEdit>(dialog, id);
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, QString::fromStdString(text));
            }
            // A new site starts on FTPS; the test server speaks plain FTP, so the user picks it.
            auto* kind = child<QComboBox>(dialog, transferDialogIds::connectionKind);
            EXPECT_EQ(kind->currentText(), "FTP with TLS (FTPS)");
            kind->setFocus();
            // Home moves to the first entry of the list, which is expected to be plain FTP.
            QTest::keyClick(kind, Qt::Key_Home);
            EXPECT_EQ(kind->currentText(), "FTP");
            click(dialog, transferDialogIds::updateSite);
            // The status text is final only after the transfer has stopped, so it is read after
            // this wait.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !transfer->transferring(); }, dialogTimeoutMs));
            EXPECT_EQ(child<QLabel>(dialog, transferDialogIds::status)->text(),
                      "terminated successfully");
            screenshot(dialog, "15_transfer");
            transferred = true;
            click(dialog, transferDialogIds::close);
        });
        click(other, uploadPageIds::transfer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return transferred && !wizard_->generationRunning(); },
                                    generationTimeoutMs));
        auto remote = treeOf(server_.root());
        // The server holds one file that html does not, _kvb.ini. erase returns 1 only if it was
        // there, so this line both checks for it and removes it before the two trees are compared.
        EXPECT_EQ(remote.erase("_kvb.ini"), 1u);
        EXPECT_EQ(comparable(remote), comparable(treeOf(site("html"))));
        EXPECT_EQ(setting("ftpc", "server"), server_.address());
        EXPECT_EQ(setting("ftpc", "user"), server_.user());
        EXPECT_EQ(setting("ftpc", "protocol"), "ftp");
    }

    void saveChangeAndLoadProject() {
        QWidget& other = page(CMyPropertySheet::uploadOther);
        const std::string projects = site("projects");
        const std::string filter = "TWK Project Files (*.tpf)|*.tpf;||";
        const std::string file = projects + "/" + user::project + ".tpf";
        prompter_.expectFileDialog({FileDialogRequest::Kind::save, "TWK - Save Project As",
                                    projects, filter, "default.tpf"},
                                   {true, {file}});
        click(other, uploadPageIds::saveProject);
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(setting("project", "name"), user::project);
        // Generated files, page sources and settings are noted separately, since each is compared
        // on its own after the project has been loaded. The html noted here comes from the
        // generation that upload() ran.
        const auto savedHtml = treeOf(site("html"));
        const auto savedPages = treeOf(site("twp"));
        const auto savedSettings = entriesOf(settings());

        // The user renames Prices and picks another menu colour.
        showTab(CMyPropertySheet::content);
        select({"Services", user::pricesItem});
        renameSelected(QString::fromLatin1(user::changedName));
        EXPECT_EQ(childNames({"Services"}),
                  (std::vector<std::string>{user::renamedItem, user::changedName}));
        showTab(CMyPropertySheet::colorsFonts);
        prompter_.expectColour({user::menuBackground, settings().customColours()},
                               {true, 0x202020, settings().customColours()});
        click(page(CMyPropertySheet::colorsFonts), user::menuBackgroundButton);
        ASSERT_EQ(setting("color", "m1nbg"), "202020");
        ASSERT_NO_FATAL_FAILURE(generate());
        // Shows that the new name and colour reached the generated site. If nothing had changed,
        // the final comparison with savedHtml would prove nothing about loading the project.
        ASSERT_NE(treeOf(site("html")), savedHtml);
        screenshot(*wizard_, "16_changed");

        showTab(CMyPropertySheet::uploadOther);
        // The suggested name is now that of the project just saved, no longer default.tpf.
        prompter_.expectFileDialog({FileDialogRequest::Kind::open, "TWK - Load Project", projects,
                                    filter, std::string(user::project) + ".tpf"},
                                   {true, {file}});
        click(other, uploadPageIds::loadProject);
        EXPECT_EQ(setting("color", "m1nbg"), "c6e2b4");
        EXPECT_EQ(entriesOf(settings()), savedSettings);
        EXPECT_EQ(treeOf(site("twp")), savedPages);
        showTab(CMyPropertySheet::content);
        EXPECT_EQ(childNames({"Services"}),
                  (std::vector<std::string>{user::renamedItem, user::pricesItem}));
        // The settings alone are not enough: the sample on the page has to show the loaded colour
        // again too.
        showTab(CMyPropertySheet::colorsFonts);
        EXPECT_EQ(
            child<CColourSample>(page(CMyPropertySheet::colorsFonts), user::menuBackgroundSample)
                ->backgroundColour(),
            user::menuBackground);
        // The generated files are compared only after another run. Equality byte for byte also
        // demands that generation is repeatable, so anything that varies between runs, such as a
        // time written into a page, would fail here.
        ASSERT_NO_FATAL_FAILURE(generate());
        EXPECT_EQ(treeOf(site("html")), savedHtml);
        screenshot(*wizard_, "17_project_loaded");
    }

    // Exit: the wizard closes and the site's settings are on disk as the user left them.
    void exitDesigner() {
        // Taken before the click, so that the file is compared with what the user last had and not
        // with anything the exit might change in memory. The file is then read afresh by a
        // container of its own.
        const auto shown = entriesOf(settings());
        click(*wizard_, "idExit");
        EXPECT_FALSE(wizard_->isVisible());
        CCfgContainter written(site("kvb.cfg"));
        ASSERT_TRUE(written.Load());
        EXPECT_EQ(entriesOf(written), shown);
    }

    // Parent of the site folder; it also holds the expectations file for the browser check.
    TestDir home_;
    TestDir keys_;
    TestDir photos_;
    fs::path site_;
    // Declared before the editor, the image library and the wizard, which are given it, so that it
    // outlives them.
    ScriptedPrompter prompter_;
    ScriptedTextEntry textEntry_;
    SpawnProcessRunner processes_;
    FtpTestServer server_;
    std::unique_ptr<CMainFrame> editor_;
    std::unique_ptr<TwimgBinding> images_;
    std::unique_ptr<CMyPropertySheet> wizard_;

  private:
    fs::path previousFolder_;
    std::string previousPath_;
};

// An ASSERT inside a step leaves only that step, so each call is wrapped to end the whole test at
// the first fatal failure; later steps would otherwise run on a site that was never finished. The
// browser check needs the generated pages, and the upload generates them once more for itself.
TEST_F(DesignerPath, ANewUserBuildsGeneratesChecksUploadsAndKeepsASite) {
    ASSERT_NO_FATAL_FAILURE(newSite());
    ASSERT_NO_FATAL_FAILURE(chooseFramework());
    ASSERT_NO_FATAL_FAILURE(colorsAndFonts());
    ASSERT_NO_FATAL_FAILURE(templates());
    ASSERT_NO_FATAL_FAILURE(buildTree());
    ASSERT_NO_FATAL_FAILURE(typePage());
    ASSERT_NO_FATAL_FAILURE(otherContent());
    ASSERT_NO_FATAL_FAILURE(generate());
    screenshot(*wizard_, "13_generated");
    ASSERT_NO_FATAL_FAILURE(checkInBrowser());
    ASSERT_NO_FATAL_FAILURE(upload());
    ASSERT_NO_FATAL_FAILURE(saveChangeAndLoadProject());
    ASSERT_NO_FATAL_FAILURE(exitDesigner());
}

} // namespace
} // namespace twk
