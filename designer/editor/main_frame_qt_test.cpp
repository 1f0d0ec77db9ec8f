// The editor window: opening and saving pages, the status bar, the caption, the menus and the
// toolbar, the save question, the recent files, and a page typed and formatted with keys and
// clicks.

#include "designer/editor/editor_command_table.h"
#include "designer/editor/editor_ui_test_support.h"
#include "designer/editor/link_dialog_ids.h"
#include "designer/editor/recent_files_qt.h"
#include "designer/shell/dialog_button_ids.h"
#include "designer/shell/widget_test_support_qt.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <fstream>

namespace twk {
namespace {

using namespace std::string_literals;

// The empty paragraph has a line break between its tags. A paragraph with text has none there:
// typing "x" saves as "<_p_>x</_p_>" and a line end.
constexpr const char* emptyPage = "<_p_>\r\n</_p_>\r\n";

std::string hello() {
    return "<_p_>Hello world</_p_>\r\n";
}

TEST_F(EditorUiTest, MissingPageFileIsCreatedAsTheEmptyPage) {
    frame().openPage(pagePath("missing.twp"));
    // The file is there right after opening, before any save.
    EXPECT_EQ(fileBytes(pagePath("missing.twp")), emptyPage);
    // One empty paragraph: nothing but the end-of-text mark.
    EXPECT_EQ(shownText(), "");
    EXPECT_EQ(frame().buffer().lists().blocks(),
              (std::vector<Block>{{0, 1, BlockFormat::paragraph}}));
    EXPECT_EQ(frame().statusText(), "format: P (normal text)");
    expectIntact();
    // Saving the untouched page must reproduce the same bytes, so an empty page survives opening
    // and saving unchanged.
    ASSERT_TRUE(frame().savePage());
    EXPECT_EQ(fileBytes(pagePath("missing.twp")), emptyPage);
}

// Three neighbouring inline blocks go in and one comes out. The line breaks that stood between the
// blocks become line breaks inside the merged one, so the table's markup is kept.
TEST_F(EditorUiTest, GalleryPageOpensAsOneInlineBlockAndSavesAsOne) {
    openPage("<_il_><table></_il_>\r\n<_il_><tr><td>a</td></tr></_il_>\r\n"
             "<_il_></table></_il_>\r\n");
    EXPECT_EQ(frame().buffer().lists().blocks().size(), 1u);
    EXPECT_EQ(frame().buffer().formatAt(0), BlockFormat::inlineHtml);
    ASSERT_TRUE(frame().savePage());
    EXPECT_EQ(fileBytes(pagePath()), "<_il_><table>\r\n<tr><td>a</td></tr>\r\n</table></_il_>\r\n");
    expectIntact();
}

TEST_F(EditorUiTest, BadThirdBlockKeepsTheFirstTwoAndReportsTheError) {
    // Queued before the page is opened, because the message appears during the reading.
    prompter.expectMessage({"Error in Read TWP-File", "", MessageIcon::none, MessageButtons::ok},
                           Answer::ok);
    openPage("<_h1_>One</_h1_>\r\n<_p_>Two</_p_>\r\n<_h3_>Three</_h3_>\r\n");
    // Reading stops at the third block, whose tag is not accepted. The two blocks before it stay,
    // each with its closing paragraph mark.
    EXPECT_EQ(shownText(), "One\rTwo\r");
    const std::vector<Block>& blocks = frame().buffer().lists().blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].format, BlockFormat::h1);
    EXPECT_EQ(blocks[1].format, BlockFormat::paragraph);
    expectIntact();
}

TEST_F(EditorUiTest, StatusBarShowsTheCaretsFormatOrTheHelpHint) {
    openPage("<_h1_>Head</_h1_>\r\n<_p_>Body text</_p_>\r\n");
    EXPECT_EQ(frame().statusText(), "format: H1 (large headline)");
    // Moves the caret from the headline into the paragraph, so the message must follow the caret
    // with no command run.
    key(Qt::Key_Down);
    EXPECT_EQ(frame().statusText(), "format: P (normal text)");
    // Selecting three characters swaps the format for the help hint; the plain Right below drops
    // the selection and brings the format back.
    key(Qt::Key_Right, Qt::ShiftModifier, 3);
    EXPECT_EQ(frame().statusText(), "For Help, press F1");
    key(Qt::Key_Right);
    EXPECT_EQ(frame().statusText(), "format: P (normal text)");
    // The lock indicators exist; the offscreen platform reports every lock off.
    EXPECT_EQ(frame().lockIndicatorTexts(), (std::array<QString, 3>{}));
}

TEST_F(EditorUiTest, CaptionIsTheEditorSettingsNameAndTheFileName) {
    // Written before the page is opened, since the frame reads the title only while opening.
    writeEditorSettings("file.name=News\r\n");
    openPage(emptyPage, "news.twp");
    EXPECT_EQ(frame().windowTitle(), "News (news.twp)");
}

TEST_F(EditorUiTest, CaptionIsThePathWithoutTheSetting) {
    openPage(emptyPage, "m1.twp");
    // The fallback shows the folder as well, whereas the caption with a setting shows only the
    // bare file name in brackets.
    EXPECT_EQ(frame().windowTitle(), "twp/m1.twp");
}

TEST_F(EditorUiTest, MenusHoldTheCommandsInOrderWithTheirIds) {
    const QList<QAction*> menus = frame().menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), "&Edit");
    EXPECT_EQ(menus[1]->text(), "Format");
    EXPECT_EQ(menus[2]->text(), "&View");
    EXPECT_EQ(menus[3]->text(), "&?");
    QStringList edit;
    for (QAction* a : menus[0]->menu()->actions()) {
        // Name and text are compared together, so an entry wired to the wrong command fails even
        // if its text is right.
        edit << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + " " + a->text());
    }
    const auto entry = [](int id, const char* text) {
        return commandObjectName(id) + " " + QString::fromLatin1(text);
    };
    // QMenu sets the part after the tab in the shortcut column. It is text only: the keys
    // themselves work through the separate accelerator actions.
    EXPECT_EQ(edit, (QStringList{entry(idUndo, "Undo"), "-", entry(idCut, "&Cut\tCtrl+X"),
                                 entry(idCopy, "C&opy\tCtrl+C"), entry(idPaste, "&Paste\tCtrl+V"),
                                 entry(idPasteSpecial, "Paste Special")}));
    QStringList format;
    for (QAction* a : menus[1]->menu()->actions()) {
        format << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    // These three entries are padded with spaces instead of a tab, and the comparison is exact, so
    // the number of spaces counts.
    EXPECT_EQ(format, (QStringList{"Headline &1", "Headline &2", "&Paragraph", "&Inline", "-",
                                   "Bold           Ctrl+B", "Italic          Ctrl+I",
                                   "Underline   Ctrl+U", "-", "Link", "Image"}));
    QAction* h2 = frame().action(idHeadline2);
    EXPECT_EQ(h2->statusTip(), "Set format to Headline 2.");
    EXPECT_EQ(h2->toolTip(), "Headline 2");
    // The tooltip comes from the second line of the prompt, which is why it differs from the
    // entry's text "Paste Special".
    EXPECT_EQ(frame().action(idPasteSpecial)->toolTip(), "Paste Plain Text");
    EXPECT_EQ(frame().action(idHelp)->statusTip(), "Display Help");
}

TEST_F(EditorUiTest, ToolbarHoldsTheButtonsInOrder) {
    auto* toolbar = frame().findChild<QToolBar*>(QStringLiteral("toolbar"));
    ASSERT_NE(toolbar, nullptr);
    QStringList names;
    for (QAction* a : toolbar->actions()) {
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        if (!a->isSeparator()) {
            // A toolbar shows icons only by default, so a button without one would fall back to
            // its text.
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
        }
    }
    QStringList expected;
    for (int id : std::initializer_list<int>{idCut, idCopy, idPaste, 0, idHeadline1, idHeadline2,
                                             idParagraph, 0, idInline, 0, idBold, idItalic,
                                             idUnderline, 0, idLink, idImage}) {
        expected << (id == 0 ? QStringLiteral("-") : commandObjectName(id));
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(toolbar->iconSize(), QSize(16, 15));
}

TEST(EditorWindowPlace, FillsTheRightPartOfTheScreen) {
    // Half of 1920 is 960, which the limit cuts to 400, leaving a width of 1520. Half of 600 is
    // 300 and stays below the limit, so the window takes exactly the right half.
    EXPECT_EQ(editorWindowGeometry({1920, 1080}), QRect(400, 50, 1520, 980));
    EXPECT_EQ(editorWindowGeometry({600, 800}), QRect(300, 50, 300, 700));
}

TEST_F(EditorUiTest, WindowHasNoSystemMenuNoBoxesAndNoTaskBarButton) {
    const Qt::WindowFlags flags = frame().windowFlags();
    // Qt::Tool is made of several bits that other window types share, so the type is masked out
    // and compared whole instead of testing a single flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(frame().acceptDrops());
    EXPECT_FALSE(view().acceptDrops());
    // 238 is 0xEE, the frame's background colour for the view.
    EXPECT_EQ(view().palette().color(QPalette::Base), QColor(238, 238, 238));
}

TEST_F(EditorUiTest, ClosingAModifiedPageAsksAndSavesOnYes) {
    openPage(emptyPage);
    typeText("x");
    // The answer has to be queued before close(), which asks the question before it returns.
    prompter.expectMessage(
        {pagePath(), "TWK Editor - Save changes?", MessageIcon::question, MessageButtons::yesNo},
        Answer::yes);
    frame().close();
    EXPECT_EQ(fileBytes(pagePath()), "<_p_>x</_p_>\r\n");
    // Closing also brings the wizard to the front, once; the next test shows that this does not
    // depend on a question.
    EXPECT_EQ(wizardRaised, 1);
}

TEST_F(EditorUiTest, ClosingAnUnmodifiedPageAsksNothing) {
    openPage(emptyPage);
    frame().close();
    EXPECT_EQ(wizardRaised, 1);
    // No expected message is left over, as none was queued.
    EXPECT_TRUE(prompter.done());
}

// Closing the page drops the typed "x" and cuts the buffer off from the file, so neither a later
// save nor the closing of the window may touch what is on disk.
TEST_F(EditorUiTest, AClosedPageIsNeverWrittenAgain) {
    openPage(emptyPage);
    typeText("x");
    frame().closePage();
    expectIntact();
    EXPECT_FALSE(frame().modified());
    EXPECT_EQ(shownText(), "");
    // A page written by someone else meanwhile (a loaded project) stays as it is.
    std::ofstream(pagePath(), std::ios::binary) << "<_p_>loaded\r\n</_p_>\r\n";
    // With no page open there is nothing modified, which counts as success; the explicit save
    // below has no page to write and fails.
    EXPECT_TRUE(frame().savePageIfModified());
    EXPECT_FALSE(frame().savePage());
    EXPECT_EQ(fileBytes(pagePath()), "<_p_>loaded\r\n</_p_>\r\n");
    frame().close();
    EXPECT_TRUE(prompter.done());
}

TEST_F(EditorUiTest, RecentFilesKeepTheFourNewestPages) {
    // Five names in six openings. After "e" the list is e, d, c, b, with "a" pushed out as the
    // fifth; opening "c" again moves it to the front instead of adding it twice, which gives c, e,
    // d, b.
    for (const char* name : {"a.twp", "b.twp", "c.twp", "d.twp", "e.twp", "c.twp"}) {
        openPage(emptyPage, name);
    }
    QStringList names;
    // A fresh list object is read here, not the frame's own, so the entries must have been stored
    // outside the frame.
    for (const QString& path : RecentFileList().entries()) {
        names << QFileInfo(path).fileName();
        EXPECT_TRUE(QFileInfo(path).isAbsolute());
    }
    EXPECT_EQ(names, (QStringList{"c.twp", "e.twp", "d.twp", "b.twp"}));
}

// Chooses "Mail Link" with the address in the link dialog and presses OK.
void answerMailLink(QWidget& dialog, const QString& address) {
    QTest::mouseClick(dialog.findChild<QRadioButton*>(QLatin1String(linkDialogIds::mailLink)),
                      Qt::LeftButton);
    auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(linkDialogIds::mailAddress));
    QTest::keyClicks(edit, address);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(dialogButtonIds::ok)),
                      Qt::LeftButton);
}

// Drives the whole path by keys and clicks alone: typing, block formats, bold, a link, an image,
// underline, italic and the save key. The counts of the arrow keys depend on the exact texts
// typed, so changing a text means counting again.
TEST_F(EditorUiTest, TypedAndFormattedPageIsSavedByteExact) {
    frame().openPage(pagePath("new.twp"));
    typeText("News");
    // Block formats act on the block that holds the caret, so the line is typed first and needs no
    // selection.
    clickToolbar(idHeadline1);
    key(Qt::Key_Return);
    typeText("Read our offers.");
    clickToolbar(idParagraph);
    // One step back over the full stop, then six characters to the left select "offers".
    key(Qt::Key_Left);
    key(Qt::Key_Left, Qt::ShiftModifier, 6);
    key(Qt::Key_B, Qt::ControlModifier);
    key(Qt::Key_End);
    key(Qt::Key_Return);
    typeText("Mail us.");
    key(Qt::Key_Left);
    // Seven characters, the space included, select "Mail us" without its full stop.
    key(Qt::Key_Left, Qt::ShiftModifier, 7);
    // Registered before the click, because the click returns only when the modal dialog has been
    // answered.
    whenDialogShows([this](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "TWK Editor - Insert Link");
        EXPECT_TRUE(frame().dialogOpen());
        answerMailLink(dialog, "office");
    });
    clickToolbar(idLink);
    EXPECT_FALSE(frame().dialogOpen());
    key(Qt::Key_End);
    key(Qt::Key_Return);
    typeText("Look: ");
    // The empty path says that the image tool is asked to start from no image; the answer accepts
    // "pic.gif".
    imageAnswers.push_back({"", {true, "pic.gif"}});
    clickToolbar(idImage);
    key(Qt::Key_End);
    typeText(" is new and good.");
    key(Qt::Key_Left);
    // Four characters select "good", again after a step back over the full stop.
    key(Qt::Key_Left, Qt::ShiftModifier, 4);
    key(Qt::Key_U, Qt::ControlModifier);
    key(Qt::Key_End);
    // The text " and good." is ten characters long, so the caret lands right behind "new", and
    // three more steps with Shift select that word.
    key(Qt::Key_Left, Qt::NoModifier, 10);
    key(Qt::Key_Left, Qt::ShiftModifier, 3);
    key(Qt::Key_I, Qt::ControlModifier);
    expectIntact();
    // Reaches the save command through the accelerator, not through a menu entry.
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(frame().modified());
    // The page text format: one H1 block, then one paragraph block of three lines (the new
    // page brings no empty line of its own); the mail link has no target attribute, the image
    // tag stands in place of its placeholder.
    EXPECT_EQ(fileBytes(pagePath("new.twp")),
              "<_h1_>News</_h1_>\r\n"
              "<_p_>Read our <b>offers</b>.\r\n"
              "<_a_ href=\"mailto:office\">Mail us</_a_>.\r\n"
              "Look: <_img_ src=\"pic.gif\" border=0> is <i>new</i> and "
              "<u>good</u>.</_p_>\r\n");
}

// Before a page is open, all four clipboard commands and Undo are off. Opening a page turns on the
// clipboard commands, while Undo waits for a first change.
TEST_F(EditorUiTest, ClipboardCommandsAreEnabledOnceAPageIsOpen) {
    for (int id : std::initializer_list<int>{idCut, idCopy, idPaste, idPasteSpecial}) {
        EXPECT_FALSE(frame().action(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(frame().action(idUndo)->isEnabled());
    openPage(emptyPage);
    for (int id : std::initializer_list<int>{idCut, idCopy, idPaste, idPasteSpecial}) {
        EXPECT_TRUE(frame().action(id)->isEnabled()) << id;
    }
    typeText("a");
    EXPECT_TRUE(frame().action(idUndo)->isEnabled());
    // Ctrl+Shift+Z runs Undo here, not redo. It takes back the single typed letter, after which
    // nothing is left to undo.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(frame().action(idUndo)->isEnabled());
    EXPECT_EQ(shownText(), "");
}

TEST_F(EditorUiTest, CopiedTextThatLooksLikeMarkupPastesAsText) {
    openPage(emptyPage);
    typeText("<i>y</i>");
    // Selects the whole typed line, back to its start; End then drops the selection, so the paste
    // adds to the text instead of replacing it.
    key(Qt::Key_Home, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    key(Qt::Key_End);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shownText(), "<i>y</i><i>y</i>");
    // The doubled text alone would not prove the point: the list of italic runs must be empty too,
    // which shows that the tags were taken as characters.
    EXPECT_TRUE(frame().buffer().lists().runs(SubformatKind::italic).empty());
    expectIntact();
}

TEST_F(EditorUiTest, HelpKeyOpensTheHelpPage) {
    openPage(emptyPage);
    // The key arrives through the accelerator and the call below goes to the action directly; each
    // must open the help exactly once.
    key(Qt::Key_F1);
    EXPECT_EQ(helpShown, 1);
    frame().action(idHelp)->trigger();
    EXPECT_EQ(helpShown, 2);
}

TEST_F(EditorUiTest, ContextMenuHoldsTheEditingCommands) {
    openPage(hello());
    key(Qt::Key_Right, Qt::ShiftModifier, 5);
    QStringList items;
    // Set up before the click because the menu blocks in its own event loop; the timer fires
    // inside that loop, when the popup is already open.
    QTimer::singleShot(0, [&items] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        for (QAction* a : popup->actions()) {
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        // Bold, through the menu.
        for (QAction* a : popup->actions()) {
            if (a->text() == "Bold") {
                // The entry belongs to the popup and only forwards to the frame's action, so this
                // checks the forwarding as well. The five characters selected above are "Hello".
                a->trigger();
            }
        }
        // Without this the menu would stay open and sendEvent() below would not return.
        popup->close();
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 10),
                                 view().viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view().viewport(), &rightClick);
    EXPECT_EQ(items,
              (QStringList{"Undo", "-", "Cut", "Copy", "Paste", "Paste Special", "-", "Format H1",
                           "Format H2", "Format P", "Format Inline", "-", "Bold", "Italic",
                           "Underline", "-", "Insert/Edit Link", "Insert/Edit Image"}));
    ASSERT_TRUE(frame().savePage());
    EXPECT_EQ(fileBytes(pagePath()), "<_p_><b>Hello</b> world</_p_>\r\n");
}

TEST_F(EditorUiTest, WindowIsShownAndHiddenByTheWizard) {
    frame().hideWindow();
    EXPECT_FALSE(frame().windowShown());
    // Showing, hiding and raising go through the same calls the wizard uses, and raising must
    // leave a shown window shown.
    frame().showWithoutActivating();
    EXPECT_TRUE(frame().windowShown());
    frame().raiseWindow();
    EXPECT_TRUE(frame().windowShown());
    EXPECT_FALSE(frame().dialogOpen());
}

// The page mixes both headline sizes, paragraphs, an inline block, links, an image and all three
// text styles, so one picture covers them. Only the caption is checked here; the picture itself is
// just saved.
TEST_F(EditorUiTest, EditorWindowScreenshot) {
    writeEditorSettings("file.name=Welcome\r\n");
    openPage("<_h1_>Welcome to our club</_h1_>\r\n"
             "<_p_>Read our <b>offers</b> and the <i>news</i> of the <u>season</u>.\r\n"
             "<_a_ href=\"mailto:office@example.org\">Mail us</_a_> or visit "
             "<_a_ href=\"m1_1.htm\" target=\"_top\">the team page</_a_>.\r\n"
             "<_img_ src=\"team.jpg\" border=0></_p_>\r\n"
             "<_h2_>Opening hours</_h2_>\r\n<_p_>Monday to Friday, 9 to 17.</_p_>\r\n"
             "<_il_><table><tr><td>cell</td></tr></table></_il_>\r\n",
             "index.twp");
    frame().resize(760, 480);
    // Moves the caret down from the headline, so the picture is taken with the caret below the
    // first line.
    key(Qt::Key_Down, Qt::NoModifier, 1);
    testing::saveScreenshot(frame(), QStringLiteral("editor_window"));
    EXPECT_EQ(frame().windowTitle(), "Welcome (index.twp)");
}

} // namespace
} // namespace twk
