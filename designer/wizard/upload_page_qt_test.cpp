// The Upload & Other page with real widgets over a real settings store, the real writer, the
// real generator of the build, a fake editor window and the scripted prompter.

#include "designer/editor/editor_window_test_support.h"
#include "designer/settings/cfg_test_support.h"
#include "designer/wizard/upload_page_ids.h"
#include "designer/wizard/upload_page_qt.h"

#include "common/folder_test_support.h"
#include "designer/editor/editor_window.h"
#include "designer/publish/projects.h"
#include "designer/publish/test_site_test_support.h"
#include "designer/publish/transfer_dialog_ids.h"
#include "designer/publish/transfer_dialog_qt.h"
#include "designer/settings/cfg_container.h"
#include "designer/settings/password_protection.h"
#include "designer/shell/prompter_test_support.h"
#include "designer/shell/widget_test_support_qt.h"
#include "designer/wizard/wizard_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

namespace twk {
namespace {

namespace fs = std::filesystem;

// A ceiling, not a delay: qWaitFor returns as soon as its condition holds, so only a run that
// hangs costs the full minute.
constexpr int runTimeoutMs = 60000;

// Hands the page a real settings store and a scripted prompter, and records what the page asks of
// the wizard: addresses opened, changes of the running state and refresh requests. The records are
// public so that tests can compare them directly.
class FakeServices : public WizardServices {
  public:
    // The store is built over the keys folder and then loaded from the site folder, so the two
    // stay apart. The check is an EXPECT because the fatal ASSERT macros return from the function
    // and can't be used in a constructor.
    FakeServices(const fs::path& site, const fs::path& keys)
        : store(CCfgContainter::settingsStore(keys.string())) {
        EXPECT_TRUE(store.Load(site.string()).ok());
    }
    CCfgContainter& settings() override { return store; }
    Prompter& prompter() override { return scripted; }
    // The page never asks for these.
    TextEntry& textEntry() override { unexpected("textEntry"); }
    const ImageLibrary& imageLibrary() override { unexpected("imageLibrary"); }
    CRTFBuffer& formatBuffer() override { unexpected("formatBuffer"); }
    EditorWindow& editor() override { return fakeEditor; }
    void setEditorFlags(bool, bool) override {}
    bool editorApplies() const override { return false; }
    bool editorWanted() const override { return false; }
    // Reports success for each address and keeps it unaltered, so tests can compare the exact path
    // or URL and the number of times a browser was asked for.
    bool openInBrowser(const std::string& fileOrAddress) override {
        opened.push_back(fileOrAddress);
        return true;
    }
    void showHelp() override {}
    void refreshPages() override { ++refreshes; }
    // Only changes are recorded, so a repeated call with the same value leaves no trace. With
    // running_ starting at false, the calls false, true, true, false give {true, false}. Tests
    // that expect {true, false} therefore prove one start and one end, not the number of calls.
    void setGenerationRunning(bool running) override {
        if (running != running_) {
            runningChanges.push_back(running);
        }
        running_ = running;
    }
    bool generationRunning() const override { return running_; }

    CCfgContainter store;
    ScriptedPrompter scripted;
    RecordingEditorWindow fakeEditor;
    std::vector<std::string> opened;
    std::vector<bool> runningChanges;
    int refreshes = 0;

  private:
    // The noreturn mark lets the overrides that return references end without a return statement.
    // The failure is added before the abort so that the log names the service asked for; the abort
    // then ends the whole test program, not just this test.
    [[noreturn]] static void unexpected(const char* what) {
        ADD_FAILURE() << "the page asked for " << what;
        std::abort();
    }
    bool running_ = false;
};

using twk::testing::entriesOf;

// Binary mode keeps "\r\n" as written, which the later byte comparisons need. A bare name such as
// kvtw_def.ini has no parent folder to create. The stream is a temporary, so the file is flushed
// and closed when the statement ends. Relative paths land in the site because SetUp makes it the
// current folder.
void writeFile(const fs::path& path, const std::string& bytes) {
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path());
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each test works inside its own copy of the site skeleton, made the current folder, with PATH
// pointing at the build's generator. The page is built on the first call of page() or child() and
// not in SetUp, so a test can change settings, PATH or files before the controls are filled.
// Folder and PATH belong to the whole process, which is why both are put back afterwards.
class UploadPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(copySiteSkeleton(site()));
        // Remembered before the change of folder, so that TearDown can leave the site folder again
        // while dir_ still exists.
        previousFolder_ = fs::current_path();
        fs::current_path(site());
        const char* path = std::getenv("PATH");
        // getenv gives null for an unset variable, and a std::string can't be built from null, so
        // an unset PATH is remembered as empty.
        previousPath_ = path ? path : "";
        useGenerator(true);
        services_ = std::make_unique<FakeServices>(site(), keys_.path());
    }
    void TearDown() override {
        // The page goes first: it was built on a reference to the services, and its destructor
        // waits for a generator still running, which needs them alive and the site folder in
        // place.
        page_.reset();
        services_.reset();
        fs::current_path(previousFolder_);
        ::setenv("PATH", previousPath_.c_str(), 1);
    }

    fs::path site() const { return dir_.path(); }
    CCfgContainter& settings() { return services_->store; }
    ScriptedPrompter& prompter() { return services_->scripted; }

    // The generator of the build on PATH, or no generator anywhere.
    void useGenerator(bool found) {
        // The build's folder comes first, so its generator wins over one of the same name in the
        // system folders. The other value names a single folder without programs, so the start of
        // the generator fails.
        std::string path = found ? testBinFolder().string() + ":/usr/bin:/bin" : "/nonexistent";
        ::setenv("PATH", path.c_str(), 1);
    }

    // Activates the page on each call, not only on the first, and child() and click() come through
    // here too. Tests can do this freely because a later activation doesn't refill the controls.
    // Pass false to get the page without activation, either to poll it or to test it before its
    // controls are filled.
    CMyPropertyPage4& page(bool activate = true) {
        if (!page_) {
            page_ = std::make_unique<CMyPropertyPage4>(*services_);
            page_->resize(560, 520);
            page_->show();
        }
        if (activate) {
            page_->onSetActive();
        }
        return *page_;
    }
    // Looks the control up by its object name and its type together, so an id on a widget of
    // another class counts as not found. The failure names the id, and the caller then gets null.
    template <class T> T* child(const char* id) {
        T* found = page().findChild<T*>(QString::fromLatin1(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    void click(const char* id) { QTest::mouseClick(child<QPushButton>(id), Qt::LeftButton); }
    // qWaitFor keeps processing events while it waits, so tasks posted to the UI thread can run
    // and finish the generation. Returns false when the time is up, so callers assert on it.
    bool waitForIdle() {
        return QTest::qWaitFor([&] { return page(false).generationIdle(); }, runTimeoutMs);
    }
    // Answers the next modal dialog with answer, once it is shown.
    static void whenModal(std::function<void(QWidget&)> answer) {
        // A modal dialog keeps the call that opened it from returning, so this must be set up
        // before the click. The timer then fires inside the dialog's own event loop, every 10 ms,
        // until a modal widget is there.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                poll->deleteLater();
                // Stopped before the answer runs, because the answer may process events and a
                // second tick would answer twice. deleteLater is used since the timer can't be
                // destroyed while its own signal is being delivered.
                poll->stop();
                answer(*modal);
            }
        });
        poll->start(10);
    }

    TestDir dir_;
    TestDir keys_;
    fs::path previousFolder_;
    std::string previousPath_;
    // Declared before page_, so that even without TearDown the page would be destroyed first,
    // members going in reverse order.
    std::unique_ptr<FakeServices> services_;
    std::unique_ptr<CMyPropertyPage4> page_;
};

TEST_F(UploadPageTest, FirstActivationFillsEveryControl) {
    // The settings must be in place before page() is called, because the first activation is what
    // copies them into the controls.
    settings().Set("general", "version", "3.1");
    settings().Set("meta", "charset", "2");
    // The store holds single bytes: \xE9 is the é of the Western European set, and the edit must
    // show it as U+00E9 instead of passing the byte through as UTF-8.
    settings().Set("meta", "author", "Ann \xE9");
    settings().Set("generator", "genupload", "0");
    page();
    EXPECT_EQ(child<QLabel>(uploadPageIds::version)->text(), "Korvala Tarnwick 3.1");
    QComboBox* charset = child<QComboBox>(uploadPageIds::charset);
    const QStringList texts = {"Latin1 (Western Europe/America)",
                               "Latin2 (Central and Eastern Europe)",
                               "Cyrillic (Eastern Europe)",
                               "Greek",
                               "Turkish",
                               "Baltic"};
    ASSERT_EQ(charset->count(), texts.size());
    for (int i = 0; i < charset->count(); ++i) {
        EXPECT_EQ(charset->itemText(i), texts[i]);
    }
    // meta.charset is the index in the list: the stored "2" selects the third entry, Cyrillic.
    EXPECT_EQ(charset->currentIndex(), 2);
    EXPECT_EQ(child<QLineEdit>(uploadPageIds::author)->text(), QString::fromUtf8("Ann \u00e9"));
    EXPECT_FALSE(child<QCheckBox>(uploadPageIds::generateBeforeUpload)->isChecked());
    EXPECT_TRUE(child<QCheckBox>(uploadPageIds::saveInEditor)->isChecked());
    EXPECT_EQ(*settings().Get("generator", "genbrowser"), "1");
    const std::pair<const char*, const char*> buttons[] = {
        {uploadPageIds::transfer, "Start file transfer..."},
        {uploadPageIds::homePage, "Tarnwick Homepage"},
        {uploadPageIds::loadProject, "Load project..."},
        {uploadPageIds::saveProject, "Save project..."},
        {uploadPageIds::generate, "Generate"},
        {uploadPageIds::view, "View"}};
    for (const auto& [id, text] : buttons) {
        // The button texts carry access key marks, so they are compared in the form the user sees.
        EXPECT_EQ(twk::testing::shownText(child<QPushButton>(id)->text()), text) << id;
    }
    for (const char* hidden : {uploadPageIds::generate, uploadPageIds::view,
                               uploadPageIds::saveInEditor, uploadPageIds::generateBeforeBrowser}) {
        // isHidden asks whether the control itself was hidden, whatever the state of its parents,
        // so the check doesn't depend on the page being on screen.
        EXPECT_TRUE(child<QWidget>(hidden)->isHidden()) << hidden;
    }
    twk::testing::saveScreenshot(page(), QStringLiteral("upload_page"));

    // A second activation changes nothing; the check boxes store at once.
    settings().Set("meta", "author", "Bob");
    page();
    EXPECT_EQ(child<QLineEdit>(uploadPageIds::author)->text(), QString::fromUtf8("Ann \u00e9"));
    // This box was filled from "0", so one click ticks it and stores "1"; saveInEditor started
    // ticked and goes to "0". click() is called on the widget itself, which also works for the
    // hidden box, where a mouse click would not.
    child<QCheckBox>(uploadPageIds::generateBeforeUpload)->click();
    EXPECT_EQ(*settings().Get("generator", "genupload"), "1");
    child<QCheckBox>(uploadPageIds::saveInEditor)->click();
    EXPECT_EQ(*settings().Get("generator", "saveeditor"), "0");

    click(uploadPageIds::homePage);
    EXPECT_EQ(services_->opened, std::vector<std::string>{std::string(productHomePage)});
    EXPECT_EQ(twk::testing::shownText(child<QPushButton>(uploadPageIds::homePage)->text()),
              "Tarnwick Homepage");
    EXPECT_TRUE(child<QPushButton>(uploadPageIds::homePage)->isEnabled());
}

TEST_F(UploadPageTest, EveryFieldAndButtonUsersSeeHasItsOwnAccessKey) {
    CMyPropertyPage4& shown = page();
    for (QWidget* control : shown.findChildren<QWidget*>()) {
        // Skips hidden controls, which need no key, and the inner widgets of a combo box, which
        // are reached through the box. isVisibleTo judges visibility relative to the page and not
        // to the screen.
        if (!control->isVisibleTo(&shown) || qobject_cast<QComboBox*>(control->parentWidget())) {
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_FALSE(twk::testing::mnemonicOf(button->text()).isNull())
                << button->text().toStdString();
        } else if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)) {
            // Edits and lists have no text of their own to carry a key, so theirs has to come from
            // elsewhere, such as a label or the group around them.
            EXPECT_TRUE(twk::testing::hasAccessKey(*control))
                << control->objectName().toStdString();
        }
    }
    const QStringList clashes = twk::testing::mnemonicClashes(shown);
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();

    // Alt with a label's key takes the focus into its field, the group's key into its list.
    QApplication::setActiveWindow(&shown);
    // A widget only reports hasFocus while its window is active, so the focus checks below would
    // fail without this wait. The other tests that move the focus do the same.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_K, uploadPageIds::keywords},
                                                    {Qt::Key_I, uploadPageIds::siteAddress},
                                                    {Qt::Key_R, uploadPageIds::charset}};
    for (const auto& [key, id] : keys) {
        QTest::keyClick(&shown, key, Qt::AltModifier);
        EXPECT_TRUE(child<QWidget>(id)->hasFocus()) << id;
    }
}

TEST_F(UploadPageTest, MetaTextsLoseQuotesAndAreCutAt800) {
    page();
    QApplication::setActiveWindow(&page());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page()));
    struct Case {
        const char* id;
        const char* entry;
        std::string typed;
        std::string stored;
        bool cut;
    };
    // Quotes are dropped and the rest is limited to 800 characters. The last case types 850
    // letters and a quote, 851 characters in all; without the quote 850 remain, and 800 are
    // stored. Only the cases marked as cut may bring up the message.
    const Case cases[] = {
        {uploadPageIds::author, "author", "Ann \"the\" Writer", "Ann the Writer", false},
        {uploadPageIds::author, "author", std::string(900, 'a'), std::string(800, 'a'), true},
        {uploadPageIds::language, "language", "de", "de", false},
        {uploadPageIds::keywords, "keywords", std::string(900, 'k'), std::string(800, 'k'), true},
        {uploadPageIds::description, "description", std::string(850, 'd') + "\"",
         std::string(800, 'd'), true},
    };
    for (const Case& c : cases) {
        if (c.cut) {
            prompter().expectMessage({"Text exceeded maximum length allowed.\n\nText has been cut.",
                                      "TWK", MessageIcon::exclamation, MessageButtons::ok},
                                     Answer::ok);
        }
        QLineEdit* edit = child<QLineEdit>(c.id);
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
        edit->setText(QString::fromStdString(c.typed));
        // The text is stored when the edit loses the focus, not while it is typed, so the focus
        // has to move to another control before the store is checked.
        child<QComboBox>(uploadPageIds::charset)->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->hasFocus(); }));
        EXPECT_EQ(*settings().Get("meta", c.entry), c.stored) << c.id;
        EXPECT_EQ(edit->text().toStdString(), c.stored) << c.id;
        // Checked within the loop so that a message that never came is blamed on its own case and
        // not on a later one.
        EXPECT_TRUE(prompter().done()) << c.id;
    }
}

TEST_F(UploadPageTest, AMetaTextWithCharactersTheSettingsCannotHoldIsToldOnce) {
    page();
    QApplication::setActiveWindow(&page());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page()));
    prompter().expectMessage(
        {"These characters cannot be used here and will show as \"?\": U+1F6B6.\n\nThe site is "
         "written in the Western European character set (Windows-1252), which does not hold "
         "them.",
         "TWK", MessageIcon::exclamation, MessageButtons::ok},
        Answer::ok);
    QLineEdit* author = child<QLineEdit>(uploadPageIds::author);
    // The first leave replaces the character and tells the user. The second leaves the field
    // unedited: it now holds "Ann ? Walker", which can be stored as it is, so the single scripted
    // message must be enough for both.
    for (int leave = 0; leave < 2; ++leave) {
        author->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return author->hasFocus(); }));
        if (leave == 0) {
            // U+1F6B6 takes two code units in a QString but counts as one character, so a single
            // "?" is expected in its place and the message names the full code point.
            author->setText(QStringLiteral("Ann \U0001F6B6 Walker"));
        }
        child<QComboBox>(uploadPageIds::charset)->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !author->hasFocus(); }));
        EXPECT_EQ(*settings().Get("meta", "author"), "Ann ? Walker");
        EXPECT_EQ(author->text(), "Ann ? Walker");
    }
    EXPECT_TRUE(prompter().done());
}

TEST_F(UploadPageTest, PagesForCurrentBrowsersAndTheSiteAddress) {
    // A site from before the setting: new sites have both keys from the skeleton.
    EXPECT_EQ(*settings().Get("generator", "genmodern"), "1");
    // Without the two keys the page must show the box unticked and the address empty, although a
    // new site starts with genmodern at "1".
    settings().Remove("generator", "genmodern");
    settings().Remove("generator", "siteaddress");
    page();
    QApplication::setActiveWindow(&page());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page()));
    auto* modern = child<QCheckBox>(uploadPageIds::generateModern);
    auto* address = child<QLineEdit>(uploadPageIds::siteAddress);
    EXPECT_EQ(twk::testing::shownText(modern->text()),
              "Also make pages for phones and current browsers");
    EXPECT_FALSE(modern->isChecked());
    EXPECT_TRUE(address->text().isEmpty());
    // An ASSERT that fails in here returns from the lambda only; the test itself carries on with
    // its next check.
    auto leaveWith = [&](const QString& typed) {
        address->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return address->hasFocus(); }));
        address->setText(typed);
        child<QComboBox>(uploadPageIds::charset)->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !address->hasFocus(); }));
    };
    // Neither key is made by showing the page or leaving the edit empty.
    leaveWith(QString());
    EXPECT_EQ(settings().Get("generator", "genmodern"), nullptr);
    EXPECT_EQ(settings().Get("generator", "siteaddress"), nullptr);

    modern->click();
    EXPECT_EQ(*settings().Get("generator", "genmodern"), "1");
    // A second way to switch the box, without a click: it must store the value just as the click
    // did, here back from "1" to "0".
    ASSERT_TRUE(twk::testing::toggleAsAssistiveTool(*modern));
    EXPECT_EQ(*settings().Get("generator", "genmodern"), "0");

    // Blanks around the address are removed before it is checked, stored and shown again; blanks
    // within it would be refused.
    leaveWith(QStringLiteral("  https://walkers.example/hills/ "));
    EXPECT_EQ(*settings().Get("generator", "siteaddress"), "https://walkers.example/hills/");
    EXPECT_EQ(address->text(), "https://walkers.example/hills/");

    // One case for a missing scheme, one for forbidden characters and one for a character the
    // store can't hold. In the last, the address is quoted with "?" in its place, and the added
    // sentence gives the code point so that the user can tell which one it was.
    const std::pair<QString, std::string> refused[] = {
        {QStringLiteral("walkers.example"),
         "The site address 'walkers.example' can not be used.\n\nA site address starts with "
         "http:// or https:// and holds no blanks, quotes or angle brackets, for example "
         "https://www.example.org/."},
        {QStringLiteral("https://walkers.example/\"><script>"),
         "The site address 'https://walkers.example/\"><script>' can not be used.\n\nA site "
         "address starts with http:// or https:// and holds no blanks, quotes or angle brackets, "
         "for example https://www.example.org/."},
        {QStringLiteral("https://\u4F8B.example/"),
         "The site address 'https://?.example/' can not be used.\n\nA site address starts with "
         "http:// or https:// and holds no blanks, quotes or angle brackets, for example "
         "https://www.example.org/.\n\nThese characters cannot be stored: U+4F8B."},
    };
    for (const auto& [typed, message] : refused) {
        prompter().expectMessage({message, "TWK", MessageIcon::exclamation, MessageButtons::ok},
                                 Answer::ok);
        leaveWith(typed);
        EXPECT_TRUE(prompter().done()) << message;
        // A refused address leaves the stored one alone, so the value accepted before the loop
        // must survive all three refusals.
        EXPECT_EQ(*settings().Get("generator", "siteaddress"), "https://walkers.example/hills/");
    }
    leaveWith(QStringLiteral("http://walkers.example"));
    twk::testing::saveScreenshot(page(), QStringLiteral("upload_page_current_browsers"));

    // A loaded project or template brings its own values.
    settings().Set("generator", "genmodern", "10");
    settings().Set("generator", "siteaddress", "https://other.example/");
    page().refresh();
    EXPECT_TRUE(modern->isChecked());
    EXPECT_EQ(address->text(), "https://other.example/");
    // As a number "01" would be 1, yet the box must stay clear, while "10" ticked it. Refreshing
    // also only reads: the odd value is still "01" afterwards and isn't tidied up.
    settings().Set("generator", "genmodern", "01");
    page().refresh();
    EXPECT_FALSE(modern->isChecked());
    EXPECT_EQ(*settings().Get("generator", "genmodern"), "01");
}

TEST_F(UploadPageTest, BalticIsStoredAndTheNextDescriptionNamesIt) {
    services_->fakeEditor.pageModified = true;
    QComboBox* charset = child<QComboBox>(uploadPageIds::charset);
    charset->setFocus();
    // End selects the last entry, index 5, through the keyboard as a user would, so the change
    // handler stores it.
    QTest::keyClick(charset, Qt::Key_End);
    EXPECT_EQ(charset->currentText(), "Baltic");
    EXPECT_EQ(*settings().Get("meta", "charset"), "5");

    page().runGenerate();
    // runGenerate returns while the generator is still at work, so everything checked from here to
    // waitForIdle describes the busy state: not idle, the button's text changed and the four
    // buttons disabled.
    EXPECT_FALSE(page().generationIdle());
    EXPECT_EQ(child<QPushButton>(uploadPageIds::generate)->text(), "Generating...");
    for (const char* id : {uploadPageIds::generate, uploadPageIds::view, uploadPageIds::transfer,
                           uploadPageIds::loadProject}) {
        EXPECT_FALSE(child<QPushButton>(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(services_->generationRunning());
    // The editor's page was saved before the generator started.
    EXPECT_EQ(services_->fakeEditor.calls, std::vector<std::string>{"save"});
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(child<QPushButton>(uploadPageIds::generate)->text(), "Generate");
    for (const char* id : {uploadPageIds::generate, uploadPageIds::view, uploadPageIds::transfer,
                           uploadPageIds::loadProject}) {
        EXPECT_TRUE(child<QPushButton>(id)->isEnabled()) << id;
    }
    EXPECT_EQ(services_->runningChanges, (std::vector<bool>{true, false}));
    // The charset index 5 has to come out as windows-1257, the Baltic code page, in the generated
    // meta text. This follows the choice the whole way from the list through the store to the
    // site's files.
    EXPECT_NE(readBytes("twp/_metaa.twp").find("charset=windows-1257\">"), std::string::npos);
    EXPECT_TRUE(fs::exists("html/default.htm"));
    EXPECT_TRUE(services_->opened.empty());
}

TEST_F(UploadPageTest, ViewAfterGenerationOpensTheEntryPage) {
    page().runView();
    // The browser must wait for the run. Opening it at once would show the pages from before this
    // generation, or none at all in a new site.
    EXPECT_TRUE(services_->opened.empty());
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(services_->opened, std::vector<std::string>{site().string() + "/html/default.htm"});
    EXPECT_TRUE(fs::exists("html/default.htm"));
}

TEST_F(UploadPageTest, AFailedGeneratorRunIsReportedAndTheFollowUpStillRuns) {
    // A folder where the generator writes its style sheet.
    fs::create_directories("html/_twg/gen.css");
    prompter().expectMessage({"Generation failed!\ncannot write 'html/_twg/gen.css': Is a "
                              "directory",
                              "TWK", MessageIcon::exclamation, MessageButtons::ok},
                             Answer::ok);
    // A run that started and failed doesn't cancel the follow-up: the message is shown and the
    // browser opens all the same. A failure of the writer, tested further down, does cancel it.
    page().runView();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(services_->opened, std::vector<std::string>{site().string() + "/html/default.htm"});
    EXPECT_EQ(services_->runningChanges, (std::vector<bool>{true, false}));
}

TEST_F(UploadPageTest, AMissingGeneratorIsReportedAndTheButtonsComeBack) {
    useGenerator(false);
    prompter().expectMessage(
        {std::strerror(ENOENT), "Error", MessageIcon::information, MessageButtons::ok}, Answer::ok);
    // The start itself fails, so everything is over when runView returns and no waiting is needed.
    // The wizard was still told of a start and an end, and the page still opens in the browser.
    page().runView();
    EXPECT_TRUE(page().generationIdle());
    EXPECT_EQ(services_->opened, std::vector<std::string>{site().string() + "/html/default.htm"});
    EXPECT_EQ(services_->runningChanges, (std::vector<bool>{true, false}));
    for (const char* id : {uploadPageIds::generate, uploadPageIds::view, uploadPageIds::transfer,
                           uploadPageIds::loadProject}) {
        EXPECT_TRUE(child<QPushButton>(id)->isEnabled()) << id;
    }
    EXPECT_EQ(child<QPushButton>(uploadPageIds::generate)->text(), "Generate");
}

TEST_F(UploadPageTest, AWriterFailureDropsTheFollowUp) {
    // Names a frame that doesn't exist, so the step before the generator fails. Unlike a failing
    // generator, this ends the run at once and opens nothing.
    settings().Set("framework", "frame", "missing");
    prompter().expectMessage({"Generation failed!", "PropPage4 calling CCfgContainter",
                              MessageIcon::none, MessageButtons::ok},
                             Answer::ok);
    page().runView();
    EXPECT_TRUE(page().generationIdle());
    EXPECT_TRUE(services_->opened.empty());
    EXPECT_TRUE(child<QPushButton>(uploadPageIds::view)->isEnabled());
}

TEST_F(UploadPageTest, ViewWithoutGenerationOpensTheBrowserAtOnce) {
    settings().Set("generator", "genbrowser", "0");
    // The page isn't activated here, so its check boxes haven't been filled. The stored genbrowser
    // "0" must still count, or the view would start a generation first.
    page(false).runView();
    EXPECT_EQ(services_->opened, std::vector<std::string>{site().string() + "/html/default.htm"});
    // The description file is written on the way to the generator, so its absence shows that the
    // pipeline wasn't entered at all.
    EXPECT_FALSE(fs::exists("kvtw_def.ini"));
    EXPECT_TRUE(services_->runningChanges.empty());
}

TEST_F(UploadPageTest, UploadWithoutGeneratingOpensTheDialogAndKeepsItsSettings) {
    settings().Set("ftpc", "server", "old.example");
    ASSERT_TRUE(storeFtpPassword(settings(), "first secret").ok());
    page();
    // The box starts ticked, so this click switches generating off and the transfer button leads
    // straight to the dialog.
    child<QCheckBox>(uploadPageIds::generateBeforeUpload)->click();
    EXPECT_EQ(*settings().Get("generator", "genupload"), "0");
    bool answered = false;
    // The checks in the answer run only if a dialog appears. The answered flag keeps the test from
    // passing when none does.
    whenModal([&](QWidget& modal) {
        answered = true;
        EXPECT_NE(qobject_cast<CDlgFileTransfer*>(&modal), nullptr);
        auto* server = modal.findChild<QLineEdit*>(QString::fromLatin1(transferDialogIds::server));
        auto* password =
            modal.findChild<QLineEdit*>(QString::fromLatin1(transferDialogIds::password));
        EXPECT_EQ(server->text(), "old.example");
        EXPECT_EQ(password->text(), "first secret");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        server->setText(QStringLiteral("new.example"));
        password->setText(QStringLiteral("second secret"));
        modal.findChild<QCheckBox*>(QString::fromLatin1(transferDialogIds::onlyNewer))->click();
        QTest::mouseClick(
            modal.findChild<QPushButton*>(QString::fromLatin1(transferDialogIds::close)),
            Qt::LeftButton);
    });
    click(uploadPageIds::transfer);
    EXPECT_TRUE(answered);
    EXPECT_EQ(*settings().Get("ftpc", "server"), "new.example");
    EXPECT_EQ(*settings().Get("ftpc", "onlynewer"), "0");
    EXPECT_EQ(*settings().Get("ftpc", "passiveMode"), "1");
    const std::string stored = *settings().Get("ftpc", "pwd");
    // The new password must be stored in its protected form: the prefix is there, the typed text
    // can't be found in the entry, and reading it back for a transfer gives the typed text again.
    EXPECT_TRUE(stored.starts_with(protectedPasswordPrefix));
    EXPECT_EQ(stored.find("second"), std::string::npos);
    EXPECT_EQ(ftpPasswordForTransfer(settings()).value(), "second secret");
    EXPECT_FALSE(fs::exists("kvtw_def.ini"));
    EXPECT_TRUE(services_->runningChanges.empty());
}

// The connection kind travels between ftpc.protocol and the dialog; a site that never chose
// one and stays on FTP gets no key, and a kind the program does not know opens nothing.
TEST_F(UploadPageTest, TheConnectionKindGoesToTheDialogAndBack) {
    struct Case {
        const char* stored; // nullptr: no ftpc.protocol
        const char* shown;
        int choose;       // index in the dialog's list, -1 to keep it
        const char* kept; // nullptr: still no key
    };
    const Case cases[] = {
        {nullptr, "FTP", -1, nullptr},
        {nullptr, "FTP", 2, "sftp"},
        {"sftp", "SFTP (SSH)", -1, "sftp"},
        {"ftps", "FTP with TLS (FTPS)", 0, "ftp"},
    };
    page();
    // Generating is switched off once for all cases, so each click opens the dialog directly and
    // has returned by the time the stored kind is checked.
    child<QCheckBox>(uploadPageIds::generateBeforeUpload)->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // Removes what the previous case left behind; otherwise the "sftp" chosen in one case
        // would be the starting point of the next.
        settings().Remove("ftpc", "protocol");
        if (c.stored) {
            settings().Set("ftpc", "protocol", c.stored);
        }
        whenModal([&](QWidget& modal) {
            auto* kind =
                modal.findChild<QComboBox*>(QString::fromLatin1(transferDialogIds::connectionKind));
            ASSERT_NE(kind, nullptr);
            EXPECT_EQ(kind->currentText(), c.shown);
            // The list runs from FTP at 0 to SFTP at 2. In the first case FTP is shown as the
            // default and kept, so no key may appear; in the last one FTP is chosen over a stored
            // "ftps", so "ftp" is written out.
            if (c.choose >= 0) {
                kind->setCurrentIndex(c.choose);
            }
            QTest::mouseClick(
                modal.findChild<QPushButton*>(QString::fromLatin1(transferDialogIds::close)),
                Qt::LeftButton);
        });
        click(uploadPageIds::transfer);
        const std::string* kept = settings().Get("ftpc", "protocol");
        if (c.kept) {
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(*kept, c.kept);
        } else {
            EXPECT_EQ(kept, nullptr);
        }
    }
    settings().Set("ftpc", "protocol", "gopher");
    // A dialog opened by mistake is closed again, so the test ends either way.
    bool opened = false;
    // Lives on the stack after the flag it writes to, so it is destroyed before the flag and can't
    // fire once the test has ended.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    guard.start(10);
    prompter().expectMessage(
        {"unknown connection kind 'gopher' in ftpc.protocol (ftp, ftps or sftp)", "FTP Error",
         MessageIcon::error, MessageButtons::ok},
        Answer::ok);
    click(uploadPageIds::transfer);
    EXPECT_TRUE(prompter().done());
    EXPECT_FALSE(opened);
}

TEST_F(UploadPageTest, UploadWithGenerationOpensTheDialogAfterTheRun) {
    page();
    bool generatedFirst = false;
    // The file is looked for at the moment the dialog appears, since a check after the run would
    // find it whatever the order had been.
    whenModal([&](QWidget& modal) {
        generatedFirst = fs::exists("html/default.htm");
        // The page's buttons are back while the dialog is open; the wizard's come after it.
        EXPECT_TRUE(child<QPushButton>(uploadPageIds::transfer)->isEnabled());
        EXPECT_TRUE(services_->generationRunning());
        QTest::mouseClick(
            modal.findChild<QPushButton*>(QString::fromLatin1(transferDialogIds::close)),
            Qt::LeftButton);
    });
    // This click only starts the run. The dialog opens later, while waitForIdle processes events,
    // so the answer has to be waiting by then.
    click(uploadPageIds::transfer);
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(generatedFirst);
    EXPECT_EQ(services_->runningChanges, (std::vector<bool>{true, false}));
}

TEST_F(UploadPageTest, AProjectSavedAndLoadedBackBringsTheSiteBack) {
    settings().Set("meta", "author", "saved author");
    writeFile("twp/root.twp", "<_p_>saved page</_p_>\r\n");
    writeFile("html/_twt/f10000.htm", "saved html");
    writeFile("galleries/trip.tig", "trip");
    writeFile("galleries/trip/a.jpg", "jpeg");
    writeFile("kvtw_def.ini", "saved description");
    page();
    const std::string filter = "TWK Project Files (*.tpf)|*.tpf;||";
    const std::string projects = site().string() + "/projects";
    prompter().expectFileDialog(
        {FileDialogRequest::Kind::save, "TWK - Save Project As", projects, filter, "default.tpf"},
        {true, {projects + "/summer.tpf"}});
    click(uploadPageIds::saveProject);
    // The project takes the chosen file's name without its ending. The load dialog below offers
    // that name again as summer.tpf, where a site without a project is offered default.tpf.
    EXPECT_EQ(*settings().Get("project", "name"), "summer");
    ASSERT_TRUE(fs::exists("projects/summer.tpf"));
    // Taken after saving, so that the new project name is part of what loading must bring back.
    auto savedSettings = entriesOf(settings());
    std::map<std::string, std::map<std::string, std::string>> savedTrees;
    for (const char* folder : {"twp", "html", "galleries"}) {
        savedTrees[folder] = treeOf(folder);
    }

    // The project as an older version wrote it: items with their old prefixes.
    {
        // Edits the project's own copy of the settings, not the site's. Loading should strip the
        // prefix from "1;Home", and drop m7 with its "0;" prefix together with its page entries.
        CCfgContainter project("projects/summer/kvb.cfg");
        ASSERT_TRUE(project.Load().ok());
        project.Set("item", "m1", "1;Home");
        project.Set("item", "m7", "0;Old page");
        project.Set("page", "m7", "1;0");
        project.Set("page", "m7_0", "old.htm");
        ASSERT_TRUE(project.Save().ok());
    }
    // Only m1 is changed in the expectation. Since the whole store is compared later, a leftover
    // m7 entry would make the test fail as well.
    savedSettings[{"item", "m1"}] = "Home";

    // The site moves on.
    settings().Set("meta", "author", "changed");
    // An added entry, an added file, a changed file and a removed one: together they show that
    // loading replaces the site's state and doesn't merge into it.
    settings().Set("extra", "entry", "x");
    writeFile("twp/root.twp", "<_p_>changed</_p_>\r\n");
    writeFile("html/_twt/extra.htm", "extra");
    fs::remove("galleries/trip/a.jpg");
    writeFile("kvtw_def.ini", "changed description");
    services_->fakeEditor.pageModified = true;

    prompter().expectFileDialog(
        {FileDialogRequest::Kind::open, "TWK - Load Project", projects, filter, "summer.tpf"},
        {true, {projects + "/summer.tpf"}});
    click(uploadPageIds::loadProject);
    // The editor's page was written and let go before the project's page texts came.
    EXPECT_EQ(services_->fakeEditor.calls, (std::vector<std::string>{"save", "close"}));
    EXPECT_EQ(entriesOf(settings()), savedSettings);
    EXPECT_EQ(settings().Get("page", "m7_0"), nullptr);
    for (const char* folder : {"twp", "html", "galleries"}) {
        EXPECT_EQ(treeOf(folder), savedTrees[folder]) << folder;
    }
    EXPECT_EQ(readBytes("kvtw_def.ini"), "saved description");
    // The fake wizard only counts the request and refreshes nothing itself, so the test refreshes
    // the page before it looks at the author field.
    EXPECT_EQ(services_->refreshes, 1);
    page().refresh();
    EXPECT_EQ(child<QLineEdit>(uploadPageIds::author)->text(), "saved author");
    EXPECT_EQ(twk::testing::shownText(child<QPushButton>(uploadPageIds::loadProject)->text()),
              "Load project...");
    EXPECT_TRUE(page().isEnabled());
    // The loaded settings are on disk too.
    CCfgContainter written("kvb.cfg");
    // A fresh container reads the file anew, so this can't be satisfied by the values the page's
    // store holds in memory.
    ASSERT_TRUE(written.Load().ok());
    EXPECT_EQ(*written.Get("meta", "author"), "saved author");
}

// The chosen path is checked before anything is touched: after the message the settings are the
// same, the editor was neither saved nor closed, and no page was asked to refresh.
TEST_F(UploadPageTest, AProjectThatIsNotThereChangesNothing) {
    page();
    const std::string projects = site().string() + "/projects";
    const std::string missing = projects + "/missing.tpf";
    prompter()
        .expectFileDialog({FileDialogRequest::Kind::open, "TWK - Load Project", projects,
                           "TWK Project Files (*.tpf)|*.tpf;||", "default.tpf"},
                          {true, {missing}})
        .expectMessage({"Project " + missing + " can not be found", "TWK - Load Project",
                        MessageIcon::none, MessageButtons::ok},
                       Answer::ok);
    const auto before = entriesOf(settings());
    click(uploadPageIds::loadProject);
    EXPECT_EQ(entriesOf(settings()), before);
    EXPECT_TRUE(services_->fakeEditor.calls.empty());
    EXPECT_EQ(services_->refreshes, 0);
}

} // namespace
} // namespace twk
