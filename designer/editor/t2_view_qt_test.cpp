// The view routes every change of the text through the format buffer: keys, input-method text,
// the keys the text widget would handle itself, middle-click paste, drag and drop and the
// accessible text interface; and every command can be undone.

#include "designer/editor/editor_command_table.h"
#include "designer/editor/editor_ui_test_support.h"
#include "designer/editor/link_dialog_ids.h"
#include "designer/shell/code_page_notice_qt.h"
#include "designer/shell/dialog_button_ids.h"
#include "designer/shell/widget_test_support_qt.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace twk {
namespace {

// The page holds eleven characters, and shownText() reports a twelfth, "\r", for the paragraph
// end. Positions in the tests below count from 0 at the "H", so "world" is 6 to 11.
constexpr const char* hello = "<_p_>Hello world</_p_>\r\n";

// Plays the part of an input method. The commit string is set only when there is one, so a call
// with just a preedit text composes without typing anything.
void commit(QWidget& view, const QString& preedit, const QString& commitText) {
    QInputMethodEvent event(preedit, {});
    if (!commitText.isEmpty()) {
        event.setCommitString(commitText);
    }
    // sendEvent() delivers the event before it returns, so an event on the stack is enough and the
    // caller can check the text at once.
    QApplication::sendEvent(&view, &event);
}

// Follows typed text from the input method through the view and the buffer to the saved bytes.
// Each character has to take one position in view and buffer, whatever its length in UTF-16 or
// UTF-8.
TEST_F(EditorUiTest, InputMethodTextIsTypedAsTheCodePageStoresIt) {
    openPage("<_p_>\r\n</_p_>\r\n");
    commit(view(), QStringLiteral("\u00b4"), {}); // dead key: the accent being composed
    EXPECT_EQ(shownText(), "");
    commit(view(), {}, QStringLiteral("\u00e9"));
    // The emoji takes two UTF-16 units but must become a single "?"; two marks here would shift
    // each later position by one.
    commit(view(), {}, QString::fromUtf8("\xF0\x9F\x98\x80")); // an emoji, outside the BMP
    // Carries the text of a key press instead of a commit, so the same replacement is checked on
    // the keyPressEvent() path.
    QKeyEvent emojiKey(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                       QString::fromUtf8("\xF0\x9F\x98\x83"));
    QApplication::sendEvent(&view(), &emojiKey);
    typeText("x");
    EXPECT_EQ(shownText(), "\xE9??x");
    EXPECT_EQ(view().toPlainText(), QString::fromUtf8("\u00e9??x"));
    // Positions still agree: a format over the last typed character lands on it.
    key(Qt::Key_Left, Qt::ShiftModifier);
    // Shift+Left has selected just the "x", so the bold tags in the saved file show whether the
    // view's selection and the buffer's positions match.
    key(Qt::Key_B, Qt::ControlModifier);
    expectIntact();
    ASSERT_TRUE(frame().savePage());
    EXPECT_EQ(fileBytes(pagePath()), "<_p_>\xE9?"
                                     "?<b>x</b></_p_>\r\n");
}

// The notice gathers characters over several events, through both the commit and the key path, and
// keeps them in the order of their first use until another page is opened.
TEST_F(EditorUiTest, CharactersTheCodePageCannotHoldAreNamedOnceInTheStatusBar) {
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString han = QString::fromUtf8("\xE4\xB8\xAD");
    const QString zhe = QString::fromUtf8("\xD0\xB6");
    openPage("<_p_>\r\n</_p_>\r\n");
    auto* notice = frame().findChild<QLabel*>(QLatin1String(CodePageNotice::objectNameText));
    ASSERT_NE(notice, nullptr);
    // A "?" the user really types is an ordinary character and must not be taken for a replaced
    // one.
    commit(view(), {}, QString::fromUtf8("\xC3\xA9?")); // both are Windows-1252
    EXPECT_TRUE(notice->isHidden());

    // No message box: an unexpected prompt would fail the test.
    commit(view(), {}, grin + han + grin);
    EXPECT_FALSE(notice->isHidden());
    const QString told = QStringLiteral("Cannot be used, will show as \"?\": ");
    // The commit held grin, han, grin; the second grin is not listed again.
    EXPECT_EQ(notice->text(), told + grin + QLatin1Char(' ') + han);
    // The notice has a label of its own, so the format shown in the status text stays readable
    // beside it.
    EXPECT_EQ(frame().statusText(), "format: P (normal text)");
    // The same character now arrives as a key press. It is already listed, so the notice keeps its
    // text.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, han);
    QApplication::sendEvent(&view(), &again);
    EXPECT_EQ(notice->text(), told + grin + QLatin1Char(' ') + han);
    commit(view(), {}, zhe);
    EXPECT_EQ(notice->text(), told + grin + QLatin1Char(' ') + han + QLatin1Char(' ') + zhe);
    // One stored character, then six replaced ones: three from grin, han, grin, one from the key
    // press, one from zhe, and the typed "?".
    EXPECT_EQ(shownText(), "\xE9??????");
    frame().resize(900, 400); // as wide as on a common screen
    testing::saveScreenshot(frame(), QStringLiteral("editor_code_page_notice"));

    // The next page starts without the note.
    openPage("<_p_>\r\n</_p_>\r\n", "other.twp");
    // The list belongs to one page, so opening another hides the label even though the frame and
    // its label are the same.
    EXPECT_TRUE(notice->isHidden());
}

// Checks the filter and the label without an editor: first which characters count as beyond the
// code page, then how a list longer than maxListed is cut.
TEST(CodePageNotice, ListsEachCharacterOnceAndAtMostSixteen) {
    EXPECT_EQ(charactersBeyondCodePage(QString::fromUtf8("a\xE2\x82\xAC?\xE4\xB8\xAD\xE4\xB8\xAD")),
              QString::fromUtf8("\xE4\xB8\xAD")); // the euro sign is in the code page
    CodePageNotice notice;
    QString many;
    QStringList listed;
    // Twenty different characters in a row, more than the label lists. The expected list stops at
    // maxListed, and " ..." stands for the rest.
    for (char32_t c = 0x4E00; c < 0x4E00 + 20; ++c) {
        many += QString::fromUcs4(&c, 1);
        if (listed.size() < CodePageNotice::maxListed) {
            listed.append(QString::fromUcs4(&c, 1));
        }
    }
    notice.note(many);
    EXPECT_TRUE(notice.text().endsWith(QStringLiteral("\"?\": ") + listed.join(QLatin1Char(' ')) +
                                       QStringLiteral(" ...")))
        << notice.text().toStdString();
}

// QTextEdit has its own bindings for several of these keys, such as deleting a word with
// Ctrl+Backspace. An edit made that way would change the widget but not the buffer, so none may
// take effect.
TEST_F(EditorUiTest, KeysTheWidgetWouldEditWithLeaveTheTextAlone) {
    openPage(hello);
    key(Qt::Key_End);
    key(Qt::Key_Backspace, Qt::ControlModifier);
    key(Qt::Key_Backspace, Qt::AltModifier);
    key(Qt::Key_Home);
    key(Qt::Key_Delete, Qt::ControlModifier);
    key(Qt::Key_K, Qt::ControlModifier);
    key(Qt::Key_Insert);
    key(Qt::Key_Escape);
    QTest::mouseClick(view().viewport(), Qt::MiddleButton);
    EXPECT_EQ(shownText(), "Hello world\r");
    EXPECT_FALSE(frame().modified());
    // Caret movement with Ctrl still works; typing goes through the buffer.
    key(Qt::Key_Right, Qt::ControlModifier);
    // The caret stands at 6, before "world". The X is typed and taken back there, and Tab must
    // insert a character instead of moving the focus: "Hello \tworld".
    typeText("X");
    key(Qt::Key_Backspace);
    key(Qt::Key_Tab);
    EXPECT_EQ(shownText(), "Hello \tworld\r");
    expectIntact();
}

// Sends the enter event and then the drop, as a real drag would, and to the viewport, which is
// where a scroll area receives them. Copy and move are both offered, so neither may be accepted as
// an edit.
TEST_F(EditorUiTest, DroppedTextIsRefused) {
    openPage(hello);
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    const QPoint at(20, 10);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(view().viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view().viewport(), &drop);
    EXPECT_EQ(shownText(), "Hello world\r");
    EXPECT_FALSE(frame().modified());
}

// Assistive tools get the text, its length and the caret but no editing interface, because an edit
// made there would bypass the buffer.
TEST_F(EditorUiTest, AccessibleTextCanBeReadButNotEdited) {
    openPage(hello);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->editableTextInterface(), nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // Eleven visible characters and the paragraph end, the same length as shownText() gives for
    // this page.
    EXPECT_EQ(text->characterCount(), 12);
    EXPECT_EQ(text->text(0, 5), "Hello");
    text->setCursorPosition(6);
    // Moving the caret through the accessible interface must reach the buffer too, as an empty
    // selection at 6.
    EXPECT_EQ(frame().buffer().selection(), (Selection{6, 6}));
}

// One command to undo. The name becomes part of the test's name, so it has to be unique in the
// table and made of letters and digits.
struct UndoCase {
    const char* name;
    std::function<void(EditorUiTest&)> command;
};

// Selects backwards from the end: the anchor is at 11 and the caret goes to 6.
void selectWorld(EditorUiTest& t) {
    t.key(Qt::Key_End);
    t.key(Qt::Key_Left, Qt::ShiftModifier, 5);
}

class UndoTest : public EditorUiTest, public ::testing::WithParamInterface<UndoCase> {};

// Runs one command and one Ctrl+Z, so a command that left two undo steps behind would fail here.
TEST_P(UndoTest, UndoAfterTheCommandRestoresThePage) {
    openPage(hello);
    // Puts the caret between "He" and "llo", so that Backspace and Delete both have a character to
    // remove.
    key(Qt::Key_Right, Qt::NoModifier, 2);
    GetParam().command(*this);
    expectIntact();
    // Without this check a command that did nothing would pass, since the page would equal its
    // start anyway.
    EXPECT_TRUE(frame().modified());
    key(Qt::Key_Z, Qt::ControlModifier);
    expectIntact();
    EXPECT_EQ(shownText(), "Hello world\r");
    ASSERT_TRUE(frame().savePage());
    EXPECT_EQ(fileBytes(pagePath()), hello);
}

const UndoCase undoCases[] = {
    {"Type", [](EditorUiTest& t) { t.typeText("x"); }},
    {"Enter", [](EditorUiTest& t) { t.key(Qt::Key_Return); }},
    {"Backspace", [](EditorUiTest& t) { t.key(Qt::Key_Backspace); }},
    {"Delete", [](EditorUiTest& t) { t.key(Qt::Key_Delete); }},
    {"TypeOverSelection",
     [](EditorUiTest& t) {
         selectWorld(t);
         t.typeText("y");
     }},
    {"Bold",
     [](EditorUiTest& t) {
         selectWorld(t);
         t.key(Qt::Key_B, Qt::ControlModifier);
     }},
    {"Italic",
     [](EditorUiTest& t) {
         selectWorld(t);
         t.key(Qt::Key_I, Qt::ControlModifier);
     }},
    {"Underline",
     [](EditorUiTest& t) {
         selectWorld(t);
         t.key(Qt::Key_U, Qt::ControlModifier);
     }},
    {"Headline1", [](EditorUiTest& t) { t.clickToolbar(idHeadline1); }},
    {"Inline", [](EditorUiTest& t) { t.clickToolbar(idInline); }},
    {"Cut",
     [](EditorUiTest& t) {
         selectWorld(t);
         t.key(Qt::Key_X, Qt::ControlModifier);
     }},
    {"Paste",
     [](EditorUiTest& t) {
         selectWorld(t);
         t.key(Qt::Key_C, Qt::ControlModifier);
         // Home drops the selection, so the copied word goes in at position 0 instead of replacing
         // itself with the same text.
         t.key(Qt::Key_Home);
         t.key(Qt::Key_V, Qt::ControlModifier);
     }},
    {"PasteSpecial",
     [](EditorUiTest& t) {
         QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
         t.frame().action(idPasteSpecial)->trigger();
     }},
    {"Link",
     [](EditorUiTest& t) {
         selectWorld(t);
         t.whenDialogShows([](QWidget& dialog) {
             QTest::mouseClick(
                 dialog.findChild<QRadioButton*>(QLatin1String(linkDialogIds::externalLink)),
                 Qt::LeftButton);
             auto* address = dialog.findChild<QLineEdit*>(QLatin1String(linkDialogIds::webAddress));
             // Selects what the field may already hold, so the typed address replaces it.
             address->selectAll();
             QTest::keyClicks(address, QStringLiteral("http://example.org/"));
             QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(dialogButtonIds::ok)),
                               Qt::LeftButton);
         });
         t.clickToolbar(idLink);
     }},
    {"Image",
     [](EditorUiTest& t) {
         t.imageAnswers.push_back({"", {true, "a.gif"}});
         t.clickToolbar(idImage);
     }},
};

// Names each instance after its case, for example
// Commands/UndoTest.UndoAfterTheCommandRestoresThePage/Type, instead of by its index.
INSTANTIATE_TEST_SUITE_P(Commands, UndoTest, ::testing::ValuesIn(undoCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace twk
