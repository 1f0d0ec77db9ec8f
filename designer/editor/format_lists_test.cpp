/*
 * Checks the half-open interval arithmetic of FormatLists: the tests build a small page from
 * literal blocks and runs, query or edit it, and compare the result with positions worked out by
 * hand. withRuns assembles the start state without checking it, so the literals must already be in
 * order and free of overlaps. Lists are compared whole through the defaulted equality of Run and
 * Block, so a surplus run or changed run data fails as surely as a wrong boundary.
 */
#include "designer/editor/format_lists.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

using K = SubformatKind;
constexpr BlockFormat P = BlockFormat::paragraph;
constexpr BlockFormat H1 = BlockFormat::h1;

// The empty data is the monostate alternative, so a plain run never equals a link run, even at the
// same positions.
Run plain(std::int32_t s, std::int32_t e) {
    return Run{s, e, {}};
}
// Every link made here carries the same default record, so links that stay apart in a result do so
// despite equal targets.
Run link(std::int32_t s, std::int32_t e) {
    return Run{s, e, LinkRecord{}};
}

// Kinds that are not named keep an empty list. Naming a kind twice does not merge its runs: the
// later list replaces the earlier one.
FormatLists withRuns(std::vector<Block> blocks, std::initializer_list<std::pair<K, RunList>> runs) {
    RunLists all;
    for (const auto& [kind, list] : runs) {
        all[kindIndex(kind)] = list;
    }
    return FormatLists(std::move(blocks), std::move(all));
}

TEST(FormatListsQueries, FindBlocksAndRunsByPosition) {
    const FormatLists lists =
        withRuns({{0, 4, H1}, {4, 9, P}}, {{K::link, {link(5, 7)}}, {K::bold, {plain(1, 2)}}});
    EXPECT_EQ(lists.blockContaining(3), 0u);
    EXPECT_EQ(lists.blockContaining(4), 1u);
    // Position 4 is the end of block 0 and the start of block 1: blockReaching accepts an end
    // equal to p, blockContaining needs one above it.
    EXPECT_EQ(lists.blockReaching(4), 0u);
    EXPECT_EQ(lists.blockContaining(9), FormatLists::none);
    EXPECT_EQ(lists.runStrictlyContaining(K::link, 5), nullptr);
    EXPECT_NE(lists.runStrictlyContaining(K::link, 6), nullptr);
    EXPECT_NE(lists.runTouching(K::link, 7), nullptr);
    EXPECT_EQ(lists.runTouching(K::link, 8), nullptr);
    EXPECT_NE(lists.runContaining(K::link, 5, 7), nullptr);
    EXPECT_EQ(lists.runStrictlyContaining(K::link, 5, 7), nullptr);
    // An empty stretch counts as strictly inside when 5 < 6 and 6 < 7 both hold.
    EXPECT_NE(lists.runStrictlyContaining(K::link, 6, 6), nullptr);
    EXPECT_EQ(lists.subformatMask(1), 1u << kindIndex(K::bold));
    EXPECT_EQ(lists.subformatMask(6), 1u << kindIndex(K::link));
    EXPECT_EQ(lists.subformatMask(7), 0u);
}

TEST(FormatListsDelete, TouchingBoldRunsJoinButTouchingLinksStayApart) {
    FormatLists lists = withRuns(
        {{0, 11, P}}, {{K::bold, {plain(1, 3), plain(5, 7)}}, {K::link, {link(1, 3), link(5, 7)}}});
    // Removing two characters moves [5, 7) to [3, 5), where it touches [1, 3). Only the style runs
    // merge there.
    lists.deleteRange(3, 5);
    EXPECT_EQ(lists.runs(K::bold), (RunList{plain(1, 5)}));
    EXPECT_EQ(lists.runs(K::link), (RunList{link(1, 3), link(3, 5)}));
    EXPECT_EQ(lists.blocks(), (std::vector<Block>{{0, 9, P}}));
}

TEST(FormatListsDelete, RunsInsideGoAndOthersAreCutOrMoved) {
    FormatLists lists =
        withRuns({{0, 21, P}}, {{K::italic, {plain(0, 4), plain(5, 7), plain(8, 12)}},
                                {K::underline, {plain(2, 14)}}});
    // Seven characters go. Italic [5, 7) lies inside and vanishes, and the underline run spans the
    // whole deletion, so only its end moves, from 14 to 7.
    lists.deleteRange(3, 10);
    // [0, 4) is cut to [0, 3), [8, 12) starts at 10; the two then touch and are joined.
    EXPECT_EQ(lists.runs(K::italic), (RunList{plain(0, 5)}));
    EXPECT_EQ(lists.runs(K::underline), (RunList{plain(2, 7)}));
}

TEST(FormatListsDelete, AcrossTwoFormatsLeavesBothBlocks) {
    // "abcd\r" as H1, "efgh" and the end-of-text mark as P; delete "cd\ref".
    FormatLists lists = withRuns({{0, 5, H1}, {5, 10, P}}, {});
    // H1 keeps "ab" and P keeps "gh" with the end-of-text mark, moved from [7, 10) to [2, 5). The
    // formats differ, so the blocks stay separate although the paragraph mark between them is
    // gone, and the returned indexes name the two that meet at the seam.
    const DeletedBlocks deleted = lists.deleteRange(2, 7);
    EXPECT_EQ(lists.blocks(), (std::vector<Block>{{0, 2, H1}, {2, 5, P}}));
    EXPECT_EQ(deleted.first, 0u);
    EXPECT_EQ(deleted.last, 1u);
}

TEST(FormatListsDelete, FirstBlockWhollyInsideGoes) {
    FormatLists lists = withRuns({{0, 3, H1}, {3, 5, BlockFormat::h2}, {5, 9, P}}, {});
    // H1 and h2 lie wholly inside [0, 6) and go; P loses one character and becomes [0, 3). One
    // surviving block is touched, so both indexes are the same.
    const DeletedBlocks deleted = lists.deleteRange(0, 6);
    EXPECT_EQ(lists.blocks(), (std::vector<Block>{{0, 3, P}}));
    EXPECT_EQ(deleted.first, deleted.last);
}

// One run of one kind before and after the insertion. linksTake matters only for the link cases.
struct StretchCase {
    const char* name;
    bool atParagraphStart;
    bool linksTake;
    K kind;
    Run before;
    Run after; // after inserting 2 characters at 5
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StretchCase; otherwise failures would show the parameter as raw bytes.
void PrintTo(const StretchCase& c, std::ostream* os) {
    *os << c.name;
}

class FormatListsInsertStretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(FormatListsInsertStretch, RunsTakeTheInsertedCharactersByTheRules) {
    const StretchCase& c = GetParam();
    FormatLists lists = withRuns({{0, 20, P}}, {{c.kind, {c.before}}});
    lists.insertStretch(5, 2, insertionRules(c.atParagraphStart, c.linksTake));
    EXPECT_EQ(lists.runs(c.kind), (RunList{c.after}));
    EXPECT_EQ(lists.blocks(), (std::vector<Block>{{0, 22, P}}));
}

// A run ending at 5 either grows to 7 or stays; one starting at 5 either keeps its start and
// grows, [5, 8) to [5, 10), or moves whole to [7, 10). BoldSpanning grows whatever the rules say,
// because 5 is strictly inside it. The names become part of the test names, so they must be unique
// and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Rules, FormatListsInsertStretch,
    ::testing::Values(
        StretchCase{"BoldEndingInside", false, true, K::bold, plain(2, 5), plain(2, 7)},
        StretchCase{"BoldStartingInside", false, true, K::bold, plain(5, 8), plain(7, 10)},
        StretchCase{"BoldEndingAtParagraphStart", true, true, K::bold, plain(2, 5), plain(2, 5)},
        StretchCase{"BoldStartingAtParagraphStart", true, true, K::bold, plain(5, 8), plain(5, 10)},
        StretchCase{"BoldSpanning", false, true, K::bold, plain(2, 8), plain(2, 10)},
        StretchCase{"LinkEndingInside", false, true, K::link, link(2, 5), link(2, 7)},
        StretchCase{"LinkEndingNotTaking", false, false, K::link, link(2, 5), link(2, 5)},
        StretchCase{"LinkStartingAtParagraphStart", true, true, K::link, link(5, 8), link(5, 10)},
        StretchCase{"LinkStartingNotTaking", true, false, K::link, link(5, 8), link(7, 10)},
        StretchCase{"ImageEnding", false, true, K::image, plain(2, 5), plain(2, 5)},
        StretchCase{"ImageStarting", true, true, K::image, plain(5, 8), plain(7, 10)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatListsSplice, InsertedTextSplitsOldRunsAndJoinsTouchingStyles) {
    FormatLists lists = withRuns({{0, 7, P}}, {{K::bold, {plain(0, 6)}}, {K::link, {link(0, 6)}}});
    // Bold is cut at 3 and its second half moves by 2 to [5, 8), because the inserted text is not
    // bold. The link is expected to keep only the part before the insertion.
    lists.splice(3, 2, withRuns({{3, 5, H1}}, {{K::italic, {plain(3, 5)}}}), false);
    EXPECT_EQ(lists.blocks(), (std::vector<Block>{{0, 3, P}, {3, 5, H1}, {5, 9, P}}));
    EXPECT_EQ(lists.runs(K::bold), (RunList{plain(0, 3), plain(5, 8)}));
    EXPECT_EQ(lists.runs(K::link), (RunList{link(0, 3)}));
    EXPECT_EQ(lists.runs(K::italic), (RunList{plain(3, 5)}));

    FormatLists joined = withRuns({{0, 7, P}}, {{K::bold, {plain(0, 6)}}});
    // Here the inserted text has the surrounding format and style, so both seams close: three bold
    // pieces become [0, 8) and three P pieces one block.
    joined.splice(3, 2, withRuns({{3, 5, P}}, {{K::bold, {plain(3, 5)}}}), false);
    EXPECT_EQ(joined.blocks(), (std::vector<Block>{{0, 9, P}}));
    EXPECT_EQ(joined.runs(K::bold), (RunList{plain(0, 8)}));
}

TEST(FormatListsSplice, MarkBeforeBelongsToTheBlockBefore) {
    FormatLists lists = withRuns({{0, 7, P}}, {});
    // The length 3 counts the mark at 3 as well as the inserted block [4, 6). The mark extends the
    // old block to 4, and the old rest [3, 7) moves to [6, 10).
    lists.splice(3, 3, withRuns({{4, 6, H1}}, {}), true);
    EXPECT_EQ(lists.blocks(), (std::vector<Block>{{0, 4, P}, {4, 6, H1}, {6, 10, P}}));
}

TEST(FormatListsToggle, RemovesCoveredStretchOrJoinsEveryTouchingRun) {
    FormatLists lists = withRuns({{0, 30, P}}, {{K::bold, {plain(2, 10)}}});
    lists.toggle(K::bold, 4, 6);
    EXPECT_EQ(lists.runs(K::bold), (RunList{plain(2, 4), plain(6, 10)}));
    lists.toggle(K::bold, 2, 4);
    EXPECT_EQ(lists.runs(K::bold), (RunList{plain(6, 10)}));
    // This stretch starts beyond the end of [6, 10), so it becomes a run of its own. The next
    // toggle overlaps the first run and touches the second at 12, which joins all of them into [3,
    // 14).
    lists.toggle(K::bold, 12, 14);
    lists.toggle(K::bold, 3, 12);
    EXPECT_EQ(lists.runs(K::bold), (RunList{plain(3, 14)}));
    lists.toggle(K::bold, 3, 14);
    EXPECT_TRUE(lists.runs(K::bold).empty());
}

TEST(FormatListsBlocks, RangeFormatAndNormalizeKeepWholeDistinctBlocks) {
    FormatLists lists = withRuns({{0, 11, P}}, {});
    lists.setRangeFormat(3, 6, H1);
    EXPECT_EQ(lists.blocks(), (std::vector<Block>{{0, 3, P}, {3, 6, H1}, {6, 11, P}}));
    lists.setRangeFormat(6, 10, H1);
    // Only the end-of-text mark at 10 is left as P, in [10, 11). It is absorbed by the H1 text
    // before it, leaving one H1 block up to 11.
    lists.normalizeBlocks(10);
    EXPECT_EQ(lists.blocks(), (std::vector<Block>{{0, 3, P}, {3, 11, H1}}));
}

TEST(FormatListsBlocks, ExtendBlockSwallowsAndCutsFollowingBlocks) {
    FormatLists lists = withRuns({{0, 2, H1}, {2, 4, P}, {4, 6, BlockFormat::h2}, {6, 9, P}}, {});
    // Block [2, 4) is swallowed, and [4, 6) loses its first character to the grown block.
    lists.extendBlock(0, 5);
    EXPECT_EQ(lists.blocks(), (std::vector<Block>{{0, 5, H1}, {5, 6, BlockFormat::h2}, {6, 9, P}}));
}

TEST(FormatListsResize, BoundariesInsideMoveToTheNewEnd) {
    FormatLists lists = withRuns({{0, 20, P}}, {{K::image, {twk::Run{2, 10, std::string("a")}}},
                                                {K::bold, {plain(2, 10)}},
                                                {K::italic, {plain(5, 12)}}});
    // The stretch shrinks by 4. Italic starts inside it, so 5 moves to the new end 6, while its
    // end 12 lies beyond and becomes 8.
    lists.resizeStretch(2, 10, 4);
    EXPECT_EQ(lists.runs(K::image), (RunList{twk::Run{2, 6, std::string("a")}}));
    EXPECT_EQ(lists.runs(K::bold), (RunList{plain(2, 6)}));
    EXPECT_EQ(lists.runs(K::italic), (RunList{plain(6, 8)}));
    EXPECT_EQ(lists.blocks(), (std::vector<Block>{{0, 16, P}}));
}

} // namespace
} // namespace twk
