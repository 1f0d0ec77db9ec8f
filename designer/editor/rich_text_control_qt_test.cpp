// The two RichTextControl implementations keep the same positions, lines and selections.

#include "designer/editor/clipboard_qt.h"
#include "designer/editor/memory_rich_text_control.h"
#include "designer/editor/rich_text_control_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace twk {
namespace {

// Runs each TEST_P once per implementation; the parameter is true for the Qt control and false for
// the one in memory.
class ControlTest : public ::testing::TestWithParam<bool> {
  protected:
    ControlTest() {
        if (GetParam()) {
            control = std::make_unique<QtRichTextControl>(edit);
        } else {
            control = std::make_unique<MemoryRichTextControl>();
        }
    }
    // Declared before control, so it is destroyed after the control that refers to it.
    QTextEdit edit;
    std::unique_ptr<RichTextControl> control;
};

INSTANTIATE_TEST_SUITE_P(Controls, ControlTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Qt" : "Memory"; });

TEST_P(ControlTest, EmptyControlHoldsOnlyTheEndOfTextMark) {
    EXPECT_EQ(control->lineCount(), 1);
    EXPECT_EQ(control->lineIndex(0), 0);
    EXPECT_EQ(control->lineLength(0), 0);
    // With N = 0 both ends are cut back to 0, so the end-of-text mark cannot be selected.
    control->setSelection(0, 5);
    EXPECT_EQ(control->selection(), (Selection{0, 0}));
}

TEST_P(ControlTest, ParagraphMarksAreLinesAndCountOnePosition) {
    // The marks stand at positions 2 and 6 and the last character at 7, so N is 8 and the lines
    // start at 0, 3 and 7.
    control->replaceSelection("ab\rcde\r\xe9");
    EXPECT_EQ(control->selection(), (Selection{8, 8}));
    EXPECT_EQ(control->lineCount(), 3);
    EXPECT_EQ(control->lineIndex(1), 3);
    EXPECT_EQ(control->lineLength(1), 3);
    EXPECT_EQ(control->lineIndex(2), 7);
    EXPECT_EQ(control->lineLength(2), 1);
    EXPECT_EQ(control->lineFromChar(2), 0);
    EXPECT_EQ(control->lineFromChar(3), 1);
    EXPECT_EQ(control->lineFromChar(8), 2);
    control->setSelection(1, 100);
    EXPECT_EQ(control->selection(), (Selection{1, 8}));
    EXPECT_EQ(control->selectedText(), "b\rcde\r\xe9");

    control->setSelection(2, 4);
    control->replaceSelection("X");
    // The end 8 now lies past the text and is cut to 7.
    control->setSelection(0, 8);
    EXPECT_EQ(control->selectedText(), "abXde\r\xe9");
    EXPECT_EQ(control->lineCount(), 2);
    EXPECT_EQ(control->lineIndex(1), 6);
}

TEST_P(ControlTest, CharacterFormatsApplyToTheSelection) {
    control->replaceSelection("abc");
    // Values that differ from the defaults show that a field really passed through the control;
    // offset stays 0 because the Qt control does not carry it.
    const CharFormat bold{true, false, true, 240, 0, 0x102030, "Arial", PitchAndFamily::swiss};
    control->setSelection(1, 2);
    EXPECT_TRUE(control->setSelectionCharFormat(bold));
    EXPECT_TRUE(control->setParagraphFormat({}));
    CharFormat b;
    CharFormat c;
    // formatAt() is not part of RichTextControl, so the test needs the concrete type.
    if (GetParam()) {
        auto& qt = static_cast<QtRichTextControl&>(*control);
        b = qt.formatAt(1);
        c = qt.formatAt(2);
    } else {
        auto& memory = static_cast<MemoryRichTextControl&>(*control);
        b = memory.formatAt(1);
        c = memory.formatAt(2);
    }
    EXPECT_EQ(b, bold);
    // The neighbour just after the selection must keep its format, which checks that the end is
    // exclusive.
    EXPECT_FALSE(c.bold);
}

TEST(QtRichTextControlTest, HiddenSelectionReachesTheWidgetWhenShownAgain) {
    QTextEdit edit;
    QtRichTextControl control(edit);
    control.replaceSelection("abcdef");
    control.setSelection(1, 1);
    control.hideSelection(true);
    control.setSelection(2, 4);
    EXPECT_EQ(control.selection(), (Selection{2, 4}));
    EXPECT_EQ(control.selectedText(), "cd");
    // The widget still has the caret from before the hiding, while the control already answers
    // with [2, 4).
    EXPECT_FALSE(edit.textCursor().hasSelection());
    control.hideSelection(false);
    EXPECT_EQ(edit.textCursor().selectionStart(), 2);
    EXPECT_EQ(edit.textCursor().selectionEnd(), 4);
}

TEST(QtRichTextControlTest, TextBeyondTheCodePageKeepsItsParagraphMarks) {
    QTextEdit edit;
    QtRichTextControl control(edit);
    // A character outside the basic plane (two UTF-16 units, one '?') typed into the widget.
    edit.textCursor().insertText(QString::fromUtf8("x\xf0\x9f\x98\x80\ny"));
    // The positions are UTF-16 units: x, two for the character, the mark and y make 5, yet the
    // converted text has 4 characters.
    control.setSelection(0, 5);
    EXPECT_EQ(control.selectedText(), "x?\ry");
}

TEST(QtClipboardTest, CarriesPlainTextAndPageText) {
    QtClipboard clipboard(*QApplication::clipboard());
    ASSERT_TRUE(clipboard.put("one\r\ntw\xf6", "<_p_>one\r\n</_p_>\r\n"));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The plain text arrives as Unicode with LF line ends; 0xF6 is U+00F6, two bytes in UTF-8.
    EXPECT_EQ(data->text(), QString::fromUtf8("one\ntw\xc3\xb6"));

    const std::optional<ClipboardContent> content = clipboard.get();
    ASSERT_TRUE(content);
    // The CR dropped by put() does not come back, while the page text returns byte for byte.
    EXPECT_EQ(content->plainText, "one\ntw\xf6");
    EXPECT_EQ(content->pageText, "<_p_>one\r\n</_p_>\r\n");
    EXPECT_TRUE(clipboard.holdsOwnCopy());

    // Another window's copy carries page text too, but it is not this clipboard's own.
    QtClipboard other(*QApplication::clipboard());
    ASSERT_TRUE(other.put("two", "<_p_>two</_p_>\r\n"));
    EXPECT_FALSE(clipboard.holdsOwnCopy());
    EXPECT_TRUE(other.holdsOwnCopy());

    // Setting plain text replaces the whole clipboard content, so the page text of the earlier
    // copy is gone and must read as absent, not as empty.
    QApplication::clipboard()->setText("from elsewhere");
    EXPECT_FALSE(other.holdsOwnCopy());
    EXPECT_EQ(clipboard.get()->pageText, std::nullopt);
    EXPECT_EQ(clipboard.get()->plainText, "from elsewhere");
}

} // namespace
} // namespace twk
