// Opening and saving pages, display formats and integrity checks, on both controls.

#include "designer/editor/editor_test_support.h"

#include "common/atomic_file.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

constexpr BlockFormat P = BlockFormat::paragraph;
using Blocks = std::vector<Block>;

// GetParam() picks the control behind the harness, so a TEST_P body runs once on the memory
// control and once on the Qt one, and must hold for both.
class BufferTest : public ::testing::TestWithParam<ControlKind> {};

INSTANTIATE_TEST_SUITE_P(Controls, BufferTest,
                         ::testing::Values(ControlKind::memory, ControlKind::qt),
                         ::testing::PrintToStringParamName());

// An empty page still has the block [0, 1), whose one position past the text holds the format.
// Saving finds endOfText() == 0 and writes the empty page in that format.
TEST_P(BufferTest, EmptyPageIsOneEmptyParagraphAndRoundTripsAsFifteenBytes) {
    EditorHarness h(GetParam());
    h.open(std::string(emptyPageText));
    EXPECT_EQ(h.text(), "");
    EXPECT_EQ(h.buffer().lists().blocks(), (Blocks{{0, 1, P}}));
    EXPECT_FALSE(h.buffer().modified());
    EXPECT_EQ(h.save(), emptyPageText);
    h.expectIntact();

    // Typed into, it holds the text alone; emptied again, it is the empty page again.
    for (char c : std::string("Hello")) {
        h.commands().type(c);
    }
    EXPECT_EQ(h.save(), "<_p_>Hello</_p_>\r\n");
    h.select(0, 5);
    h.commands().erase(DeleteKey::backward);
    EXPECT_EQ(h.save(), emptyPageText);

    // An empty headline page keeps its format the same way.
    h.commands().setFormat(BlockFormat::h1);
    // No character carries the headline format here. It survives only in the block [0, 1), from
    // which savePage takes it.
    EXPECT_EQ(h.save(), "<_h1_>\r\n</_h1_>\r\n");
    h.open("<_h1_>\r\n</_h1_>\r\n");
    EXPECT_EQ(h.text(), "");
    EXPECT_EQ(h.buffer().lists().blocks(), (Blocks{{0, 1, BlockFormat::h1}}));
    h.expectIntact();
}

// The failed first read makes openPage write the empty page and read again, so no error message is
// expected. Without a file.name setting the title is the path as given.
TEST_P(BufferTest, MissingPageIsCreatedAsTheEmptyPage) {
    EditorHarness h(GetParam());
    h.buffer().openPage("new.twp");
    EXPECT_EQ(readPlainFile("new.twp").value(), emptyPageText);
    EXPECT_EQ(h.text(), "");
    EXPECT_EQ(h.buffer().title(), "new.twp");
    h.expectIntact();
}

// The first page has 14 bytes, one fewer than the empty page, so only the block found in it keeps
// it from being replaced. The junk holds no block, and its file is overwritten on opening.
TEST_P(BufferTest, ShortPageWithABlockIsKeptAndJunkIsReplaced) {
    EditorHarness h(GetParam());
    h.open("<_p_>x</_p_>\r\n");
    EXPECT_EQ(h.text(), "x\r");
    EXPECT_EQ(h.save(), "<_p_>x</_p_>\r\n");
    h.open("junk");
    EXPECT_EQ(h.text(), "");
    EXPECT_EQ(readPlainFile("page.twp").value(), emptyPageText);
}

// With the folder missing, both the write and the second read fail. The page opened first proves
// that the old text is gone by the time the error is shown.
TEST_P(BufferTest, PageThatCannotBeCreatedStaysEmpty) {
    EditorHarness h(GetParam());
    h.open("<_p_>previous page</_p_>\r\n");
    h.prompter().expectMessage(message(EditorMessage::openError), Answer::ok);
    h.buffer().openPage("no-such-folder/page.twp");
    EXPECT_EQ(h.text(), "");
    EXPECT_EQ(h.buffer().lists().blocks(), (Blocks{{0, 1, P}}));
    h.expectIntact();
}

TEST_P(BufferTest, MalformedThirdBlockKeepsTheFirstTwo) {
    EditorHarness h(GetParam());
    h.prompter().expectMessage(message(EditorMessage::readError), Answer::ok);
    h.open("<_h1_>a</_h1_>\r\n<_p_>b</_p_>\r\n<_h3_>c</_h3_>\r\n<_p_>d</_p_>\r\n");
    EXPECT_EQ(h.text(), "a\rb\r");
    // The text has 4 characters, but the last block ends at 5 because openPage extends it one
    // position past the final paragraph mark. The fourth block is lost too, as reading stops at
    // the third.
    EXPECT_EQ(h.buffer().lists().blocks(), (Blocks{{0, 2, BlockFormat::h1}, {2, 5, P}}));
    h.expectIntact();
}

TEST_P(BufferTest, GalleryPageBecomesOneInlineBlock) {
    EditorHarness h(GetParam());
    h.open("<_il_><table></_il_>\r\n<_il_><tr><td>x</td></tr></_il_>\r\n<_il_></table></_il_>\r\n");
    // The three lines take 7 + 1, 19 + 1 and 8 + 1 characters with their marks, 37 in all, and the
    // position past the text makes the end 38.
    EXPECT_EQ(h.buffer().lists().blocks(), (Blocks{{0, 38, BlockFormat::inlineHtml}}));
    EXPECT_EQ(h.save(), "<_il_><table>\r\n<tr><td>x</td></tr>\r\n</table></_il_>\r\n");
}

TEST_P(BufferTest, TitleNamesTheMenuItemAndTheFile) {
    EditorHarness h(GetParam(), "file.name=News\r\n");
    // The title is set before the file is read, so it can be checked even though this opening
    // fails.
    h.prompter().expectMessage(message(EditorMessage::openError), Answer::ok);
    h.buffer().openPage("twp/news.twp");
    EXPECT_EQ(h.buffer().title(), "News (news.twp)");
}

TEST_P(BufferTest, DisplayFormatsComeFromTheEditorSettings) {
    EditorHarness h(GetParam(), "color.afg=00ff00\r\ncolor.pfg=102030\r\nfont.tpname=Verdana\r\n"
                                "font.tpsize=12\r\ncolor.pbg=eeeeee\r\n");
    h.open("<_il_><_a_ href=\"x\">ln</_a_> t</_il_>\r\n<_p_>p <b>b</b></_p_>\r\n");
    const CharFormat inlineLink{false, true,     true,          200,
                                0,     0x00ff00, "Courier New", PitchAndFamily::modernFixed};
    const CharFormat inlineText{false, true,     false,         200,
                                0,     0x102030, "Courier New", PitchAndFamily::modernFixed};
    const CharFormat paragraphBold{true, false,    false,     180,
                                   0,    0x102030, "Verdana", PitchAndFamily::swiss};
    // The shown text is "ln t", a mark, "p b" and a mark: offset 0 lies in the link, 3 is the
    // plain t and 7 the bold b.
    EXPECT_EQ(h.formatAt(0), inlineLink);
    EXPECT_EQ(h.formatAt(3), inlineText);
    EXPECT_EQ(h.formatAt(7), paragraphBold);
    if (MemoryRichTextControl* memory = h.memoryControl()) {
        EXPECT_EQ(memory->background(), 0xeeeeeeu);
        EXPECT_TRUE(memory->singleCodePage());
        EXPECT_EQ(memory->defaultFormat(), (CharFormat{false, false, false, 180, 0, 0x102030,
                                                       "Verdana", PitchAndFamily::swiss}));
        EXPECT_TRUE(memory->redrawing());
        EXPECT_FALSE(memory->selectionHidden());
    }
}

TEST_P(BufferTest, EveryCommandEndsWithOneSelectionNotice) {
    EditorHarness h(GetParam());
    h.open("<_p_>ab</_p_>\r\n");
    int notices = 0;
    // Set after the page is open, so the batch that opening runs is not counted.
    h.buffer().setSelectionListener([&] { ++notices; });
    h.select(1, 1);
    h.commands().type('x');
    EXPECT_EQ(notices, 1);
    h.select(0, 2);
    h.commands().toggle(SubformatKind::italic);
    EXPECT_EQ(notices, 2);
}

TEST_P(BufferTest, SaveClearsTheModifiedFlag) {
    EditorHarness h(GetParam());
    h.open("<_p_>ab</_p_>\r\n");
    h.select(1, 1);
    h.commands().type('x');
    EXPECT_TRUE(h.buffer().modified());
    EXPECT_TRUE(h.buffer().savePageIfModified());
    EXPECT_FALSE(h.buffer().modified());
    EXPECT_EQ(readPlainFile("page.twp").value(), "<_p_>axb</_p_>\r\n");
}

TEST_P(BufferTest, IntegrityChecksReportWhatIsBrokenInTheirOrder) {
    EditorHarness h(GetParam());
    h.open("<_h1_>ab</_h1_>\r\n<_p_>cd</_p_>\r\n");
    // Changes the control without the buffer's lists: X replaces the mark that ends block [0, 3),
    // which now reads abX. The length is unchanged, so only the line test fails.
    h.tamper(2, 3, "X");
    h.prompter().expectMessage(plainMessage("Integrity check [line test] failed! (str=X)\nabX"),
                               Answer::ok);
    h.commands().copy();

    // Two extra characters make the text longer than the blocks say, which is reported first.
    // Block [0, 3) now covers zza, hence str=a.
    h.tamper(0, 0, "zz");
    h.prompter()
        .expectMessage(plainMessage("Integrity check [buffer length] failed!"), Answer::ok)
        .expectMessage(plainMessage("Integrity check [line test] failed! (str=a)\nzza"),
                       Answer::ok);
    h.commands().copy();
}

TEST(BufferFormats, RefusedFormatsAreReportedOnceAndTheWalkGoesOn) {
    EditorHarness h(ControlKind::memory);
    h.open("<_p_>ab</_p_>\r\n");
    h.memoryControl()->refuseFormats(true);
    h.prompter().expectMessage(plainMessage("CRTFBuffer::OnRead"), Answer::ok);
    h.select(0, 2);
    h.commands().toggle(SubformatKind::bold);
    // Saving writes from the lists, so the bold run reaches the file although the control refused
    // to display it.
    EXPECT_EQ(h.save(), "<_p_><b>ab</b></_p_>\r\n");
}

} // namespace
} // namespace twk
