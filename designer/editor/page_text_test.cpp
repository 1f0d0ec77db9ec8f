/*
 * Checks both directions of the page text format: reading tagged text into blocks and runs, and
 * writing such a model back as tagged text. The reader tests pin down positions, error stops and
 * how odd tags are treated; the writer tests pin down tag order, clipping to a range and the two
 * write modes. A last test joins the two by reading a page, rebuilding the lists and expecting the
 * same page back. Small helpers build the runs and lists that the expectations compare.
 */
#include "designer/editor/page_text.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

using K = SubformatKind;

const RunList& runsOf(const ParsedPage& page, K kind) {
    return page.runs[kindIndex(kind)];
}

// Joins the block texts the way run positions count them, so a run's start and end index directly
// into the result.
std::string textOf(const ParsedPage& page) {
    std::string text;
    for (const ParsedBlock& b : page.blocks) {
        text += b.text;
    }
    return text;
}

// Builds the run a link tag should yield. The 1 fills the first LinkRecord field, which the reader
// leaves at its default, so the comparisons expect that default to be 1.
Run link(std::int32_t s, std::int32_t e, std::string target, std::int32_t newWindow = 0) {
    return Run{s, e, LinkRecord{1, std::move(target), newWindow}};
}

TEST(PageTextReader, ReadsTheExamplePage) {
    const ParsedPage page = readPageText("<_h1_>News</_h1_>\r\n"
                                         "<_p_>Read our <b>offers</b>.\r\n"
                                         "<_a_ href=\"mailto:office\">Mail us</_a_>.</_p_>\r\n",
                                         ReadMode::page);
    EXPECT_FALSE(page.error);
    ASSERT_EQ(page.blocks.size(), 2u);
    EXPECT_EQ(page.blocks[0].format, BlockFormat::h1);
    EXPECT_EQ(page.blocks[0].text, "News\n");
    EXPECT_EQ(page.blocks[1].format, BlockFormat::paragraph);
    EXPECT_EQ(page.blocks[1].text, "Read our offers.\nMail us.\n");
    // "News\n" takes 0 to 5 and "Read our " nine more, so "offers" covers [14, 20). After "." and
    // the LF the link text begins at 22.
    EXPECT_EQ(runsOf(page, K::bold), (RunList{{14, 20, {}}}));
    EXPECT_EQ(runsOf(page, K::link), (RunList{link(22, 29, "mailto:office")}));
}

TEST(PageTextReader, EmptyPageIsOneParagraphOfTwoLineBreaksInPageMode) {
    const ParsedPage page = readPageText(emptyPageText, ReadMode::page);
    ASSERT_EQ(page.blocks.size(), 1u);
    EXPECT_EQ(page.blocks[0].format, BlockFormat::paragraph);
    // One LF comes from the content and one is added at the block's end in page mode; fragment
    // mode shows just the first.
    EXPECT_EQ(page.blocks[0].text, "\n\n");
    EXPECT_EQ(readPageText(emptyPageText, ReadMode::fragment).blocks[0].text, "\n");
}

TEST(PageTextReader, OnlyOneBlockHoldingOneLineBreakIsAnEmptyPage) {
    EXPECT_EQ(emptyPageOf(BlockFormat::paragraph), emptyPageText);
    EXPECT_EQ(emptyPageFormat(emptyPageText), BlockFormat::paragraph);
    EXPECT_EQ(emptyPageFormat(emptyPageOf(BlockFormat::h2)), BlockFormat::h2);
    // The line end after the closing tag is not part of the content, so its absence makes no
    // difference.
    EXPECT_EQ(emptyPageFormat("<_p_>\r\n</_p_>"), BlockFormat::paragraph);
    // These fail in turn for empty text, two line breaks, two blocks, a bold run over the line
    // break, other text, and an error after a valid first block.
    for (const char* notEmpty :
         {"<_p_></_p_>\r\n", "<_p_>\r\n\r\n</_p_>\r\n", "<_p_>\r\n</_p_>\r\n<_p_>\r\n</_p_>\r\n",
          "<_p_><b>\r\n</b></_p_>\r\n", "<_p_>x</_p_>\r\n", "<_p_>\r\n</_p_>\r\n<_h3_>"}) {
        EXPECT_EQ(emptyPageFormat(notEmpty), std::nullopt) << notEmpty;
    }
}

struct BlockCase {
    const char* name;
    const char* input;
    std::vector<std::string> texts; // fragment mode
    bool error;
};

// GoogleTest finds this overload by argument lookup and shows the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class PageTextBlocks : public ::testing::TestWithParam<BlockCase> {};

// Checks the texts and the error flag together, since blocks read before a malformed one must
// survive. Fragment mode keeps the expected texts free of added line breaks.
TEST_P(PageTextBlocks, ReadsBlocksUpToTheFirstError) {
    const BlockCase& c = GetParam();
    const ParsedPage page = readPageText(c.input, ReadMode::fragment);
    std::vector<std::string> texts;
    for (const ParsedBlock& b : page.blocks) {
        texts.push_back(b.text);
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(page.error, c.error);
}

// The cases cover the edges of a block: an empty one, unknown names, stray characters in between,
// missing or odd closing tags, and line ends. In PreEndsParagraph "</_pre>" closes the "p" block;
// PreLeavesTextOutside then fails because "cd" follows where a block should open.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageTextBlocks,
    ::testing::Values(
        BlockCase{"EmptyContent", "<_p_></_p_>\r\n", {""}, false},
        BlockCase{"CapitalTag", "<_P_>x</_P_>\r\n", {}, true},
        BlockCase{"UnknownKind", "<_p_>a</_p_>\r\n<_h3_>b</_h3_>\r\n", {"a"}, true},
        BlockCase{"BlankBetweenBlocks", "<_p_>a</_p_>\r\n <_p_>b</_p_>\r\n", {"a"}, true},
        BlockCase{"EndsAfterOpeningTag", "<_p_>", {}, true},
        BlockCase{"NoClosingTag", "<_h2_>abc</_p_>", {}, true},
        BlockCase{"ThirdBlockMalformed",
                  "<_h1_>a</_h1_>\r\n<_p_>b</_p_>\r\n<_il_x</_il_>\r\n<_p_>c</_p_>\r\n",
                  {"a", "b"},
                  true},
        BlockCase{"PreEndsParagraph", "<_p_>ab</_pre><_p_>cd</_p_>\r\n", {"ab", "cd"}, false},
        BlockCase{"PreLeavesTextOutside", "<_p_>ab</_pre>cd</_p_>\r\n", {"ab"}, true},
        BlockCase{"NoFinalLineEnd", "<_p_>a</_p_>\r\n<_il_>b</_il_>", {"a", "b"}, false},
        BlockCase{"BareLfAndCr", "<_p_>a\rb\nc</_p_>\n\r\n<_p_>d</_p_>", {"ab\nc", "d"}, false},
        BlockCase{"GalleryLines", "<_il_>x</_il_>\r\n<_il_>y</_il_>\r\n", {"x", "y"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The border attribute leaves no trace in the model, so both inputs must give the same text and
// the same run, 15 characters long from position 1.
TEST(PageTextReader, ImageWithoutBorderReadsLikeTheWrittenForm) {
    for (const char* input : {"<_p_>a<_img_ src=\"pic.gif\" border=0>b</_p_>",
                              "<_p_>a<_img_ src=\"pic.gif\">b</_p_>"}) {
        const ParsedPage page = readPageText(input, ReadMode::fragment);
        EXPECT_EQ(textOf(page), "a[image:pic.gif]b") << input;
        EXPECT_EQ(runsOf(page, K::image), (RunList{{1, 16, std::string("pic.gif")}})) << input;
    }
}

// Only "_blank" sets the window flag; "_top" and an unknown target both leave it at 0. The three
// links touch, yet they stay separate runs because each one is closed before the next opens.
TEST(PageTextReader, LinkWindowComesFromTheTargetAttribute) {
    const ParsedPage page = readPageText("<_p_><_a_ href=\"a.htm\" target=\"_blank\">x</_a_>"
                                         "<_a_ href=\"b.htm\" target=\"_top\">y</_a_>"
                                         "<_a_ href=\"c.htm\" target=\"other\">z</_a_></_p_>",
                                         ReadMode::fragment);
    EXPECT_EQ(runsOf(page, K::link),
              (RunList{link(0, 1, "a.htm", 1), link(1, 2, "b.htm"), link(2, 3, "c.htm")}));
}

TEST(PageTextReader, SecondLinkTagWhileOpenKeepsStartAndRereadsTarget) {
    const ParsedPage page =
        readPageText("<_p_><_a_ href=\"a\">ab<_a_ href=\"b\" target=\"_blank\">cd</_a_></_p_>",
                     ReadMode::fragment);
    // The run starts at the first tag and covers "abcd", but carries the target and window of the
    // second.
    EXPECT_EQ(runsOf(page, K::link), (RunList{link(0, 4, "b", 1)}));
}

TEST(PageTextReader, RunsSpanBlocksAndUnclosedOrUnopenedTagsAddNothing) {
    const ParsedPage page =
        readPageText("<_p_><b>ab<b>c</_p_>\r\n<_h1_>d</b></i>e<u>f</_h1_>\r\n", ReadMode::page);
    EXPECT_EQ(textOf(page), "abc\ndef\n");
    // The second "<b>" does not restart the run. "abc" takes 0 to 3, the added LF is 3 and "d" is
    // 4, so the run closes at 5, inside the second block.
    EXPECT_EQ(runsOf(page, K::bold), (RunList{{0, 5, {}}}));
    EXPECT_TRUE(runsOf(page, K::italic).empty());
    EXPECT_TRUE(runsOf(page, K::underline).empty());
}

TEST(PageTextReader, EmptyRunsAreDropped) {
    const ParsedPage page =
        readPageText("<_p_>a<b></b><_a_ href=\"x\"></_a_>b</_p_>", ReadMode::fragment);
    EXPECT_TRUE(runsOf(page, K::bold).empty());
    EXPECT_TRUE(runsOf(page, K::link).empty());
}

// The literal "<b>x</b>" counts as eight characters, which puts the link at [8, 9) and the
// nine-character placeholder at [9, 18).
TEST(PageTextReader, StyleTagsInInlineHtmlStayLiteralButLinksAndImagesAreRead) {
    const ParsedPage page = readPageText(
        "<_il_><b>x</b><_a_ href=\"y\">z</_a_><_img_ src=\"i\"></_il_>", ReadMode::fragment);
    EXPECT_EQ(textOf(page), "<b>x</b>z[image:i]");
    EXPECT_TRUE(runsOf(page, K::bold).empty());
    EXPECT_EQ(runsOf(page, K::link), (RunList{link(8, 9, "y")}));
    EXPECT_EQ(runsOf(page, K::image), (RunList{{9, 18, std::string("i")}}));
}

// Quotes, "&" and a lone "<" pass through unchanged, while a typed "<b>" acts as a tag: the reader
// has no way to escape one.
TEST(PageTextReader, TypedMarkupIsMarkup) {
    const ParsedPage page = readPageText("<_p_>a <b>b</b> & \"c\" < d</_p_>", ReadMode::fragment);
    EXPECT_EQ(textOf(page), "a b & \"c\" < d");
    EXPECT_EQ(runsOf(page, K::bold), (RunList{{2, 3, {}}}));
}

// Lists over a shown text whose paragraph marks are CR; the end-of-text mark follows it.
FormatLists lists(std::vector<Block> blocks, RunLists runs = {}) {
    return FormatLists(std::move(blocks), std::move(runs));
}

// Takes the lists by value and returns them with one kind replaced, so calls can be nested to fill
// several kinds.
RunLists runs(K kind, RunList list, RunLists all = {}) {
    all[kindIndex(kind)] = std::move(list);
    return all;
}

TEST(PageTextWriter, WritesTheExamplePageInFileMode) {
    const std::string text = "News\rRead our offers.\rMail us.\r";
    RunLists r = runs(K::bold, {{14, 20, {}}});
    r[kindIndex(K::link)] = {link(22, 29, "mailto:office")};
    // The text has 31 characters; the last block ends at 32 because it also holds the end-of-text
    // mark, which has no character in the text.
    const FormatLists model = lists({{0, 5, BlockFormat::h1}, {5, 32, BlockFormat::paragraph}}, r);
    EXPECT_EQ(writePageText(model, text, 0, 32, WriteMode::file),
              "<_h1_>News</_h1_>\r\n"
              "<_p_>Read our <b>offers</b>.\r\n"
              "<_a_ href=\"mailto:office\">Mail us</_a_>.</_p_>\r\n");
}

// Bold over [1, 5) crosses the block border at 3, so it is closed before the first closing tag and
// opened again in the next block. In file mode the CR at 2 is dropped; in fragment mode it is
// written as CR LF inside the bold tags.
TEST(PageTextWriter, RunAcrossBlocksIsClosedAndReopened) {
    const std::string text = "ab\rcd\r";
    const FormatLists model = lists({{0, 3, BlockFormat::paragraph}, {3, 7, BlockFormat::h1}},
                                    runs(K::bold, {{1, 5, {}}}));
    EXPECT_EQ(writePageText(model, text, 0, 7, WriteMode::file),
              "<_p_>a<b>b</b></_p_>\r\n<_h1_><b>cd</b></_h1_>\r\n");
    EXPECT_EQ(writePageText(model, text, 0, 7, WriteMode::fragment),
              "<_p_>a<b>b\r\n</b></_p_>\r\n<_h1_><b>cd</b>\r\n</_h1_>\r\n");
}

// The run [0, 6) reaches beyond both ends of [2, 4), so the writer must supply both tags itself.
// The text passed in holds just the range, not the whole page. An empty range gives no block tags
// at all.
TEST(PageTextWriter, RunCutByTheRangeIsClosedAtTheRangeEnd) {
    const FormatLists model =
        lists({{0, 7, BlockFormat::paragraph}}, runs(K::italic, {{0, 6, {}}}));
    EXPECT_EQ(writePageText(model, "cd", 2, 4, WriteMode::fragment), "<_p_><i>cd</i></_p_>\r\n");
    EXPECT_EQ(writePageText(model, "", 3, 3, WriteMode::fragment), "");
}

// A mail target, in any letter case, gets no target attribute even with the window flag set;
// otherwise the flag chooses between "_blank" and "_top".
TEST(PageTextWriter, LinkTailsByTargetAndWindow) {
    struct Case {
        LinkRecord link;
        const char* tag;
    };
    const Case cases[] = {
        {{1, "MAILTO:someone", 1}, "<_a_ href=\"MAILTO:someone\">"},
        {{1, "mailto:a@b", 0}, "<_a_ href=\"mailto:a@b\">"},
        {{1, "m1_1.htm", 0}, "<_a_ href=\"m1_1.htm\" target=\"_top\">"},
        {{1, "http://x.org/", 1}, "<_a_ href=\"http://x.org/\" target=\"_blank\">"},
    };
    for (const Case& c : cases) {
        const FormatLists model =
            lists({{0, 2, BlockFormat::paragraph}}, runs(K::link, {{0, 1, c.link}}));
        EXPECT_EQ(writePageText(model, "x", 0, 2, WriteMode::file),
                  std::string("<_p_>") + c.tag + "x</_a_></_p_>\r\n");
    }
}

// All runs but the image start at 0 and end at 11, so only the writer's fixed orders decide the
// nesting: the link is outermost and bold innermost. The image tag stands in for the nine
// placeholder characters from 1 to 10.
TEST(PageTextWriter, NestsLinkUnderlineItalicBoldAndImage) {
    const std::string text = "a[image:p]b";
    RunLists r;
    r[kindIndex(K::link)] = {link(0, 11, "f10000.htm")};
    r[kindIndex(K::underline)] = {{0, 11, {}}};
    r[kindIndex(K::italic)] = {{0, 11, {}}};
    r[kindIndex(K::bold)] = {{0, 11, {}}};
    r[kindIndex(K::image)] = {{1, 10, std::string("p")}};
    const FormatLists model = lists({{0, 12, BlockFormat::paragraph}}, r);
    EXPECT_EQ(writePageText(model, text, 0, 12, WriteMode::file),
              "<_p_><_a_ href=\"f10000.htm\" target=\"_top\"><u><i><b>a"
              "<_img_ src=\"p\" border=0>b</b></i></u></_a_></_p_>\r\n");
}

// The bold run over the whole text must leave no tags, as the "<b>" seen in the output comes from
// the text itself.
TEST(PageTextWriter, InlineHtmlGetsNoStyleTagsButLinksAndImages) {
    const std::string text = "<b>x</b>z[image:i]";
    RunLists r = runs(K::bold, {{0, 18, {}}});
    r[kindIndex(K::link)] = {link(8, 9, "y")};
    r[kindIndex(K::image)] = {{9, 18, std::string("i")}};
    const FormatLists model = lists({{0, 19, BlockFormat::inlineHtml}}, r);
    EXPECT_EQ(writePageText(model, text, 0, 19, WriteMode::file),
              "<_il_><b>x</b><_a_ href=\"y\" target=\"_top\">z</_a_>"
              "<_img_ src=\"i\" border=0></_il_>\r\n");
}

// The input is already in the form the writer produces, with border=0 and an explicit link target;
// a page without them would read fine but come back different.
TEST(PageTextWriter, ReadingWhatWasWrittenGivesTheSameModel) {
    const std::string page = "<_h2_>T<i>it</i>le</_h2_>\r\n"
                             "<_p_><_a_ href=\"../userfiles/a b.pdf\" target=\"_blank\">"
                             "<b>get</b> it</_a_>\r\n<u>now</u></_p_>\r\n"
                             "<_il_><table>\r\n<_img_ src=\"x.jpg\" border=0></_il_>\r\n";
    const ParsedPage parsed = readPageText(page, ReadMode::page);
    std::string text;
    std::vector<Block> blocks;
    for (const ParsedBlock& b : parsed.blocks) {
        const auto start = static_cast<std::int32_t>(text.size());
        for (char c : b.text) {
            // The reader separates lines by LF while the writer expects CR. The swap is one
            // character for one, so the run positions stay right.
            text += c == '\n' ? '\r' : c;
        }
        blocks.push_back({start, static_cast<std::int32_t>(text.size()), b.format});
    }
    // The last block also owns the end-of-text mark, so its end and the range end lie one past the
    // text.
    blocks.back().end += 1;
    const auto end = static_cast<std::int32_t>(text.size()) + 1;
    EXPECT_EQ(writePageText(lists(blocks, parsed.runs), text, 0, end, WriteMode::file), page);
}

} // namespace
} // namespace twk
