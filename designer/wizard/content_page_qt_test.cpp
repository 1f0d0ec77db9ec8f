/*
 * Drives the content page with real mouse, key and selection events and checks the stored
 * settings, the shown texts and the calls made to a recording editor. The fixture works in a
 * temporary site folder: build stores the nodes and their page files, and activate then shows the
 * host and fills the tree. Expected messages and text entries are scripted before the action that
 * causes them. Checks on modal dialogs are likewise queued beforehand, because the click that
 * opens a dialog does not return until it closes.
 */
#include "designer/editor/editor_window_test_support.h"
#include "designer/gallery/gallery_dialog_ids.h"
#include "designer/shell/dialog_button_ids.h"
#include "designer/wizard/content_link_dialog_ids.h"
#include "designer/wizard/content_page_ids.h"
#include "designer/wizard/content_page_qt.h"
#include "designer/wizard/content_type_dialog_ids.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "common/scrambled_file.h"
#include "designer/editor/editor_window.h"
#include "designer/editor/memory_rich_text_control.h"
#include "designer/editor/rtf_buffer.h"
#include "designer/imagetool/image_library.h"
#include "designer/shell/dialog_answering_test_support_qt.h"
#include "designer/shell/prompter_qt.h"
#include "designer/shell/prompter_test_support.h"
#include "designer/shell/text_entry_test_support.h"
#include "designer/shell/widget_test_support_qt.h"
#include "designer/wizard/wizard_services.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

// Gives empty answers, which is enough because no test puts a picture into a gallery.
class NoImages : public ImageLibrary {
  public:
    IdentifyAnswer identify(const std::string&) const override { return {}; }
    ImageAnswer convert(const ConvertRequest&) const override { return {}; }
};

// Stands in for the wizard around the page. Its members are public so that a test can prepare the
// store and the scripts and look at the results directly.
class FakeServices : public WizardServices {
  public:
    CCfgContainter& settings() override { return store; }
    // Goes through a pointer so that a test can change from the scripted prompter to one with real
    // message boxes halfway through.
    Prompter& prompter() override { return *prompterInUse; }
    TextEntry& textEntry() override { return scriptedTextEntry; }
    const ImageLibrary& imageLibrary() override { return images; }
    CRTFBuffer& formatBuffer() override { return buffer; }
    EditorWindow& editor() override { return fakeEditor; }
    // Keeps what the page publishes; the tests read it back through editorApplies and
    // editorWanted.
    void setEditorFlags(bool applies, bool wanted) override {
        editorAppliesFlag = applies;
        editorWantedFlag = wanted;
    }
    bool editorApplies() const override { return editorAppliesFlag; }
    bool editorWanted() const override { return editorWantedFlag; }
    bool openInBrowser(const std::string&) override { return false; }
    void showHelp() override {}
    void refreshPages() override {}
    void setGenerationRunning(bool) override {}
    bool generationRunning() const override { return false; }

    CCfgContainter store{std::string("kvb.cfg")};
    ScriptedPrompter scriptedPrompter;
    Prompter* prompterInUse = &scriptedPrompter;
    ScriptedTextEntry scriptedTextEntry;
    NoImages images;
    MemoryRichTextControl control;
    // Built from control and scriptedPrompter, which must therefore be declared before it.
    CRTFBuffer buffer{control, scriptedPrompter};
    RecordingEditorWindow fakeEditor;
    bool editorAppliesFlag = false;
    bool editorWantedFlag = false;
};

// Runs the check on the modal dialog the next command opens.
void whenModal(std::function<void(QWidget&)> check) {
    // The timer fires inside the dialog's own event loop, so this must be called before the click
    // that opens the dialog. The check is captured by value because it runs after this function
    // has returned.
    QTimer::singleShot(0, [check] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        check(*modal);
        // A dialog the check left open would hang the test.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) {
            // Reports the failure and rejects the dialog, so that its exec returns and the test
            // goes on.
            ADD_FAILURE() << "dialog left open: " << dialog->windowTitle().toStdString();
            dialog->reject();
        }
    });
}

// ASSERT macros cannot be used in a function that returns a value, so a missing widget is recorded
// together with its id and null is returned.
template <class T = QWidget> T* child(QWidget& parent, const char* id) {
    T* widget = parent.findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

// Clicks a radio button on its indicator (a click beside its text does nothing).
void clickRadio(QWidget& parent, const char* id) {
    auto* radio = child<QRadioButton>(parent, id);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
}

// Runs the calls that widgets queued, and the calls those queued; deletes closed editors.
void settle() {
    // More than one round, because a label edit queues the rename and handling it can queue
    // further events.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
    // Deferred deletions are sent explicitly, as processEvents may leave them waiting. A closed
    // label editor that lingered could be found again in place of the next one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ContentPageTest : public ::testing::Test {
  protected:
    // The tests and the page use paths relative to the site folder, so the current folder moves
    // there; the old one is remembered first.
    ContentPageTest() : previousFolder(fs::current_path()) {
        fs::current_path(site.path());
        // The folders for page texts, copied user files and gallery descriptions must exist before
        // the tests write to them.
        for (const char* folder : {"twp", "html/userfiles", "galleries"}) {
            fs::create_directories(folder);
        }
        // The host stands for the wizard: Enter would click its default button.
        auto* layout = new QVBoxLayout(&host);
        page = new CMyPropertyPage3(services, &host);
        layout->addWidget(page);
        auto* finish = new QPushButton(QStringLiteral("Finish"), &host);
        // Makes a leaked Enter visible: it would click Finish and accept the host.
        finish->setDefault(true);
        QObject::connect(finish, &QPushButton::clicked, &host, &QDialog::accept);
        layout->addWidget(finish);
        host.resize(640, 480);
    }
    // Runs before the members are destroyed, so the temporary folder is no longer the current one
    // when it is removed.
    ~ContentPageTest() override { fs::current_path(previousFolder); }

    // Nodes by id with name and page record; each page text names its node.
    void build(std::initializer_list<std::tuple<const char*, const char*, const char*>> nodes) {
        // A record is the editor flag and the content type: "1;0" is an editor page, "0;1" a web
        // link. The page file holds its own id as text, so a test can see later which file a move
        // took where.
        for (const auto& [id, name, record] : nodes) {
            services.store.Set("item", id, name);
            services.store.Set("page", id, record);
            ASSERT_TRUE(writeFileAtomically(std::string("twp/") + id + ".twp", id));
        }
    }
    void activate() {
        // The host is shown first so that the widgets have their layout and can receive clicks.
        host.show();
        page->onSetActive();
    }
    QTreeWidget* tree() { return child<QTreeWidget>(*page, contentPageIds::tree); }
    // Look items up again after a tree operation, because the rebuild deletes the old ones. An
    // empty path gives the root.
    QTreeWidgetItem* item(const std::string& path) {
        // path: positions below the root, e.g. "21" is the first child of the second item
        QTreeWidgetItem* node = tree()->topLevelItem(0);
        for (char position : path) {
            // Positions count from 1: in "21" the '2' gives index 1 and the '1' gives index 0.
            node = node->child(position - '1');
        }
        return node;
    }
    // Clicks the middle of the item's row, so the item must be visible and its parents expanded.
    // The assertion confirms that the click hit it.
    void select(const std::string& path) {
        QTreeWidgetItem* node = item(path);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          tree()->visualItemRect(node).center());
        ASSERT_EQ(tree()->currentItem(), node);
    }
    void click(const char* id) { QTest::mouseClick(child<QPushButton>(*page, id), Qt::LeftButton); }
    QString text(const char* id) { return child<QLineEdit>(*page, id)->text(); }
    bool enabled(const char* id) { return child(*page, id)->isEnabled(); }
    std::string stored(const char* section, const std::string& key) {
        const std::string* value = services.store.Get(section, key);
        // The marker tells a missing entry from an empty one, a difference the gallery test
        // depends on.
        return value ? *value : "<none>";
    }
    std::string selectedLabel() { return tree()->currentItem()->text(0).toStdString(); }

    TestDir site;
    fs::path previousFolder;
    FakeServices services;
    // Declared after services, so the host and the page it owns are destroyed while the services
    // still exist.
    QDialog host;
    CMyPropertyPage3* page = nullptr;
};

// Follows one page through the first fill, changes of selection, leaving and coming back, and
// compares the editor calls after each step.
TEST_F(ContentPageTest, FillsTheTreeAndShowsTheEditorBesideTheWizard) {
    build({{"root", "Home", "1;0"},
           {"m1", "Products and Services", "1;0"},
           {"m1m1", "Software and Tools", "1;0"},
           {"m1m1s1", "All Downloads of 2003", "1;0"},
           {"m2", "Links", "0;1"},
           {"m3", "Contact", "1;0"}});
    activate();
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(item("")->text(0), "Home");
    EXPECT_EQ(item("111")->text(0), "All Downloads of 2003");
    EXPECT_TRUE(item("11")->isExpanded());
    EXPECT_EQ(page->selectedId(), "root");
    // The first activation opens the root's page and shows the editor without raising it.
    // takeCalls also empties the record, so later checks see just the newer calls.
    EXPECT_EQ(services.fakeEditor.takeCalls(), (std::vector<std::string>{"open root.twp", "show"}));
    EXPECT_TRUE(services.editorApplies());
    EXPECT_TRUE(services.editorWanted());
    EXPECT_FALSE(enabled(contentPageIds::addSibling));
    EXPECT_FALSE(enabled(contentPageIds::deleteNode));
    EXPECT_TRUE(enabled(contentPageIds::pageEditor));
    EXPECT_FALSE(enabled(contentPageIds::changeSettings));

    // twed.cfg was written before the page opened: the link list with its shortened path.
    CCfgContainter editorSettings = CCfgContainter::editorStore();
    ASSERT_TRUE(editorSettings.Load());
    // Six nodes, numbered from 0 in tree order, so the entries starting with 3 belong to the
    // fourth node, m1m1s1. Its path is shortened at the first part.
    EXPECT_EQ(*editorSettings.Get("anchor", "num"), "6");
    EXPECT_EQ(*editorSettings.Get("anchor", "3name"),
              "Pro.../Software and Tools/All Downloads of 2003");
    EXPECT_EQ(*editorSettings.Get("anchor", "3href"), "m1m1s1_1.htm");
    EXPECT_EQ(*editorSettings.Get("file", "name"), "Home");
    testing::saveScreenshot(host, "content_page");

    // Other content hides the editor; an editor page shows it again.
    select("2");
    EXPECT_EQ(services.fakeEditor.takeCalls(), (std::vector<std::string>{"hide"}));
    EXPECT_FALSE(services.editorApplies());
    EXPECT_EQ(text(contentPageIds::typeText), "Web Link");
    // No address was stored for m2, so the default one appears.
    EXPECT_EQ(text(contentPageIds::settingsText), "http://www.example.com/");
    EXPECT_FALSE(enabled(contentPageIds::pageEditor));
    EXPECT_TRUE(enabled(contentPageIds::changeType));
    testing::saveScreenshot(host, "content_page_web_link");
    select("3");
    EXPECT_EQ(services.fakeEditor.takeCalls(), (std::vector<std::string>{"open m3.twp", "show"}));

    // Leaving the tab saves a modified page and hides the editor; coming back shows it again.
    services.fakeEditor.pageModified = true;
    page->onKillActive();
    EXPECT_EQ(services.fakeEditor.takeCalls(), (std::vector<std::string>{"save m3.twp", "hide"}));
    EXPECT_FALSE(services.editorWanted());
    page->onSetActive();
    // The selection is unchanged, yet the page is opened again. Unlike the first activation,
    // coming back also raises the editor.
    EXPECT_EQ(services.fakeEditor.takeCalls(),
              (std::vector<std::string>{"open m3.twp", "show", "raise"}));
    EXPECT_TRUE(services.editorWanted());
    click(contentPageIds::pageEditor);
    EXPECT_EQ(services.fakeEditor.takeCalls(), (std::vector<std::string>{"raise"}));

    // Selecting as a screen reader does (the item only, not the current one) opens its page.
    item("1")->setSelected(true);
    EXPECT_EQ(services.fakeEditor.takeCalls(), (std::vector<std::string>{"open m1.twp"}));
    EXPECT_EQ(tree()->currentItem(), item("1"));
    EXPECT_EQ(tree()->selectedItems(), QList<QTreeWidgetItem*>{item("1")});
}

// The record "0" has no second part. It is read as content type 0, a local file, and the store
// holds the full "0;0" once the item has been selected.
TEST_F(ContentPageTest, ARecordOfOneCharacterIsALocalFileAndACopiedFileIsStored) {
    build({{"root", "Home", "1;0"}, {"m1", "Start", "1;0"}, {"m2", "Price list", "0"}});
    activate();
    select("2");
    EXPECT_TRUE(child<QRadioButton>(*page, contentPageIds::otherContent)->isChecked());
    EXPECT_EQ(text(contentPageIds::typeText), "Local File");
    EXPECT_EQ(text(contentPageIds::settingsText), "ownfile.htm");
    EXPECT_EQ(stored("page", "m2"), "0;0");

    TestDir elsewhere;
    const std::string chosen = elsewhere.file("My Page.HTML");
    ASSERT_TRUE(writeFileAtomically(chosen, "<html>prices</html>"));
    services.scriptedPrompter.expectFileDialog(
        {FileDialogRequest::Kind::open, "", "html/userfiles",
         "Html Files (*.htm)|*.htm; *.html|All Files (*.*)|*.*||", "", false},
        {true, {chosen}});
    // The copy gets a plainer name than the chosen file: "My Page.HTML" turns into "my_page.htm",
    // in lower case, with an underscore for the space and a shorter extension.
    services.scriptedPrompter.expectMessage(
        {"The file '" + chosen + "' will be stored to\nthe user directory '" +
             (site.path() / "html/userfiles").string() + "'\nas file 'my_page.htm'",
         "TWK - Local File Selection", MessageIcon::information, MessageButtons::okCancel},
        Answer::ok);
    click(contentPageIds::changeSettings);
    // The setting's key is the item's id followed by its content type, here m2 and 0.
    EXPECT_EQ(stored("page", "m2_0"), "my_page.htm");
    EXPECT_EQ(text(contentPageIds::settingsText), "my_page.htm");
    EXPECT_EQ(readPlainFile("html/userfiles/my_page.htm").value(), "<html>prices</html>");
}

TEST_F(ContentPageTest, TheRadioButtonsWorkTheSameWhenAScreenReaderTogglesThem) {
    // The record "1;1" is an editor page that still remembers the web link type. Toggling
    // therefore changes the first number alone, and the address under "m1_1" appears again.
    build({{"root", "Home", "1;0"}, {"m1", "Links", "1;1"}});
    services.store.Set("page", "m1_1", "http://www.korvala.com/");
    activate();
    select("1");
    // Drops the calls made by activating and selecting, so the check below sees the effect of the
    // toggle alone.
    services.fakeEditor.takeCalls();
    ASSERT_TRUE(testing::toggleAsAssistiveTool(*child(*page, contentPageIds::otherContent)));
    EXPECT_TRUE(child<QRadioButton>(*page, contentPageIds::otherContent)->isChecked());
    EXPECT_EQ(stored("page", "m1"), "0;1");
    EXPECT_EQ(text(contentPageIds::typeText), "Web Link");
    EXPECT_EQ(text(contentPageIds::settingsText), "http://www.korvala.com/");
    EXPECT_TRUE(enabled(contentPageIds::changeType));
    EXPECT_TRUE(enabled(contentPageIds::changeSettings));
    EXPECT_FALSE(enabled(contentPageIds::pageEditor));
    EXPECT_EQ(services.fakeEditor.takeCalls(), (std::vector<std::string>{"hide"}));

    ASSERT_TRUE(testing::toggleAsAssistiveTool(*child(*page, contentPageIds::editorPage)));
    EXPECT_EQ(stored("page", "m1"), "1;1");
    EXPECT_FALSE(enabled(contentPageIds::changeType));
    EXPECT_TRUE(enabled(contentPageIds::pageEditor));
}

TEST_F(ContentPageTest, ALabelWithCharactersTheSettingsCannotHoldIsToldOnce) {
    build({{"root", "Home", "1;0"}, {"m1", "Start", "1;0"}});
    activate();
    select("1");
    services.scriptedPrompter.expectMessage(
        {"These characters cannot be used here and will show as \"?\": U+1F33B.\n\nThe site is "
         "written in the Western European character set (Windows-1252), which does not hold "
         "them.",
         "TWK", MessageIcon::exclamation, MessageButtons::ok},
        Answer::ok);
    QTest::keyClick(tree(), Qt::Key_F2);
    auto* editor = tree()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The character takes two UTF-16 units in the QString, yet a single "?" is expected for it.
    editor->setText(QStringLiteral("Sun \U0001F33B"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The rename is queued by the delegate, so the store changes when the event loop runs.
    settle();
    EXPECT_EQ(stored("item", "m1"), "Sun ?");
    EXPECT_EQ(item("1")->text(0), "Sun ?");
}

TEST_F(ContentPageTest, WebLinkKeepsItsAddressAndRefusesAQuote) {
    build({{"root", "Home", "1;0"}, {"m1", "Links", "0;1"}});
    services.store.Set("page", "m1_1", "http://www.korvala.com/");
    activate();
    select("1");
    clickRadio(*page, contentPageIds::editorPage);
    // The content type stays in the record while the editor page is chosen, which is what brings
    // the address back after the second click.
    EXPECT_EQ(stored("page", "m1"), "1;1");
    EXPECT_FALSE(enabled(contentPageIds::settingsText));
    clickRadio(*page, contentPageIds::otherContent);
    EXPECT_EQ(stored("page", "m1"), "0;1");
    EXPECT_EQ(text(contentPageIds::settingsText), "http://www.korvala.com/");

    services.scriptedPrompter.expectMessage({"URL must not contain \"!", "TKW - Web Link",
                                             MessageIcon::exclamation, MessageButtons::ok},
                                            Answer::ok);
    whenModal([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "TWK - Web Link");
        EXPECT_EQ(child<QLabel>(dialog, contentLinkDialogIds::label)->text(), "Enter URL:");
        auto* edit = child<QLineEdit>(dialog, contentLinkDialogIds::edit);
        EXPECT_EQ(edit->text(), "http://www.korvala.com/");
        edit->setText("http://www.korvala.com/\"quoted\"");
        testing::saveScreenshot(dialog, "web_link_dialog");
        // The address with quotes is refused: the scripted message appears and the dialog must
        // stay open. The second address is then accepted with Return.
        QTest::mouseClick(child<QPushButton>(dialog, dialogButtonIds::ok), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        edit->setText("http://www.korvala.com/news/");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // Returns after the queued check has closed the dialog, so the results can be read straight
    // away.
    click(contentPageIds::changeSettings);
    EXPECT_EQ(stored("page", "m1_1"), "http://www.korvala.com/news/");
    EXPECT_EQ(text(contentPageIds::settingsText), "http://www.korvala.com/news/");
}

TEST_F(ContentPageTest, TypeDialogAndSitemapTitle) {
    build({{"root", "Home", "1;0"}, {"m1", "Links", "0;1"}});
    activate();
    select("1");
    whenModal([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "TWK - Content Type");
        EXPECT_TRUE(child<QRadioButton>(dialog, contentTypeDialogIds::webLink)->isChecked());
        testing::saveScreenshot(dialog, "content_type_dialog");
        clickRadio(dialog, contentTypeDialogIds::sitemap);
        QTest::mouseClick(child<QPushButton>(dialog, dialogButtonIds::ok), Qt::LeftButton);
    });
    click(contentPageIds::changeType);
    // The type dialog changes the second number to 2 for a sitemap and leaves the editor flag at
    // 0.
    EXPECT_EQ(stored("page", "m1"), "0;2");
    EXPECT_EQ(text(contentPageIds::typeText), "Sitemap");
    EXPECT_EQ(text(contentPageIds::settingsText), "Title='Sitemap of this Site'");

    whenModal([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "TWK - Sitemap Title");
        EXPECT_EQ(child<QLabel>(dialog, contentLinkDialogIds::label)->text(), "Sitemap Title:");
        child<QLineEdit>(dialog, contentLinkDialogIds::edit)->setText("All \"our\" pages");
        testing::saveScreenshot(dialog, "sitemap_title_dialog");
        QTest::mouseClick(child<QPushButton>(dialog, dialogButtonIds::ok), Qt::LeftButton);
    });
    click(contentPageIds::changeSettings);
    // The title is kept under one key without an item id. Quotes are accepted here, unlike in a
    // web link.
    EXPECT_EQ(stored("page", "sitemaptitle"), "All \"our\" pages");
    EXPECT_EQ(text(contentPageIds::settingsText), "Title='All \"our\" pages'");

    // Cancel in the type dialog changes nothing.
    whenModal([](QWidget& dialog) {
        clickRadio(dialog, contentTypeDialogIds::imageGallery);
        QTest::mouseClick(child<QPushButton>(dialog, dialogButtonIds::cancel), Qt::LeftButton);
    });
    click(contentPageIds::changeType);
    // The choice of an image gallery was cancelled, so the record still names the sitemap.
    EXPECT_EQ(stored("page", "m1"), "0;2");
}

TEST_F(ContentPageTest, LabelEditingWithF2KeepsEnterAndEscapeFromTheWizard) {
    build({{"root", "Home", "1;0"}, {"m1", "Start", "1;0"}, {"m2", "Contact", "1;0"}});
    activate();
    select("2");
    // An open label editor is a line edit inside the tree's viewport, so a null result means that
    // nothing is being edited.
    auto labelEditor = [this] { return tree()->viewport()->findChild<QLineEdit*>(); };

    // Without F2 nothing edits; Enter and Escape stay in the page.
    QTest::keyClick(tree(), Qt::Key_Return);
    QTest::keyClick(tree(), Qt::Key_Escape);
    // Return on a focused command button must neither run the command nor reach the default
    // button.
    QTest::keyClick(child(*page, contentPageIds::rename), Qt::Key_Return);
    EXPECT_TRUE(host.isVisible());
    // The result would be 1 if a key had reached Finish and accepted the host.
    EXPECT_EQ(host.result(), 0);
    EXPECT_EQ(labelEditor(), nullptr);

    QTest::keyClick(tree(), Qt::Key_F2);
    ASSERT_NE(labelEditor(), nullptr);
    labelEditor()->selectAll();
    QTest::keyClicks(labelEditor(), "Write to us");
    QTest::keyClick(labelEditor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(stored("item", "m2"), "Write to us");
    EXPECT_EQ(item("2")->text(0), "Write to us");
    EXPECT_TRUE(host.isVisible());

    QTest::keyClick(tree(), Qt::Key_F2);
    ASSERT_NE(labelEditor(), nullptr);
    labelEditor()->selectAll();
    QTest::keyClicks(labelEditor(), "Thrown away");
    QTest::keyClick(labelEditor(), Qt::Key_Escape);
    // Also deletes the closed editor, so the next labelEditor call finds the new one.
    settle();
    EXPECT_EQ(stored("item", "m2"), "Write to us");
    EXPECT_EQ(item("2")->text(0), "Write to us");
    EXPECT_TRUE(host.isVisible());

    services.scriptedPrompter.expectMessage(
        {"text length maximum exceeded. text cut down to 20 characters.", "Text too long",
         MessageIcon::information, MessageButtons::ok},
        Answer::ok);
    QTest::keyClick(tree(), Qt::Key_F2);
    ASSERT_NE(labelEditor(), nullptr);
    labelEditor()->selectAll();
    // Types 24 characters. The stored name keeps the first 20, which drops "e ch" after the
    // message has been answered.
    QTest::keyClicks(labelEditor(), "A name of twenty-five ch");
    // The Enter key of the number pad has a key code of its own and has to store the label just as
    // Return does.
    QTest::keyClick(labelEditor(), Qt::Key_Enter);
    settle();
    EXPECT_EQ(stored("item", "m2"), "A name of twenty-fiv");
    EXPECT_EQ(item("2")->text(0), "A name of twenty-fiv");
    EXPECT_EQ(host.result(), 0);
}

TEST_F(ContentPageTest, EveryTreeButtonAndTheSelectionFollowsTheItem) {
    build({{"root", "Home", "1;0"},
           {"m1", "A", "1;0"},
           {"m1m1", "A1", "1;0"},
           {"m1m2", "A2", "1;0"},
           {"m2", "B", "1;0"}});
    activate();
    select("12");
    // Every step starts from the item the previous one left selected, with no click in the tree
    // between them. A2 goes from m1m2 to m1m1, back to m1m2, up to m2 and again into A as m1m2.
    const std::pair<const char*, std::pair<const char*, const char*>> steps[] = {
        {contentPageIds::moveForward, {"m1m1", "A2"}}, // Move forward
        {contentPageIds::moveBack, {"m1m2", "A2"}},    // Move back
        {contentPageIds::moveToParentLayer,
         {"m2", "A2"}}, // Move to parent layer: after A, B moves down
        {contentPageIds::moveIntoSibling,
         {"m1m2", "A2"}}, // Move into sibling: the last child of A again
    };
    for (const auto& [button, expected] : steps) {
        click(button);
        EXPECT_EQ(page->selectedId(), expected.first) << button;
        EXPECT_EQ(selectedLabel(), expected.second) << button;
        EXPECT_EQ(stored("item", expected.first), expected.second) << button;
    }
    // The page file travelled with the item through all four moves and is back under its first
    // name with its own text.
    EXPECT_EQ(readPlainFile("twp/m1m2.twp").value(), "m1m2");

    const TextEntryRequest nameDialog{"TWK - Rename menu item", "Name of Item:", "new item"};
    services.scriptedTextEntry.expect(nameDialog, "Child");
    click(contentPageIds::addChild);
    // The new child is selected straight away, so the sibling added next is placed after it and
    // not after its parent.
    EXPECT_EQ(page->selectedId(), "m1m2s1");
    EXPECT_EQ(selectedLabel(), "Child");
    services.scriptedTextEntry.expect(nameDialog, "Sibling");
    click(contentPageIds::addSibling);
    EXPECT_EQ(page->selectedId(), "m1m2s2");
    EXPECT_EQ(selectedLabel(), "Sibling");
    services.scriptedTextEntry.expect({"TWK - Rename menu item", "Name of Item:", "Sibling"},
                                      "Second");
    click(contentPageIds::rename);
    EXPECT_EQ(page->selectedId(), "m1m2s2");
    EXPECT_EQ(selectedLabel(), "Second");
    services.scriptedPrompter.expectMessage(
        {"Delete node 'Second'?", "TWK", MessageIcon::question, MessageButtons::yesNo},
        Answer::yes);
    click(contentPageIds::deleteNode);
    // After the deletion the selection goes to the sibling before the deleted item.
    EXPECT_EQ(page->selectedId(), "m1m2s1");
    EXPECT_EQ(stored("item", "m1m2s2"), "<none>");
    EXPECT_TRUE(item("12")->isExpanded());

    // An item on the deepest layer gets no children; Collapse all keeps the selection.
    services.scriptedTextEntry.expect(nameDialog, "Deep");
    click(contentPageIds::addChild);
    // The new item is on the fourth layer below the root, where adding a child is disabled.
    EXPECT_EQ(page->selectedId(), "m1m2s11");
    EXPECT_FALSE(enabled(contentPageIds::addChild));
    click(contentPageIds::collapseAll);
    // The selected item now lies under closed parents, and the page still refers to it.
    EXPECT_EQ(page->selectedId(), "m1m2s11");
    EXPECT_FALSE(item("")->isExpanded());
    click(contentPageIds::expandAll);
    EXPECT_TRUE(item("12")->isExpanded());
}

// A framework template whose only line that matters here is its menu line.
void chooseFramework(CCfgContainter& store, const std::string& name, std::string_view menuLine) {
    // The template is stored scrambled, so the menu line goes through scrambleText before it is
    // written. The store then refers to the template by its name without the extension.
    fs::create_directories("_brc");
    ASSERT_TRUE(writeFileAtomically(
        "_brc/" + name + ".pcg", scrambleText(";[DEFAULT]\r\n" + std::string(menuLine) + "\r\n")));
    store.Set("framework", "frame", name);
}

MessageRequest beyondMenus(const std::string& framework, const std::string& items) {
    // Builds the expected text. Items are passed as the page lists them: a path of names without
    // the root, indented by four spaces and ending in a line break.
    return {"The framework '" + framework +
                "' has no menu for these items, so the site does not show them and they get no "
                "page:\n\n" +
                items +
                "\nMove them up with \"Move to parent layer\", or choose a framework with more "
                "menu layers.",
            "TWK", MessageIcon::exclamation, MessageButtons::ok};
}

// Two fixed menus show two layers: what is moved below the second is named once, again only
// when the set of such items gains one, and after another framework is chosen.
TEST_F(ContentPageTest, ItemsTheFrameworkCannotShowAreToldOnceForEachNewOne) {
    chooseFramework(services.store, "classic", ";[MENUITEM]vmenuvmenu00");
    build({{"root", "Home", "1;0"},
           {"m1", "One", "1;0"},
           {"m1m1", "Two", "1;0"},
           {"m1m2", "Deep", "1;0"},
           {"m2", "Three", "1;0"}});
    activate();
    ASSERT_TRUE(services.scriptedPrompter.done());

    select("12");
    services.scriptedPrompter.expectMessage(beyondMenus("classic", "    One/Two/Deep\n"),
                                            Answer::ok);
    // Deep moves from m1m2 into the item before it, Two, and becomes m1m1s1 on the third layer,
    // for which this framework has no menu.
    click(contentPageIds::moveIntoSibling);
    ASSERT_EQ(page->selectedId(), "m1m1s1");
    ASSERT_TRUE(services.scriptedPrompter.done());

    // Clicks and operations that leave the set as it is say nothing (the scripted prompter
    // fails on any message).
    select("2");
    // Three goes in front of One and back again. That gives Deep another id for a moment, but it
    // is still the same item and must not be told again.
    click(contentPageIds::moveForward);
    click(contentPageIds::moveBack);
    click(contentPageIds::collapseAll);
    click(contentPageIds::expandAll);
    page->onKillActive();
    page->onSetActive();

    select("11");
    const TextEntryRequest nameDialog{"TWK - Rename menu item", "Name of Item:", "new item"};
    services.scriptedTextEntry.expect(nameDialog, "Other");
    services.scriptedPrompter.expectMessage(
        beyondMenus("classic", "    One/Two/Deep\n    One/Two/Other\n"), Answer::ok);
    click(contentPageIds::addChild);
    ASSERT_TRUE(services.scriptedPrompter.done());

    // Fewer such items: nothing new to tell.
    select("111");
    // Deep goes back up to the second layer, right after Two, so Other is the only item left
    // without a menu.
    click(contentPageIds::moveToParentLayer);
    EXPECT_EQ(stored("item", "m1m2"), "Deep");

    // A framework with a third menu shows every layer; back with two, the item is named again,
    // this time in a real message box.
    page->onKillActive();
    chooseFramework(services.store, "cascade", ";[MENUITEM]vmen2vmenuVMENU00");
    page->onSetActive();
    page->onKillActive();
    chooseFramework(services.store, "classic", ";[MENUITEM]vmenuvmenu00");
    QtPrompter realPrompter(&host);
    // Replaced while the page is inactive, so the next activation already uses the real message
    // box.
    services.prompterInUse = &realPrompter;
    QString shown;
    testing::whenDialogShows([&shown](QWidget& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        shown = box.text();
        testing::saveScreenshot(box, "content_page_items_beyond_menus");
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });
    // Returns once the queued handler has pressed OK in the box, so the text has been captured by
    // the time it is compared.
    page->onSetActive();
    EXPECT_EQ(shown.toStdString(), beyondMenus("classic", "    One/Two/Other\n").text);
}

TEST_F(ContentPageTest, AModifiedPageIsSavedBeforeATreeOperation) {
    build({{"root", "Home", "1;0"}, {"m1", "First", "1;0"}, {"m2", "Second", "1;0"}});
    activate();
    select("1");
    services.fakeEditor.takeCalls();
    services.fakeEditor.pageModified = true;
    // The fake editor writes "edited" into m1.twp when asked to save. The move then exchanges the
    // two files, which puts that text into m2.twp and the text of m2 into m1.twp.
    click(contentPageIds::moveBack);
    // The edit went into m1's page before the move, and the page followed the item to m2.
    EXPECT_EQ(readPlainFile("twp/m2.twp").value(), "edited");
    EXPECT_EQ(readPlainFile("twp/m1.twp").value(), "m2");
    EXPECT_EQ(page->selectedId(), "m2");
    EXPECT_EQ(selectedLabel(), "First");
    // The save comes under the old id and the opening under the new one. The window was already
    // shown, so it is not shown again.
    EXPECT_EQ(services.fakeEditor.takeCalls(),
              (std::vector<std::string>{"save m1.twp", "open m2.twp"}));
}

TEST_F(ContentPageTest, GalleryItemNamesAGalleryAndStoresItAfterTheGalleryDialog) {
    build({{"root", "Home", "1;0"}, {"m1", "Photos", "0;3"}});
    activate();
    select("1");
    // The record says image gallery, but no gallery name has been stored for the item yet.
    EXPECT_EQ(text(contentPageIds::settingsText), "No Gallery selected");
    const FileDialogRequest galleryFile{FileDialogRequest::Kind::save,
                                        "TWK - Add or Edit Image Gallery",
                                        "galleries",
                                        "TWK Image Gallery Files (*.tig)|*.tig;||",
                                        "unnamed.tig",
                                        false};

    // Cancel in the gallery dialog stores nothing and leaves no description file.
    services.scriptedPrompter.expectFileDialog(galleryFile, {true, {"galleries/Trip.tig"}});
    whenModal([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "TWK - Image Gallery (trip)");
        QTest::mouseClick(child<QPushButton>(dialog, galleryDialogIds::cancel), Qt::LeftButton);
    });
    click(contentPageIds::changeSettings);
    EXPECT_EQ(stored("page", "m1_3"), "");
    EXPECT_FALSE(fs::exists("galleries/trip.tig"));

    // OK runs the generation and the item refers to the gallery afterwards.
    services.scriptedPrompter.expectFileDialog(galleryFile, {true, {"galleries/Trip.tig"}});
    whenModal([](QWidget& dialog) {
        QTest::mouseClick(child<QPushButton>(dialog, galleryDialogIds::ok), Qt::LeftButton);
        // The dialog stays open while the gallery is generated. Waiting here keeps the event loop
        // running, for up to 1000 times 10 ms; otherwise whenModal would report the dialog as left
        // open and reject it.
        for (int i = 0; i < 1000 && dialog.isVisible(); ++i) {
            QTest::qWait(10);
        }
    });
    click(contentPageIds::changeSettings);
    // The file was chosen as "Trip.tig", and the item refers to it in lower case without the
    // extension.
    EXPECT_EQ(stored("page", "m1_3"), "trip");
    EXPECT_EQ(text(contentPageIds::settingsText), "Gallery name='trip'");
    EXPECT_TRUE(fs::exists("galleries/trip.tig"));
    // The generation also writes a page text for the gallery, beside the description file.
    EXPECT_TRUE(fs::exists("twp/_galtrip.twp"));
}

} // namespace
} // namespace twk
