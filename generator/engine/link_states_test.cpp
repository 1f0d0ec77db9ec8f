/*
 * Checks how a set of frame assignments becomes frameset states, from the division where a link
 * starts up to the root. The fixture prepares one small site with a frameset nested inside the
 * root frameset, and the tests then look at the state chains of both divisions and at the file the
 * link would open. A change in the nested division has to appear in two places: a nested state
 * showing the new page, and a root state whose frame shows that nested state's file. The last test
 * needs no site and works on a bare assignment list.
 */
#include "generator/engine/frames.h"
#include "generator/engine/link_states.h"
#include "generator/engine/site_test_support.h"

#include <gtest/gtest.h>

namespace twk::engine {
namespace {

// Serials: DEFAULT 0, HEADER 1, BODY 2, MENU 3, CONTENT 4, ITEM 5, PAGE 6; the next record or
// state takes 7.
constexpr std::string_view linkSite = "default=rowframe:header{80}|body{*}|\r\n"
                                      "header=genpage:h\r\n"
                                      "body=colframe:menu{150}|content{*}|\r\n"
                                      "content=genpage:c\r\n"
                                      "menu=vmenu:item|\r\n"
                                      "item=menuitem:page\r\n"
                                      "page=genpage:p\r\n";
// A path holds one part per frame from the root down, each ending in a dot. MENU, serial 3 inside
// BODY, serial 2, therefore has f10002. followed by f10003.
constexpr std::string_view headerPath = "f10001.";
constexpr std::string_view menuPath = "f10002.f10003.";
constexpr std::string_view contentPath = "f10002.f10004.";

class LinkStatesTest : public SiteTest {
  protected:
    // The base states exist once this returns; the first test reads them without calling find.
    LinkStatesTest() { prepare(linkSite); }

    static int count(const ParsedObj& division) {
        int states = 0;
        for (const FramesetState* state = division.framesetStates; state; state = state->next) {
            ++states;
        }
        return states;
    }

    // The name goes into both title and file name: "item" gives the title "Site - item" and, in
    // language 1, the file item_1.htm.
    LinkResult find(std::string_view start, const AssignmentList& list, const std::string& name) {
        return findState(run, object(start), list, nullptr, true, ValueText("Site - " + name),
                         name);
    }

    // The serial fills both trailing numbers of the assignment.
    static FrameAssignment showing(std::string_view path, std::string_view file, int serial) {
        return {std::string(path), std::string(file), serial, serial};
    }
};

TEST_F(LinkStatesTest, BaseStatesShowEveryFramesOwnPage) {
    const FramesetState* root = run.root()->framesetStates;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->fileName, "f10000.htm");
    EXPECT_EQ(root->topLevel, 1);
    EXPECT_EQ(root->title.text(), "no title");
    ASSERT_EQ(root->assignments.size(), 2u);
    EXPECT_EQ(root->assignments[0].framePath, headerPath);
    EXPECT_EQ(root->assignments[0].pageFile, "f10001.htm");
    EXPECT_EQ(root->assignments[1].pageFile, "f10002.htm");
    const FramesetState* body = object("BODY").framesetStates;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->topLevel, 0);
    EXPECT_EQ(body->assignments[0].framePath, menuPath);
    EXPECT_EQ(body->assignments[1].framePath, contentPath);
}

TEST_F(LinkStatesTest, TargetInANestedFrameMakesANestedStateAndARootStateShowingIt) {
    LinkResult result = find("MENU", {showing(contentPath, "f10006.htm", 6)}, "item");
    EXPECT_EQ(result.framePath, "");
    EXPECT_EQ(result.fileName, "item_1.htm");

    ParsedObj& body = object("BODY");
    ASSERT_EQ(count(body), 2);
    // New states stand at the head of the chain, so the first one is the state just made and the
    // base state follows it.
    const FramesetState& nested = *body.framesetStates;
    EXPECT_EQ(nested.id, 7); // a fresh serial
    EXPECT_EQ(nested.fileName, "f10007.htm");
    EXPECT_EQ(nested.topLevel, 0);
    ASSERT_NE(nested.assignmentFor(std::string(contentPath)), nullptr);
    EXPECT_EQ(nested.assignmentFor(std::string(contentPath))->pageFile, "f10006.htm");
    // MENU is not in the list, so its frame keeps its own page.
    EXPECT_EQ(nested.assignmentFor(std::string(menuPath))->pageFile, "f10003.htm");

    ASSERT_EQ(count(*run.root()), 2);
    const FramesetState& top = *run.root()->framesetStates;
    // The nested state took 7 before the root state took 8: the root assignment needs the nested
    // file name.
    EXPECT_EQ(top.id, 8);
    EXPECT_EQ(top.topLevel, 1);
    EXPECT_EQ(top.title.text(), "Site - item");
    EXPECT_EQ(top.fileName, "item_1.htm");
    const FrameAssignment* shown = top.assignmentFor("f10002.");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pageFile, "f10007.htm");
    EXPECT_EQ(shown->stateOrStyle, 7);
    EXPECT_EQ(top.assignmentFor(std::string(headerPath))->pageFile, "f10001.htm");
}

TEST_F(LinkStatesTest, TheSameListTwiceMakesNoSecondState) {
    AssignmentList list{showing(contentPath, "f10006.htm", 6)};
    LinkResult first = find("MENU", list, "item");
    // Only the name differs here. A newly made root state would be called again_1.htm, so equal
    // file names show that states are matched by their assignments.
    LinkResult second = find("MENU", list, "again");
    EXPECT_EQ(second.fileName, first.fileName); // the state found keeps its file
    EXPECT_EQ(second.stateId, first.stateId);
    EXPECT_EQ(count(object("BODY")), 2);
    EXPECT_EQ(count(*run.root()), 2);
}

TEST_F(LinkStatesTest, TargetInARootFrameKeepsTheNestedDivisionAtItsBaseState) {
    // BODY's frames are not in the list, yet the new root state must still say what BODY shows.
    LinkResult result = find("HEADER", {showing(headerPath, "f10006.htm", 6)}, "home");
    EXPECT_EQ(result.fileName, "home_1.htm");
    EXPECT_EQ(count(object("BODY")), 1); // found, not made
    const FramesetState& top = *run.root()->framesetStates;
    EXPECT_EQ(top.assignmentFor(std::string(headerPath))->pageFile, "f10006.htm");
    const FrameAssignment* body = top.assignmentFor("f10002.");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->pageFile, "f10002.htm");
    EXPECT_EQ(body->stateOrStyle, 2); // the base state's id is the division's serial
}

TEST(AssignmentList, AddOrReplaceOverwritesEveryAssignmentOfThePath) {
    AssignmentList list{{"a.", "one.htm"}, {"b.", "two.htm"}, {"a.", "three.htm"}};
    // Both "a." entries, at 0 and 2, are overwritten in place; "c." is new and goes to the end,
    // giving four.
    addOrReplaceAssignment(list, {"a.", "new.htm", 5, 5});
    addOrReplaceAssignment(list, {"c.", "more.htm"});
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].pageFile, "new.htm");
    EXPECT_EQ(list[1].pageFile, "two.htm");
    EXPECT_EQ(list[2].pageFile, "new.htm");
    EXPECT_EQ(list[3].pageFile, "more.htm");
}

} // namespace
} // namespace twk::engine
