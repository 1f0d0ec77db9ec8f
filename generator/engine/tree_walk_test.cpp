/*
 * Parses one small forest of menus and records the order in which the two walks visit it. The
 * depth-first walk is checked with its depths and with an early stop, the pass-order walk by
 * names.
 */
#include "generator/engine/reader_test_support.h"
#include "generator/engine/tree_walk.h"

#include <gtest/gtest.h>

namespace twk::engine {
namespace {

using ::testing::ElementsAre;

using TreeWalkTest = ReaderTest;

// Siblings A, B, C with children a1 a2, b1, c1 (c1 with child c11).
constexpr std::string_view threeSiblings = "a=vmenu:a1|a2|\r\nb=vmenu:b1|\r\nc=vmenu:c1|\r\n"
                                           "c1=submenu:c11|\r\n";

TEST_F(TreeWalkTest, DepthFirstVisitsChildrenBeforeTheNextSibling) {
    parse(threeSiblings);
    std::vector<std::string> visited;
    walkDepthFirst(run.root(), [&](ParsedObj& record, int depth) {
        visited.push_back(record.name + ":" + std::to_string(depth));
        return true;
    });
    EXPECT_THAT(visited, ElementsAre("A:0", "A1:1", "A2:1", "B:0", "B1:1", "C:0", "C1:1", "C11:2"));
}

TEST_F(TreeWalkTest, DepthFirstStopsWhenAsked) {
    parse(threeSiblings);
    int visits = 0;
    walkDepthFirst(run.root(), [&](ParsedObj& record, int) {
        ++visits;
        return record.name != "B";
    });
    // A, A1, A2 and B: the record that ends the walk is itself counted.
    EXPECT_EQ(visits, 4);
}

TEST_F(TreeWalkTest, PassOrderHandlesTheChainThenTheSubtreesFromTheLast) {
    parse(threeSiblings);
    std::vector<std::string> visited;
    walkInPassOrder(run.root(), [&](ParsedObj& record) { visited.push_back(record.name); });
    // The last record handled gives its children first, so C's subtree down to C11 comes before
    // B1, and A1 and A2 end the list.
    EXPECT_THAT(visited, ElementsAre("A", "B", "C", "C1", "C11", "B1", "A1", "A2"));
}

} // namespace
} // namespace twk::engine
