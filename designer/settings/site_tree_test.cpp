/*
 * Checks how a site's menu tree, kept as flat store entries whose ids encode their position, is
 * read, extended, renamed, moved and deleted. The fixture wires one SiteTree to a temporary
 * folder, a config store and scripted dialogs. A typical test builds nodes, queues the dialogs it
 * expects with their answers, calls an operation and then compares the stored tree and its page
 * files with the expected result. Since ids are positions, a structural change renumbers nodes;
 * build() therefore gives each node its first id as name and page text, which shows afterwards
 * where it came from.
 */
#include "designer/settings/site_tree.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/shell/prompter_test_support.h"
#include "designer/shell/text_entry_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace twk {
namespace {

namespace fs = std::filesystem;

// Each layer adds one digit to the id, and only the separator differs: "m" before the digits of
// the first two layers below the root, "s" before the third, nothing before the fourth. So
// "m3m1s25" reads as main item 3, its child 1, that one's child 2, and that one's child 5, which
// is depth 5 with the root counted as 1.
TEST(NodeId, FollowsThePositionRules) {
    EXPECT_EQ(childId("root", 3), "m3");
    EXPECT_EQ(childId("m3", 1), "m3m1");
    EXPECT_EQ(childId("m3m1", 2), "m3m1s2");
    EXPECT_EQ(childId("m3m1s2", 5), "m3m1s25");
    EXPECT_EQ(childId("x3", 1), "x3m1");
    const std::pair<const char*, int> depths[] = {
        {"root", 1}, {"m3", 2}, {"m3m1", 3}, {"m3m1s2", 4}, {"m3m1s25", 5}};
    for (const auto& [id, depth] : depths) {
        EXPECT_EQ(depthOf(id), depth) << id;
    }
    EXPECT_EQ(parentIdOf("m3"), "root");
    EXPECT_EQ(parentIdOf("m3m1s25"), "m3m1s2");
    EXPECT_EQ(parentIdOf("root"), "");
    EXPECT_EQ(positionOf("m3m1s25"), 5);
    // The root has a fixed page name; the other node shown gets its id followed by "_1.htm", the
    // form that links in page texts use as well.
    EXPECT_EQ(pageNameOf("root"), "f10000.htm");
    EXPECT_EQ(pageNameOf("m3m1"), "m3m1_1.htm");
}

// Records that every page file was saved before a structural change.
class CountingSaver : public PageSaver {
  public:
    void savePageIfModified() override { ++calls; }
    int calls = 0;
};

// Records the galleries whose files the tree asked to remove.
class RecordingGalleryRemover : public GalleryFilesRemover {
  public:
    void removeFilesOf(const std::string& siteFolder, const std::string& gallery) override {
        // Joining both arguments with "|" lets one string comparison check the folder and the
        // gallery together.
        removed.push_back(siteFolder + "|" + gallery);
    }
    std::vector<std::string> removed;
};

MessageRequest warning(std::string text) {
    return {std::move(text), "TWK", MessageIcon::exclamation, MessageButtons::ok};
}
// The icon can be chosen because the second delete question, the one about child items, shows an
// exclamation mark instead of a question mark.
MessageRequest question(std::string text, MessageIcon icon = MessageIcon::question) {
    return {std::move(text), "TWK", icon, MessageButtons::yesNo};
}
// The last field is the text the dialog is opened with: the present name for a rename, "new item"
// when a node is being added.
TextEntryRequest renameDialog(std::string current) {
    return {"TWK - Rename menu item", "Name of Item:", std::move(current)};
}

class SiteTreeTest : public ::testing::Test {
  protected:
    // The folder has to exist before pageFiles() runs, since iterating over a missing directory
    // throws.
    SiteTreeTest() { fs::create_directories(dir.path() / "twp"); }

    // Creates the nodes, each named after its own id with a page text that says so.
    void build(std::initializer_list<const char*> ids) {
        // Without a root entry, reading the tree would write the default root name into the store.
        store.Set("item", "root", "Home");
        // Sibling ids must run on from 1 without a gap. With "m1" and "m3" but no "m2", reading
        // would stop after "m1" and shape() would not show "m3".
        for (const char* id : ids) {
            store.Set("item", id, id);
            store.Set("page", id, "1;0");
            writePage(id, std::string("page ") + id);
        }
    }
    void writePage(const std::string& id, const std::string& text) {
        // A failed ASSERT leaves only this helper; the calling test records the failure and goes
        // on.
        ASSERT_TRUE(writeFileAtomically(dir.file("twp/" + id + ".twp"), text));
    }
    std::string page(const std::string& id) const {
        Result<std::string> text = readPlainFile(dir.file("twp/" + id + ".twp"));
        // A page that cannot be read becomes a visible marker, so a node without a file can be
        // stated in an expected shape like any other.
        return text ? text.value() : "<none>";
    }

    // Each node of the tree as id -> the name it was built with, with its page text.
    std::map<std::string, std::string> shape() {
        // The tree is read afresh from the store, so a comparison checks what was stored and not
        // what a SiteTree object may remember. The root is left out, so the size of the map counts
        // only the nodes below it.
        std::map<std::string, std::string> nodes;
        // This is a stack of nodes still to visit. The visiting order does not matter, as the map
        // sorts by id. The pointers lead into the children vectors owned by root, which therefore
        // has to stay alive and unchanged until the loop ends.
        std::vector<const SiteNode*> open;
        SiteNode root = readSiteTree(store);
        for (const SiteNode& child : root.children) {
            open.push_back(&child);
        }
        while (!open.empty()) {
            const SiteNode* node = open.back();
            open.pop_back();
            nodes[node->id] = node->name + ": " + page(node->id);
            for (const SiteNode& child : node->children) {
                open.push_back(&child);
            }
        }
        return nodes;
    }
    // The page files in twp, sorted.
    std::vector<std::string> pageFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path() / "twp")) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives its entries in no defined order.
        std::sort(names.begin(), names.end());
        return names;
    }

    TestDir dir;
    CCfgContainter store{"unused.cfg"};
    ScriptedPrompter prompter;
    ScriptedTextEntry names;
    CountingSaver saver;
    RecordingGalleryRemover galleries;
    // Declared last because it is built from the members above: they are constructed before it and
    // destroyed after it.
    SiteTree tree{store, prompter, names, galleries, dir.path().string(), &saver};
};

TEST_F(SiteTreeTest, ReadingStopsAtAGapAndCreatesTheRoot) {
    store.Set("item", "m1", "one");
    // With no "m2" in the store this entry is out of reach, so the root ends up with one child.
    store.Set("item", "m3", "three");
    store.Set("item", "m1m1", "child");
    SiteNode root = readSiteTree(store);
    EXPECT_EQ(root.name, "Welcome to your site");
    // Reading is not free of side effects: the missing root entry is now in the store, not just in
    // the returned node.
    EXPECT_EQ(*store.Get("item", "root"), "Welcome to your site");
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].id, "m1");
    ASSERT_EQ(root.children[0].children.size(), 1u);
    EXPECT_EQ(root.children[0].children[0].name, "child");
}

TEST_F(SiteTreeTest, AddChildAppendsAndRefusesATenth) {
    build({"m1", "m2"});
    names.expect(renameDialog("new item"), "About us");
    EXPECT_EQ(tree.addChild("m1"), "m1m1");
    EXPECT_EQ(*store.Get("item", "m1m1"), "About us");
    // A new node gets a page entry at once, with the same value that build() uses.
    EXPECT_EQ(*store.Get("page", "m1m1"), "1;0");

    // "m1m1" was added above, so "m1m2" to "m1m9" bring the layer to its limit of nine. One digit
    // per layer leaves no id for a tenth.
    for (int i = 2; i <= 9; ++i) {
        store.Set("item", childId("m1", i), "x");
    }
    prompter.expectMessage(
        warning("Can not insert more than 9 items.\n\nDelete or move another item first."),
        Answer::ok);
    EXPECT_EQ(tree.addChild("m1"), std::nullopt);

    prompter.expectMessage(
        warning("Can not insert more than 9 items.\n\nDelete or move another item first."),
        Answer::ok);
    // The new node would be a child of "m1" just like "m1m5", so the full layer refuses a sibling
    // with the same message as a child.
    EXPECT_EQ(tree.addSibling("m1m5"), std::nullopt);

    // A node at depth 5 offers no Add child at all.
    EXPECT_FALSE(SiteTree::canAddChild("m1m1s11"));
    EXPECT_EQ(tree.addChild("m1m1s11"), std::nullopt);
    // A lower bound is enough here; the test does not fix which of the calls above did the saving.
    EXPECT_GE(saver.calls, 2);
}

TEST_F(SiteTreeTest, AddSiblingShiftsLaterSiblingsWithTheirFilesAndLinks) {
    build({"m1", "m2", "m3", "m3m1"});
    // The page of "m1" stays in place while its link targets move. It shows that links are
    // rewritten in pages outside the shifted subtree too, and for a child of the shifted node as
    // well as for the node itself.
    writePage("m1", "<_p_>see <_a_ href=\"m3_1.htm\" target=\"_top\">three</_a_> and "
                    "<_a_ href=\"m3m1_1.htm\" target=\"_top\">its child</_a_></_p_>\r\n");
    names.expect(renameDialog("new item"), "Fresh");
    // The new node takes the position after "m2". The old "m3" has to make room and becomes "m4",
    // and its child "m3m1" follows as "m4m1".
    EXPECT_EQ(tree.addSibling("m2"), "m3");

    std::map<std::string, std::string> expected = {
        {"m1", "m1: <_p_>see <_a_ href=\"m4_1.htm\" target=\"_top\">three</_a_> and "
               "<_a_ href=\"m4m1_1.htm\" target=\"_top\">its child</_a_></_p_>\r\n"},
        {"m2", "m2: page m2"},
        {"m3", "Fresh: <none>"},
        {"m4", "m3: page m3"},
        {"m4m1", "m3m1: page m3m1"},
    };
    EXPECT_EQ(shape(), expected);
    EXPECT_EQ(*store.Get("page", "m3"), "1;0");
    // There is no "m3.twp" or "m3m1.twp" any more, so the files were moved and not copied, and the
    // new node has an entry in the store but no page file yet.
    EXPECT_EQ(pageFiles(), (std::vector<std::string>{"m1.twp", "m2.twp", "m4.twp", "m4m1.twp"}));
}

// A node's content lies in several page entries: one under the id itself and others under the id
// with "_" and a number. All of those set here have to follow the node to its new id, along with
// the page file.
TEST_F(SiteTreeTest, ReassignMovesContentEntries) {
    build({"m1", "m2"});
    store.Set("page", "m2", "0;1");
    store.Set("page", "m2_1", "http://example.org/");
    store.Set("page", "m2_0", "file.htm");
    // An empty value is still an entry. It has to arrive under the new id as an empty string, not
    // be dropped as if it were missing.
    store.Set("page", "m2_3", "");
    tree.reassignId("m2", "m3");
    EXPECT_EQ(store.Get("item", "m2"), nullptr);
    EXPECT_EQ(store.Get("page", "m2_1"), nullptr);
    EXPECT_EQ(*store.Get("page", "m3"), "0;1");
    EXPECT_EQ(*store.Get("page", "m3_1"), "http://example.org/");
    EXPECT_EQ(*store.Get("page", "m3_0"), "file.htm");
    EXPECT_EQ(*store.Get("page", "m3_3"), "");
    EXPECT_EQ(page("m3"), "page m2");
}

TEST_F(SiteTreeTest, RenameDialogRules) {
    build({"m1"});
    prompter.expectMessage({"No name entered.\n\nPlease enter an item's name with at least one "
                            "character.",
                            "TWK", MessageIcon::error, MessageButtons::ok},
                           Answer::ok);
    // An empty name and a cancelled dialog both give no result, but only the empty name is
    // answered with an error message.
    names.expect(renameDialog("m1"), "");
    EXPECT_EQ(tree.rename("m1"), std::nullopt);

    names.expect(renameDialog("m1"), std::nullopt);
    EXPECT_EQ(tree.rename("m1"), std::nullopt);
    EXPECT_EQ(*store.Get("item", "m1"), "m1");

    // These 24 characters are cut to the first 20, which end in "twenty-fiv". The rename still
    // succeeds after the notice and returns the id.
    names.expect(renameDialog("m1"), "A name of twenty-five ch");
    prompter.expectMessage({"Name exceeded maximal length of 20 characters.\n\nString has been "
                            "truncated.",
                            "TWK", MessageIcon::information, MessageButtons::ok},
                           Answer::ok);
    EXPECT_EQ(tree.rename("m1"), "m1");
    EXPECT_EQ(*store.Get("item", "m1"), "A name of twenty-fiv");

    // The root may have a longer name than other nodes: 127 characters instead of 20. The 130
    // given here lose their last three.
    std::string longRoot(130, 'r');
    names.expect(renameDialog("Home"), longRoot);
    prompter.expectMessage({"Name exceeded maximal length of 127 characters.\n\nString has been "
                            "truncated.",
                            "TWK", MessageIcon::information, MessageButtons::ok},
                           Answer::ok);
    EXPECT_EQ(tree.rename("root"), "root");
    EXPECT_EQ(*store.Get("item", "root"), longRoot.substr(0, 127));
}

// Editing a label in place keeps the same length limits as the rename dialog, but has its own
// wording and title for the notice and reports success as a bool.
TEST_F(SiteTreeTest, LabelEditingRules) {
    build({"m1"});
    prompter.expectMessage({"No name entered.\n\nPlease enter an item's name with at least one "
                            "character.",
                            "TWK", MessageIcon::error, MessageButtons::ok},
                           Answer::ok);
    EXPECT_FALSE(tree.renameByLabel("m1", ""));
    EXPECT_EQ(*store.Get("item", "m1"), "m1");

    prompter.expectMessage({"text length maximum exceeded. text cut down to 20 characters.",
                            "Text too long", MessageIcon::information, MessageButtons::ok},
                           Answer::ok);
    // The alphabet has 26 letters, and the 20th is "t". Cutting the text still counts as a
    // successful rename.
    EXPECT_TRUE(tree.renameByLabel("m1", "abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(*store.Get("item", "m1"), "abcdefghijklmnopqrst");

    // The root's 200 characters are cut to 127, and no notice is queued for it here.
    EXPECT_TRUE(tree.renameByLabel("root", std::string(200, 'w')));
    EXPECT_EQ(store.Get("item", "root")->size(), 127u);
}

// Moving forward swaps a node with its previous sibling, and both take their children along:
// "m2m2" becomes "m1m2" while "m1m1" becomes "m2m1".
TEST_F(SiteTreeTest, MoveForwardAndBackExchangeWholeSubtrees) {
    build({"m1", "m1m1", "m2", "m2m1", "m2m2"});
    // This page moves and so does the page it links to. The link must end up at "m1m2_1.htm", the
    // new place of the old "m2m2".
    writePage("m1m1", "<_p_><_a_ href=\"m2m2_1.htm\" target=\"_top\">x</_a_></_p_>\r\n");
    EXPECT_EQ(tree.moveForward("m2"), "m1");
    std::map<std::string, std::string> expected = {
        {"m1", "m2: page m2"},
        {"m1m1", "m2m1: page m2m1"},
        {"m1m2", "m2m2: page m2m2"},
        {"m2", "m1: page m1"},
        {"m2m1", "m1m1: <_p_><_a_ href=\"m1m2_1.htm\" target=\"_top\">x</_a_></_p_>\r\n"},
    };
    EXPECT_EQ(shape(), expected);
    // No entry may stay behind under an "x" id, which is not a position in the tree.
    EXPECT_EQ(store.Get("item", "x1"), nullptr);

    // Moving back is the reverse of moving forward, so each node returns to the id it was built
    // with.
    EXPECT_EQ(tree.moveBack("m1"), "m2");
    EXPECT_EQ(shape()["m1"], "m1: page m1");
    EXPECT_EQ(shape()["m2m2"], "m2m2: page m2m2");
}

TEST_F(SiteTreeTest, MoveRefusals) {
    build({"m1", "m1m1", "m2"});
    struct Refusal {
        // The four move operations share one signature, so a member pointer lets a single table
        // cover them all.
        std::optional<std::string> (SiteTree::*operation)(const std::string&);
        const char* id;
        const char* message;
    };
    const Refusal refusals[] = {
        {&SiteTree::moveForward, "root", "The root item can not be moved."},
        {&SiteTree::moveBack, "root", "The root item can not be moved."},
        {&SiteTree::moveToParentLayer, "root", "The root item can not be moved."},
        {&SiteTree::moveIntoSibling, "root", "The root item can not be moved."},
        {&SiteTree::moveForward, "m1", "This item already is at first position."},
        {&SiteTree::moveBack, "m2", "This item already is at last position."},
        {&SiteTree::moveToParentLayer, "m2", "This item already is at the main menu layer."},
        {&SiteTree::moveIntoSibling, "m1m1",
         "Item must have at least one sibling to perform this operation."},
    };
    for (const Refusal& refusal : refusals) {
        prompter.expectMessage(warning(refusal.message), Answer::ok);
        // The parentheses around the member access are needed because a call binds more tightly
        // than ".*".
        EXPECT_EQ((tree.*refusal.operation)(refusal.id), std::nullopt) << refusal.message;
    }
    // A refused move leaves the three nodes in place.
    EXPECT_EQ(shape().size(), 3u);
}

TEST_F(SiteTreeTest, MoveToParentLayer) {
    build({"m1", "m1m1", "m1m2", "m1m2s1", "m1m3", "m2"});
    // The node lands right after its former parent: "m1m2" becomes "m2" and the old "m2" makes
    // room as "m3". In the layer it left, "m1m3" closes the gap as "m1m2". Its child rises with
    // it, so the id changes its separator from "m1m2s1" to "m2m1".
    EXPECT_EQ(tree.moveToParentLayer("m1m2"), "m2");
    std::map<std::string, std::string> expected = {
        {"m1", "m1: page m1"},     {"m1m1", "m1m1: page m1m1"},     {"m1m2", "m1m3: page m1m3"},
        {"m2", "m1m2: page m1m2"}, {"m2m1", "m1m2s1: page m1m2s1"}, {"m3", "m2: page m2"},
    };
    EXPECT_EQ(shape(), expected);

    // After the move the main layer holds "m1" to "m3"; six more entries fill it to nine, so
    // "m1m1" cannot rise into it.
    for (int i = 4; i <= 9; ++i) {
        store.Set("item", childId("root", i), "x");
    }
    prompter.expectMessage(warning("Parent menu layer already contains maximum of 9 "
                                   "items.\n\nDelete or move another item first."),
                           Answer::ok);
    EXPECT_EQ(tree.moveToParentLayer("m1m1"), std::nullopt);
}

TEST_F(SiteTreeTest, MoveIntoPreviousSibling) {
    build({"m1", "m1m1", "m2", "m2m1", "m3"});
    // The previous sibling is the target, and the node is added after its last child: "m2" becomes
    // "m1m2" and its own child "m1m2s1". The old "m3" then closes the gap as "m2".
    EXPECT_EQ(tree.moveIntoSibling("m2"), "m1m2");
    std::map<std::string, std::string> expected = {
        {"m1", "m1: page m1"},         {"m1m1", "m1m1: page m1m1"}, {"m1m2", "m2: page m2"},
        {"m1m2s1", "m2m1: page m2m1"}, {"m2", "m3: page m3"},
    };
    EXPECT_EQ(shape(), expected);
}

TEST_F(SiteTreeTest, MoveIntoNextSiblingWhenFirst) {
    build({"m1", "m2", "m2m1", "m3"});
    // The first node has no previous sibling, so it goes into the next one. Its leaving shifts
    // that sibling from "m2" to "m1", which is why the result is "m1m2" and not "m2m2". Callers
    // have to go on with the returned id, not one worked out before the move.
    EXPECT_EQ(tree.moveIntoSibling("m1"), "m1m2");
    std::map<std::string, std::string> expected = {
        {"m1", "m2: page m2"},
        {"m1m1", "m2m1: page m2m1"},
        {"m1m2", "m1: page m1"},
        {"m2", "m3: page m3"},
    };
    EXPECT_EQ(shape(), expected);
}

TEST_F(SiteTreeTest, MoveIntoSiblingLimits) {
    build({"m1", "m1m1", "m1m1s1", "m1m1s11", "m1m1s12", "m2", "m2m1", "m2m1s1", "m2m1s11"});
    prompter.expectMessage(warning("This item already is at the top most layer (layer 5)."),
                           Answer::ok);
    // "m1m1s12" does have a previous sibling, so it is the depth alone, already 5, that stops this
    // move.
    EXPECT_EQ(tree.moveIntoSibling("m1m1s12"), std::nullopt);
    // m2 reaches depth 5 below it: one more layer would exceed the limit.
    prompter.expectMessage(warning("Item has to many child layers to perform this "
                                   "operation.\nMoving this item with all its child items would "
                                   "exceed the maximum number of 5 layers.\n\nDelete some child "
                                   "items first."),
                           Answer::ok);
    EXPECT_EQ(tree.moveIntoSibling("m2"), std::nullopt);

    // This node is the previous sibling of "m4" and thus its target. With nine children it has no
    // room, and the message names it by its name, not its id.
    store.Set("item", "m3", "Full");
    for (int i = 1; i <= 9; ++i) {
        store.Set("item", childId("m3", i), "x");
    }
    store.Set("item", "m4", "m4");
    prompter.expectMessage(warning("Item can not be moved to 'Full' because\nitem 'Full' already "
                                   "contains the maximum of 9 items.\n\nDelete or move another "
                                   "item first."),
                           Answer::ok);
    EXPECT_EQ(tree.moveIntoSibling("m4"), std::nullopt);
}

TEST_F(SiteTreeTest, DeleteAsksTwiceForChildrenAndShiftsDown) {
    build({"m1", "m2", "m2m1", "m2m1s1", "m2m2", "m3", "m3m1"});
    // If this entry outlived its node, it would attach itself to the old "m3m1", which takes over
    // the id "m2m1" after the deletion.
    store.Set("page", "m2m1_1", "http://example.org/");
    const std::string parentQuestion = "Node 'm2' contains child items.\n\nDelete node and all "
                                       "subnodes?";
    prompter.expectMessage(question("Delete node 'm2'?"), Answer::yes)
        .expectMessage(question(parentQuestion, MessageIcon::exclamation), Answer::no);
    // Yes to the first question is not enough: No to the second one keeps all seven nodes.
    EXPECT_EQ(tree.deleteNode("m2"), std::nullopt);
    EXPECT_EQ(shape().size(), 7u);

    prompter.expectMessage(question("Delete node 'm2'?"), Answer::yes)
        .expectMessage(question(parentQuestion, MessageIcon::exclamation), Answer::yes);
    // The result is the node to select next, here the previous sibling. The old "m3" and its child
    // move down to "m2" and "m2m1".
    EXPECT_EQ(tree.deleteNode("m2"), "m1");
    std::map<std::string, std::string> expected = {
        {"m1", "m1: page m1"}, {"m2", "m3: page m3"}, {"m2m1", "m3m1: page m3m1"}};
    EXPECT_EQ(shape(), expected);
    EXPECT_EQ(store.Get("page", "m2m1_1"), nullptr);
    EXPECT_EQ(store.Get("item", "m2m2"), nullptr);
    EXPECT_EQ(store.Get("item", "m2m1s1"), nullptr);
    // Seven page files become three: the four of the deleted subtree are gone, and those of the
    // old "m3" and "m3m1" have their new names.
    EXPECT_EQ(pageFiles(), (std::vector<std::string>{"m1.twp", "m2.twp", "m2m1.twp"}));

    // The first child selects its parent; answering No to the first question keeps it.
    prompter.expectMessage(question("Delete node 'm3m1'?"), Answer::no);
    // The question shows the name "m3m1", while the call needs the present id, "m2m1".
    EXPECT_EQ(tree.deleteNode("m2m1"), std::nullopt);
    prompter.expectMessage(question("Delete node 'm3m1'?"), Answer::yes);
    EXPECT_EQ(tree.deleteNode("m2m1"), "m2");
}

TEST_F(SiteTreeTest, DeleteKeepsTheLastMainItem) {
    build({"m1", "m1m1"});
    prompter.expectMessage(warning("At least one item has to exist at the main menu "
                                   "layer.\n\nCreate or move another item first."),
                           Answer::ok);
    // Having a child does not help "m1": what counts is that another item exists on the main
    // layer.
    EXPECT_EQ(tree.deleteNode("m1"), std::nullopt);
    EXPECT_EQ(tree.deleteNode("root"), std::nullopt);
    EXPECT_EQ(shape().size(), 2u);
}

TEST_F(SiteTreeTest, DeleteOffersToRemoveAnUnreferencedGallery) {
    build({"m1", "m2", "m3"});
    for (const char* id : {"m2", "m3"}) {
        store.Set("page", id, "0;3");
        // The two nodes spell the gallery with different case on purpose. The reference "photos"
        // in "m3" must count as a use of "Photos", or deleting "m2" would offer to remove files
        // still in use. Wrapping "m2" in a std::string makes the comparison look at the text and
        // not at the pointers.
        store.Set("page", std::string(id) + "_3", id == std::string("m2") ? "Photos" : "photos");
    }
    fs::create_directories(dir.file("galleries"));
    ASSERT_TRUE(writeFileAtomically(dir.file("galleries/photos.tig"), "x"));
    // m3 still shows the gallery: no question.
    prompter.expectMessage(question("Delete node 'm2'?"), Answer::yes);
    EXPECT_EQ(tree.deleteNode("m2"), "m1");
    EXPECT_TRUE(galleries.removed.empty());

    prompter.expectMessage(question("Delete node 'm3'?"), Answer::yes)
        .expectMessage(question("Node 'm3' references image gallery 'photos'\n\nDelete all files "
                                "of image gallery 'photos', too?"),
                       Answer::yes);
    // The old "m3" now has the id "m2". It holds the last reference, so the gallery question
    // follows the delete question, and Yes passes the gallery on to the remover.
    EXPECT_EQ(tree.deleteNode("m2"), "m1");
    EXPECT_EQ(galleries.removed, std::vector<std::string>{dir.path().string() + "|photos"});
}

TEST_F(SiteTreeTest, NoQuestionForAGalleryWithoutDescriptionOrWhenDeclined) {
    build({"m1", "m2", "m3"});
    store.Set("page", "m2", "0;3");
    // There is no "missing.tig" in the galleries folder, so the delete question is the only one
    // queued.
    store.Set("page", "m2_3", "missing");
    prompter.expectMessage(question("Delete node 'm2'?"), Answer::yes);
    EXPECT_EQ(tree.deleteNode("m2"), "m1");

    fs::create_directories(dir.file("galleries"));
    ASSERT_TRUE(writeFileAtomically(dir.file("galleries/kept.tig"), "x"));
    // The former m3 is m2 now, and keeps its name.
    store.Set("page", "m2", "0;3");
    store.Set("page", "m2_3", "kept");
    prompter.expectMessage(question("Delete node 'm3'?"), Answer::yes)
        .expectMessage(question("Node 'm3' references image gallery 'kept'\n\nDelete all files "
                                "of image gallery 'kept', too?"),
                       Answer::no);
    // No to the gallery question only keeps the gallery's files; the node itself is deleted all
    // the same.
    EXPECT_EQ(tree.deleteNode("m2"), "m1");
    EXPECT_TRUE(galleries.removed.empty());
}

} // namespace
} // namespace twk
