// The editing commands, driven through the memory control and the Qt control alike. The site
// folder holds "dbg.on", so the integrity checks run after every command and a failed check
// is an unexpected prompt.

#include "designer/editor/editor_test_support.h"

#include <functional>
#include <gtest/gtest.h>

namespace twk {
namespace {

using K = SubformatKind;
using M = EditorMessage;

// The shown text is "go here now", with the link over [3, 7).
const std::string linkPage =
    "<_p_>go <_a_ href=\"m1_1.htm\" target=\"_top\">here</_a_> now</_p_>\r\n";
// The opening tags as save() writes them, for building expected pages around text that changes.
const std::string linkTag = "<_a_ href=\"m1_1.htm\" target=\"_top\">";
// "a[image:x.gif]b": the image covers [1, 14).
const std::string imagePage = "<_p_>a<_img_ src=\"x.gif\" border=0>b</_p_>\r\n";
const std::string imageTag = "<_img_ src=\"x.gif\" border=0>";

class CommandTest : public ::testing::TestWithParam<ControlKind> {
  protected:
    // Checks the state each test leaves behind; a test that opens several pages gets this check
    // for the last one.
    void TearDown() override { h.expectIntact(); }

    EditorHarness h{GetParam()};
};

// Runs each test once per control. The parameter's printed form becomes part of the test name.
INSTANTIATE_TEST_SUITE_P(Controls, CommandTest,
                         ::testing::Values(ControlKind::memory, ControlKind::qt),
                         ::testing::PrintToStringParamName());

// A page, a selection in it, one typed character and the page expected afterwards. The caret needs
// no field, as it must end at start + 1 and go back to start on undo.
struct TypingCase {
    const char* name;
    std::string page;
    std::int32_t start;
    std::int32_t end;
    char c;
    std::string saved;
};

// googletest finds this overload by argument lookup, so a failure shows the case name instead of a
// dump of the struct.
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class TypingTest : public ::testing::TestWithParam<std::tuple<ControlKind, TypingCase>> {};

// Undo is checked by saving again and comparing with the opened page, so a case's page must
// already be written the way save() writes it, including target attributes and CR LF.
TEST_P(TypingTest, TypedCharacterJoinsTheRightRunsAndBlockAndUndoes) {
    const auto& [kind, c] = GetParam();
    EditorHarness h(kind);
    h.open(c.page);
    h.select(c.start, c.end);
    h.commands().type(c.c);
    EXPECT_EQ(h.save(), c.saved);
    // Holds for Enter too: the mark is one character in the control, though it is saved as CR LF.
    EXPECT_EQ(h.selection(), (Selection{c.start + 1, c.start + 1}));
    h.commands().undo();
    EXPECT_EQ(h.save(), c.page);
    // Undo leaves a bare caret at the old start even when a range had been selected.
    EXPECT_EQ(h.selection(), (Selection{c.start, c.start}));
    h.expectIntact();
}

// The edge cases turn on single positions. Over "one\rtwo", typing on [0, 4) replaces "one" and
// keeps the mark. Over "abc\rdef\rghi", typing on [1, 5) deletes "bc\rd", so "aX" and "ef" join
// under the headline format while "ghi" stays a paragraph.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypingTest,
    ::testing::Combine(
        ::testing::Values(ControlKind::memory, ControlKind::qt),
        ::testing::Values(TypingCase{"AtTheEnd", "<_p_>Hello world</_p_>\r\n", 11, 11, '!',
                                     "<_p_>Hello world!</_p_>\r\n"},
                          TypingCase{"BoldBeforeTheCaretGoesOn", "<_p_><b>bo</b>ld</_p_>\r\n", 2, 2,
                                     'X', "<_p_><b>boX</b>ld</_p_>\r\n"},
                          TypingCase{"BoldStartingAtTheCaretDoesNot", "<_p_>bo<b>ld</b></_p_>\r\n",
                                     2, 2, 'X', "<_p_>boX<b>ld</b></_p_>\r\n"},
                          TypingCase{"AtAParagraphStartJoinsTheRunStartingThere",
                                     "<_p_><b>a\r\n</b><i>b</i></_p_>\r\n", 2, 2, 'X',
                                     "<_p_><b>a\r\n</b><i>Xb</i></_p_>\r\n"},
                          TypingCase{"AtALinkEndLengthensIt", linkPage, 7, 7, 's',
                                     "<_p_>go " + linkTag + "heres</_a_> now</_p_>\r\n"},
                          TypingCase{"AtALinkStartStaysOutside", linkPage, 3, 3, 'X',
                                     "<_p_>go X" + linkTag + "here</_a_> now</_p_>\r\n"},
                          TypingCase{"EnterAtALinkStart", linkPage, 3, 3, '\r',
                                     "<_p_>go \r\n" + linkTag + "here</_a_> now</_p_>\r\n"},
                          TypingCase{"EnterAtALinkEnd", linkPage, 7, 7, '\r',
                                     "<_p_>go " + linkTag + "here</_a_>\r\n now</_p_>\r\n"},
                          TypingCase{"EnterAfterBoldTakesTheMark", "<_p_><b>ab</b>cd</_p_>\r\n", 2,
                                     2, '\r', "<_p_><b>ab\r\n</b>cd</_p_>\r\n"},
                          TypingCase{"RightAfterAnImage", imagePage, 14, 14, 'X',
                                     "<_p_>a" + imageTag + "Xb</_p_>\r\n"},
                          TypingCase{"RightBeforeAnImage", imagePage, 1, 1, 'X',
                                     "<_p_>aX" + imageTag + "b</_p_>\r\n"},
                          TypingCase{"OverAWholeLineKeepsItsMark", "<_p_>one\r\ntwo</_p_>\r\n", 0,
                                     4, 'x', "<_p_>x\r\ntwo</_p_>\r\n"},
                          TypingCase{"OverAWholeLink", linkPage, 3, 7, 'x',
                                     "<_p_>go x now</_p_>\r\n"},
                          TypingCase{"OverAHeadlineEndJoinsTheParagraph",
                                     "<_h1_>abc</_h1_>\r\n<_p_>def\r\nghi</_p_>\r\n", 1, 5, 'X',
                                     "<_h1_>aXef</_h1_>\r\n<_p_>ghi</_p_>\r\n"})),
    [](const auto& info) {
        // Case names must be unique and valid as identifiers, so the control is added as a suffix
        // without spaces or punctuation.
        return std::string(std::get<1>(info.param).name) +
               (std::get<0>(info.param) == ControlKind::qt ? "_Qt" : "_Memory");
    });

// Position 5 lies inside the image's [1, 14). No message is announced to the prompter, so the key
// has to be ignored silently.
TEST_P(CommandTest, TypingInsideAnImageDoesNothing) {
    h.open(imagePage);
    h.select(5, 5);
    h.commands().type('z');
    EXPECT_FALSE(h.buffer().modified());
    EXPECT_EQ(h.save(), imagePage);
}

// Enter is refused with the caret inside the link and also over exactly the whole link [3, 7),
// where typing an ordinary character is allowed.
TEST_P(CommandTest, EnterInsideALinkIsRefused) {
    h.open(linkPage);
    h.prompter().expectMessage(message(M::newlineInLink), Answer::ok);
    h.select(5, 5);
    h.commands().type('\r');
    h.prompter().expectMessage(message(M::newlineInLink), Answer::ok);
    h.select(3, 7);
    h.commands().type('\r');
    EXPECT_EQ(h.save(), linkPage);
}

TEST_P(CommandTest, SelectionOverlappingALinkIsRefused) {
    h.open(linkPage);
    h.prompter().expectMessage(message(M::overlapLinks), Answer::ok);
    EXPECT_EQ(message(M::overlapLinks).text, "selection must not overlap links!");
    EXPECT_EQ(message(M::overlapLinks).caption, "");
    // The selection starts inside the link [3, 7) and ends beyond it, which has its own message,
    // different from the one for a selection wholly inside a link.
    h.select(5, 9);
    h.commands().type('x');
    EXPECT_EQ(h.save(), linkPage);
}

// [0, 5) ends inside the image and [4, 6) has both ends inside the link; each kind has its own
// message.
TEST_P(CommandTest, TypingOverPartOfAnImageOrALinkIsRefused) {
    h.open(imagePage);
    h.prompter().expectMessage(message(M::wholeImageOnly), Answer::ok);
    h.select(0, 5);
    h.commands().type('x');
    EXPECT_EQ(h.save(), imagePage);

    h.open(linkPage);
    h.prompter().expectMessage(message(M::wholeLinkOnly), Answer::ok);
    EXPECT_EQ(message(M::wholeLinkOnly).text,
              "Operation allowed for HOLE links only.\nPlease adjust your current selection and "
              "retry.");
    EXPECT_EQ(message(M::wholeLinkOnly).caption, "TWK Editor");
    h.select(4, 6);
    h.commands().type('x');
    EXPECT_EQ(h.save(), linkPage);
}

TEST_P(CommandTest, ImagesAreDeletedWhole) {
    struct Case {
        DeleteKey key;
        std::int32_t start;
        std::int32_t end;
    };
    // Backspace right after the image, Delete right before it and deleting it as a selection must
    // all remove the same 13 characters and leave the caret at 1.
    for (const Case& c : {Case{DeleteKey::backward, 14, 14}, Case{DeleteKey::forward, 1, 1},
                          Case{DeleteKey::backward, 1, 14}}) {
        h.open(imagePage);
        h.select(c.start, c.end);
        h.commands().erase(c.key);
        EXPECT_EQ(h.save(), "<_p_>ab</_p_>\r\n");
        EXPECT_EQ(h.selection(), (Selection{1, 1}));
    }
    h.open(imagePage);
    // A caret inside the image and a selection ending inside it delete nothing, and no message is
    // expected for either.
    h.select(4, 4);
    h.commands().erase(DeleteKey::backward);
    h.select(0, 6);
    h.commands().erase(DeleteKey::forward);
    EXPECT_EQ(h.save(), imagePage);
}

// The text is "abxcd l1yl2". Deleting x at 2 brings the bold runs together and they merge. The y
// then sits at 7, so Backspace at 8 removes it; the links now touch but stay two, as their targets
// differ.
TEST_P(CommandTest, DeleteJoinsTouchingBoldButKeepsTouchingLinksApart) {
    h.open("<_p_><b>ab</b>x<b>cd</b> <_a_ href=\"a\">l1</_a_>y<_a_ href=\"b\">l2</_a_></_p_>\r\n");
    h.select(2, 2);
    h.commands().erase(DeleteKey::forward);
    h.select(8, 8);
    h.commands().erase(DeleteKey::backward);
    EXPECT_EQ(h.buffer().lists().runs(K::bold).size(), 1u);
    EXPECT_EQ(h.buffer().lists().runs(K::link).size(), 2u);
    // The page was opened without target attributes; saving writes them out, so the expected text
    // differs from the opened one there.
    EXPECT_EQ(h.save(), "<_p_><b>abcd</b> <_a_ href=\"a\" target=\"_top\">l1</_a_>"
                        "<_a_ href=\"b\" target=\"_top\">l2</_a_></_p_>\r\n");
}

TEST_P(CommandTest, DeleteAcrossFormatsGivesTheJoinedParagraphTheFirstFormat) {
    const std::string page = "<_h1_>abcd</_h1_>\r\n<_p_>efgh\r\nij</_p_>\r\n";
    h.open(page);
    // In "abcd\refgh\rij" this deletes "cd\ref". The rest, "ab" and "gh", becomes one paragraph in
    // the headline format, and "ij" keeps its own.
    h.select(2, 7);
    h.commands().erase(DeleteKey::forward);
    EXPECT_EQ(h.save(), "<_h1_>abgh</_h1_>\r\n<_p_>ij</_p_>\r\n");
    h.commands().undo();
    EXPECT_EQ(h.save(), page);
}

TEST_P(CommandTest, BackspaceAtAParagraphStartJoinsTwoLines) {
    h.open("<_p_>ab\r\ncd</_p_>\r\n");
    // Position 3 is the start of "cd", so Backspace removes the mark at 2.
    h.select(3, 3);
    h.commands().erase(DeleteKey::backward);
    EXPECT_EQ(h.save(), "<_p_>abcd</_p_>\r\n");
    // At both ends of the page there is nothing to join: Backspace at 0 and Delete behind the last
    // mark leave the text alone.
    h.select(0, 0);
    h.commands().erase(DeleteKey::backward);
    h.select(5, 5);
    h.commands().erase(DeleteKey::forward);
    EXPECT_EQ(h.save(), "<_p_>abcd</_p_>\r\n");
}

// The caret stands in "two", which covers [4, 8) with its mark. The range already lies on
// paragraph boundaries, so no mark is put in and the caret stays at 5.
TEST_P(CommandTest, FormatH1OnTheCaretParagraphChangesOnlyThatParagraph) {
    h.open("<_p_>one\r\ntwo\r\nthree</_p_>\r\n");
    h.select(5, 5);
    h.commands().setFormat(BlockFormat::h1);
    EXPECT_EQ(h.save(), "<_p_>one</_p_>\r\n<_h1_>two</_h1_>\r\n<_p_>three</_p_>\r\n");
    EXPECT_EQ(h.selection(), (Selection{5, 5}));
    h.commands().undo();
    EXPECT_EQ(h.save(), "<_p_>one\r\ntwo\r\nthree</_p_>\r\n");
}

// The range starts inside a paragraph, so a mark goes in at 3 and the text becomes "abc\rdef".
// That moves the caret from 6 to 7, and undo must take the mark out again.
TEST_P(CommandTest, FormatH1OnTheSecondHalfOfAParagraphSplitsItInTwo) {
    h.open("<_p_>abcdef</_p_>\r\n");
    h.select(3, 6);
    h.commands().setFormat(BlockFormat::h1);
    EXPECT_EQ(h.save(), "<_p_>abc</_p_>\r\n<_h1_>def</_h1_>\r\n");
    EXPECT_EQ(h.selection(), (Selection{7, 7}));
    h.commands().undo();
    EXPECT_EQ(h.save(), "<_p_>abcdef</_p_>\r\n");
}

TEST_P(CommandTest, FormatOfTheMiddleOfAParagraphPutsInTwoMarks) {
    h.open("<_h2_>abcdef</_h2_>\r\n");
    // Neither end is on a paragraph boundary, so "abcdef" becomes "ab\rcd\ref" and just the middle
    // paragraph changes its format.
    h.select(2, 4);
    h.commands().setFormat(BlockFormat::inlineHtml);
    EXPECT_EQ(h.save(), "<_h2_>ab</_h2_>\r\n<_il_>cd</_il_>\r\n<_h2_>ef</_h2_>\r\n");
}

TEST_P(CommandTest, FormatAlreadySetOrOverPartOfAnImageChangesNothing) {
    h.open(imagePage);
    // The caret is inside the image, yet there is no message: the format is already set, and that
    // is checked before the refusal. The h2 below is a real change and does reach the refusal.
    h.select(2, 2);
    h.commands().setFormat(BlockFormat::paragraph);
    EXPECT_FALSE(h.buffer().modified());
    h.prompter().expectMessage(message(M::wholeImageOnly), Answer::ok);
    h.select(0, 5);
    h.commands().setFormat(BlockFormat::h2);
    EXPECT_EQ(h.save(), imagePage);
}

TEST_P(CommandTest, PasteSpecialOfTwoLinesIntoAHeadlineGivesTwoHeadlines) {
    h.open("<_h1_>Title</_h1_>\r\n<_p_>x</_p_>\r\n");
    h.clipboard().putPlainText("one\r\ntwo");
    // The selection leaves out the headline's mark, so the pasted lines end at the old mark.
    // "one\rtwo" is 7 characters in the control, which puts the caret at 7.
    h.select(0, 5);
    h.commands().pasteSpecial();
    EXPECT_EQ(h.save(), "<_h1_>one\r\ntwo</_h1_>\r\n<_p_>x</_p_>\r\n");
    EXPECT_EQ(h.selection(), (Selection{7, 7}));
}

TEST_P(CommandTest, PastedMarkupIsReadAsMarkup) {
    h.open("<_p_>ab</_p_>\r\n");
    // With only plain text on the clipboard, paste() hands over to pasteSpecial(), which reads the
    // tags as markup.
    h.clipboard().putPlainText("<b>x</b>");
    h.select(1, 1);
    h.commands().paste();
    EXPECT_EQ(h.save(), "<_p_>a<b>x</b>b</_p_>\r\n");
}

TEST_P(CommandTest, OwnCopyPastesItsTextAsTextWithItsRuns) {
    const std::string page =
        "<_p_> <b>a</b> <_a_ href=\"m1_1.htm\" target=\"_blank\">l</_a_></_p_>\r\n";
    h.open(page);
    // Typed characters stay literal text. The eight of them go in front of " a l", giving the
    // twelve characters of "<b>x</b> a l".
    for (char c : std::string("<b>x</b>")) {
        h.commands().type(c);
    }
    const std::string shown = "<b>x</b> a l";
    ASSERT_EQ(h.text(), shown + "\r");
    h.select(0, 12);
    h.commands().copy();
    EXPECT_EQ(h.clipboard().content().plainText, shown);
    // Here the typed tags can't be told from real ones. Reading this page text back would give a
    // bold x, so the check of the pasted text below shows that the paste used the kept stretch.
    EXPECT_EQ(h.clipboard().content().pageText,
              "<_p_><b>x</b> <b>a</b> <_a_ href=\"m1_1.htm\" target=\"_blank\">l</_a_></_p_>\r\n");
    h.select(12, 12);
    h.commands().paste();
    EXPECT_EQ(h.text(), shown + shown + "\r");
    EXPECT_EQ(h.selection(), (Selection{24, 24}));
    const FormatLists& lists = h.buffer().lists();
    // The second copy starts at 12, so its runs are the first ones moved by 12: bold from 9 to 21
    // and the link from 11 to 23.
    EXPECT_EQ(lists.runs(K::bold), (RunList{{9, 10, {}}, {21, 22, {}}}));
    const LinkRecord target{1, "m1_1.htm", 1};
    EXPECT_EQ(lists.runs(K::link), (RunList{{11, 12, target}, {23, 24, target}}));
    h.commands().undo();
    EXPECT_EQ(h.text(), shown + "\r");
    EXPECT_EQ(lists.runs(K::bold), (RunList{{9, 10, {}}}));

    // Page text from elsewhere is read as page text.
    h.clipboard().putFromElsewhere("y", "<_p_><b>y</b></_p_>\r\n");
    h.select(0, 0);
    h.commands().paste();
    EXPECT_EQ(h.text(), "y" + shown + "\r");
    EXPECT_EQ(lists.runs(K::bold), (RunList{{0, 1, {}}, {10, 11, {}}}));
}

TEST_P(CommandTest, OwnCutHeadlinePastedIntoAParagraphStillSplitsIt) {
    h.open("<_h1_>News</_h1_>\r\n<_p_>abcd</_p_>\r\n");
    // The cut starts at a paragraph start, so it takes the mark and removes the whole headline
    // line. Pasted at 2, the headline splits "abcd" into "ab" and "cd".
    h.select(0, 5);
    h.commands().cut();
    EXPECT_EQ(h.save(), "<_p_>abcd</_p_>\r\n");
    h.select(2, 2);
    h.commands().paste();
    EXPECT_EQ(h.save(), "<_p_>ab</_p_>\r\n<_h1_>News</_h1_>\r\n<_p_>cd</_p_>\r\n");
}

TEST_P(CommandTest, HeadlinePastedIntoAParagraphSplitsIt) {
    const std::string page = "<_h1_>News</_h1_>\r\n<_p_>abcd</_p_>\r\n";
    h.open(page);
    // This copy leaves out the mark but still carries the headline format, so the paste has to
    // split the paragraph all the same.
    h.select(0, 4);
    h.commands().copy();
    EXPECT_EQ(h.clipboard().content().pageText, "<_h1_>News</_h1_>\r\n");
    EXPECT_EQ(h.clipboard().content().plainText, "News");
    h.select(7, 7);
    h.commands().paste();
    EXPECT_EQ(h.save(), "<_h1_>News</_h1_>\r\n<_p_>ab</_p_>\r\n<_h1_>News</_h1_>\r\n"
                        "<_p_>cd</_p_>\r\n");
    // The paste at 7 adds "News" and two marks, six characters, so the caret ends at 13, the start
    // of "cd".
    EXPECT_EQ(h.selection(), (Selection{13, 13}));
    h.commands().undo();
    EXPECT_EQ(h.save(), page);
}

TEST_P(CommandTest, CutAndPasteCarryTheRunsAndBothFormats) {
    h.open("<_p_>one <b>two</b>\r\nthree</_p_>\r\n");
    // In "one two\rthree" this takes "two\rt". The selection has a mark in its middle, not at its
    // end, so the mark is cut and the two lines join.
    h.select(4, 9);
    h.commands().cut();
    EXPECT_EQ(h.clipboard().content().plainText, "two\r\nt");
    EXPECT_EQ(h.clipboard().content().pageText, "<_p_><b>two</b>\r\nt</_p_>\r\n");
    EXPECT_EQ(h.save(), "<_p_>one hree</_p_>\r\n");
    h.select(8, 8);
    h.commands().paste();
    EXPECT_EQ(h.save(), "<_p_>one hree<b>two</b>\r\nt</_p_>\r\n");
    h.commands().undo();
    EXPECT_EQ(h.save(), "<_p_>one hree</_p_>\r\n");
}

TEST_P(CommandTest, CutOfALineStartingInsideKeepsItsMark) {
    h.open("<_p_>ab\r\ncd</_p_>\r\n");
    // The selection is "b" and the mark. As it starts inside the paragraph, the mark is dropped
    // from the cut and both lines stay apart.
    h.select(1, 3);
    h.commands().cut();
    EXPECT_EQ(h.clipboard().content().plainText, "b");
    EXPECT_EQ(h.save(), "<_p_>a\r\ncd</_p_>\r\n");
}

TEST_P(CommandTest, ClipboardRefusalsAndAClosedClipboardChangeNothing) {
    h.open(imagePage);
    h.prompter().expectMessage(message(M::cutCopyImage), Answer::ok);
    EXPECT_EQ(message(M::cutCopyImage).text,
              "Can only Cut or Copy HOLE images.\nPlease adjust your current selection and "
              "retry.");
    h.select(0, 5);
    h.commands().copy();
    EXPECT_FALSE(h.clipboard().content().pageText);

    h.open(linkPage);
    // Cut and paste have their own link messages: [5, 9) overlaps the link for the cut, and the
    // caret at 5 is inside it for the paste.
    h.prompter()
        .expectMessage(message(M::cutCopyLink), Answer::ok)
        .expectMessage(message(M::pasteLink), Answer::ok);
    h.select(5, 9);
    h.commands().cut();
    // The paste needs some content to get as far as its refusal; with an empty clipboard it would
    // return before looking at the selection.
    h.clipboard().putPlainText("x");
    h.select(5, 5);
    h.commands().paste();

    // With the clipboard closed, the cut must not delete the text it could not put away.
    h.clipboard().setAvailable(false);
    h.select(0, 2);
    h.commands().cut();
    h.commands().paste();
    EXPECT_EQ(h.save(), linkPage);
}

TEST_P(CommandTest, UndoAfterBoldRestoresAndASecondUndoDoesNothing) {
    h.open("<_p_>make bold</_p_>\r\n");
    h.select(5, 9);
    h.commands().toggle(K::bold);
    EXPECT_EQ(h.save(), "<_p_>make <b>bold</b></_p_>\r\n");
    // One step is kept and undo uses it up, so the second undo finds nothing and leaves the page
    // alone.
    EXPECT_TRUE(h.commands().canUndo());
    h.commands().undo();
    EXPECT_FALSE(h.commands().canUndo());
    EXPECT_EQ(h.save(), "<_p_>make bold</_p_>\r\n");
    h.commands().undo();
    EXPECT_EQ(h.save(), "<_p_>make bold</_p_>\r\n");
}

TEST_P(CommandTest, UndoLeavesTheModifiedFlag) {
    h.open("<_p_>ab</_p_>\r\n");
    h.select(1, 1);
    h.commands().type('x');
    h.commands().undo();
    // The text is back as it was opened, but the page still counts as modified.
    EXPECT_TRUE(h.buffer().modified());
    EXPECT_EQ(h.text(), "ab\r");
}

TEST_P(CommandTest, UndoPutsBackWholeLinksAndImages) {
    h.open(linkPage);
    // Deletes the r at 5. The undo record is widened from that one character to the whole link [3,
    // 7), so undo brings back one link, not pieces of it.
    h.select(5, 5);
    h.commands().erase(DeleteKey::forward);
    EXPECT_EQ(h.save(), "<_p_>go " + linkTag + "hee</_a_> now</_p_>\r\n");
    h.commands().undo();
    EXPECT_EQ(h.save(), linkPage);

    h.open(imagePage);
    h.select(0, 5);
    // toggle() accepts a selection that ends inside the image; its undo record reaches to the
    // image's end at 14.
    h.commands().toggle(K::bold);
    h.commands().undo();
    EXPECT_EQ(h.save(), imagePage);
    EXPECT_EQ(h.text(), "a[image:x.gif]b\r");
}

TEST_P(CommandTest, UndoOfTypingFromABlockStartRestoresTheRepairedParagraph) {
    const std::string page = "<_h1_>ab</_h1_>\r\n<_p_>cd</_p_>\r\n<_h1_>ef</_h1_>\r\n";
    h.open(page);
    // In "ab\rcd\ref" this takes "cd\re" and the f joins the middle paragraph. The f lies past the
    // selection but changes format, so the undo record must cover it to bring the second headline
    // back.
    h.select(3, 7);
    h.commands().type('X');
    EXPECT_EQ(h.save(), "<_h1_>ab</_h1_>\r\n<_p_>Xf</_p_>\r\n");
    h.commands().undo();
    EXPECT_EQ(h.save(), page);
}

// Text typed to look like markup is text; undo puts back text and formats as they were, not
// as that text would read.
TEST_P(CommandTest, UndoRestoresTextThatLooksLikeMarkup) {
    const struct {
        const char* name;
        std::string page;
        std::int32_t caret;
        std::string typed;
        Selection selection;
        std::function<void(EditingCommands&)> command;
    } cases[] = {
        {"bold over typed block tags",
         "<_p_>ab\r\ncd</_p_>\r\n",
         2,
         "</_p_><_h1_>x",
         {0, 18},
         [](EditingCommands& c) { c.toggle(K::bold); }},
        {"H1 over a typed closing tag",
         "<_il_>ab</_il_>\r\n<_p_>cd</_p_>\r\n",
         1,
         "</u>",
         {2, 2},
         [](EditingCommands& c) { c.setFormat(BlockFormat::h1); }},
        {"delete across typed tags",
         "<_p_>ab</_p_>\r\n<_h2_>cd</_h2_>\r\n",
         1,
         "<b><_p_>",
         {3, 12},
         [](EditingCommands& c) { c.erase(DeleteKey::forward); }},
    };
    // Positions count the typed text. In the first case 13 typed characters stretch the page to
    // "cd" ending at 18; in the third, "a<b><_p_>b\rcd" loses [3, 12) and keeps "a<b" and "d".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.open(c.page);
        h.select(c.caret, c.caret);
        for (char typed : c.typed) {
            // Each typed character is a command with its own undo step, and the command under test
            // replaces the last of them.
            h.commands().type(typed);
        }
        const std::string text = h.text();
        // Blocks and runs are compared directly as well, since saved text alone can't tell typed
        // tags from real formats.
        const std::vector<Block> blocks = h.buffer().lists().blocks();
        const RunLists runs = h.buffer().lists().allRuns();
        const std::string saved = h.save();
        h.select(c.selection.start, c.selection.end);
        c.command(h.commands());
        // Makes sure the command did change the page; otherwise the comparisons after the undo
        // would prove nothing.
        ASSERT_NE(h.save(), saved);
        h.commands().undo();
        EXPECT_EQ(h.text(), text);
        EXPECT_EQ(h.buffer().lists().blocks(), blocks);
        EXPECT_EQ(h.buffer().lists().allRuns(), runs);
        EXPECT_EQ(h.save(), saved);
        // Repeated per case because opening the next page would hide a broken state from
        // TearDown().
        h.expectIntact();
    }
}

TEST_P(CommandTest, NewLinkOrImageMayNotCutIntoAnImage) {
    h.open(imagePage);
    // Both refusals must come before a dialog is shown, so none is announced here. The link fails
    // at a caret inside the image, the image at a selection that ends inside it.
    h.prompter()
        .expectMessage(message(M::wholeImageOnly), Answer::ok)
        .expectMessage(message(M::wholeImageOnly), Answer::ok);
    h.select(5, 5);
    h.commands().link();
    h.select(0, 5);
    h.commands().image();
    EXPECT_EQ(h.save(), imagePage);
}

TEST_P(CommandTest, ToggleOverPartlyBoldTextMakesItAllBoldThenNone) {
    h.open("<_p_>a<b>bc</b>de</_p_>\r\n");
    // Bold covers [1, 3) of "abcde", so [2, 5) is partly bold and the first toggle extends bold to
    // [1, 5).
    h.select(2, 5);
    h.commands().toggle(K::bold);
    EXPECT_EQ(h.save(), "<_p_>a<b>bcde</b></_p_>\r\n");
    // Relies on toggle() keeping the selection, so the underline goes on [2, 5) again. The next
    // toggle covers exactly the bold run and removes it, leaving the underline alone.
    h.commands().toggle(K::underline);
    h.select(1, 5);
    h.commands().toggle(K::bold);
    EXPECT_EQ(h.save(), "<_p_>ab<u>cde</u></_p_>\r\n");
}

TEST_P(CommandTest, NewLinkOnAnEmptySelectionIsOneBlank) {
    h.open("<_p_>ab</_p_>\r\n");
    // The first braces are what the dialog must be given, with the default target and no editing;
    // the second are its answer. The blank then goes in at 1 and is left selected as [1, 2).
    h.dialogs().expectLink({"f10000.htm", 0, false}, {true, "m2_1.htm", 0});
    h.select(1, 1);
    h.commands().link();
    EXPECT_EQ(h.save(), "<_p_>a<_a_ href=\"m2_1.htm\" target=\"_top\"> </_a_>b</_p_>\r\n");
    EXPECT_EQ(h.selection(), (Selection{1, 2}));
    EXPECT_EQ(h.buffer().shownDialog(), ShownDialog::none);
}

TEST_P(CommandTest, LinkOverASelectionThenEditedInPlace) {
    h.open("<_p_>write to us</_p_>\r\n");
    h.dialogs().expectLink({"f10000.htm", 0, false}, {true, "MAILTO:office", 0});
    h.select(0, 5);
    h.commands().link();
    h.dialogs().expectLink({"MAILTO:office", 0, true}, {true, "http://x.org/", 1});
    // A caret inside the link is enough to edit it whole: the dialog gets the stored target, and
    // the answer's 1 is saved as "_blank".
    h.select(2, 2);
    h.commands().link();
    EXPECT_EQ(h.save(), "<_p_><_a_ href=\"http://x.org/\" target=\"_blank\">write</_a_> to us"
                        "</_p_>\r\n");
    // [4, 7) starts on the link's last character, so it edits that link instead of making a new
    // one. The dialog is cancelled, which leaves the link as it is.
    h.dialogs().expectLink({"http://x.org/", 1, true}, {false, "", 0});
    h.select(4, 7);
    h.commands().link();
}

TEST_P(CommandTest, LinkIntoAMultilineSelectionIsRefused) {
    h.open("<_p_>one\r\ntwo</_p_>\r\n");
    h.prompter().expectMessage(message(M::multilineLink), Answer::ok);
    // From 1 to 6 the selection reaches into the second line and is refused. [0, 4) below goes
    // past the first line only by its mark, which link() drops, so that link covers just "one".
    h.select(1, 6);
    h.commands().link();
    h.dialogs().expectLink({"f10000.htm", 0, false}, {true, "f10000.htm", 0});
    h.select(0, 4);
    h.commands().link();
    EXPECT_EQ(h.save(), "<_p_><_a_ href=\"f10000.htm\" target=\"_top\">one</_a_>\r\ntwo</_p_>\r\n");
}

TEST_P(CommandTest, ImageIsInsertedAndEdited) {
    h.open("<_p_><b>ab</b></_p_>\r\n");
    h.dialogs().expectImage("", {true, "pic.gif"});
    h.select(1, 1);
    h.commands().image();
    // The placeholder takes 15 characters, hence the selection [1, 16). It goes inside the bold
    // run, which keeps covering both letters around it.
    EXPECT_EQ(h.text(), "a[image:pic.gif]b\r");
    EXPECT_EQ(h.selection(), (Selection{1, 16}));
    // The dialog is given the name with the folder in front and answers with a bare name, which is
    // what the run keeps.
    h.dialogs().expectImage("html/userfiles/pic.gif", {true, "logo.png"});
    h.select(3, 3);
    h.commands().image();
    EXPECT_EQ(h.save(), "<_p_><b>a<_img_ src=\"logo.png\" border=0>b</b></_p_>\r\n");
    // The edit is a step of its own, so undo goes back to the first image and does not remove it.
    h.commands().undo();
    EXPECT_EQ(h.save(), "<_p_><b>a<_img_ src=\"pic.gif\" border=0>b</b></_p_>\r\n");
}

TEST_P(CommandTest, APageEditedWithTheCommandsSavesAsThePageTextExample) {
    h.open("<_h1_>News</_h1_>\r\n<_p_>Read our offers.</_p_>\r\n");
    // Positions in "News\rRead our offers.": the second paragraph starts at 5 and "offers" is [14,
    // 20). Enter at 21 follows the full stop, so the typed line begins at 22 and "Mail us" is [22,
    // 29).
    h.select(14, 20);
    h.commands().toggle(K::bold);
    h.select(21, 21);
    h.commands().type('\r');
    for (char c : std::string("Mail us.")) {
        h.commands().type(c);
    }
    h.dialogs().expectLink({"f10000.htm", 0, false}, {true, "mailto:office", 0});
    h.select(22, 29);
    h.commands().link();
    const std::string example = "<_h1_>News</_h1_>\r\n"
                                "<_p_>Read our <b>offers</b>.\r\n"
                                "<_a_ href=\"mailto:office\">Mail us</_a_>.</_p_>\r\n";
    EXPECT_EQ(h.save(), example);

    // Cuts "our " with its blank. The clipboard keeps it through the format change and the undo,
    // so both pastes below put in the same four characters.
    h.select(10, 14);
    h.commands().cut();
    h.select(0, 0);
    h.commands().setFormat(BlockFormat::h2);
    h.select(5, 5);
    h.commands().paste();
    // Takes back the paste alone; the h2 set before it stays, as the last expected page shows.
    h.commands().undo();
    h.select(5, 5);
    h.commands().pasteSpecial();
    EXPECT_EQ(h.save(), "<_h2_>News</_h2_>\r\n"
                        "<_p_>our Read <b>offers</b>.\r\n"
                        "<_a_ href=\"mailto:office\">Mail us</_a_>.</_p_>\r\n");
}

} // namespace
} // namespace twk
