#include "generator/engine/reader_test_support.h"
#include "generator/engine/tree_walk.h"

#include <gtest/gtest.h>

namespace twk::engine {
namespace {

using LookupTest = ReaderTest;

TEST_F(LookupTest, FindByNameTakesTheFirstInDepthFirstOrder) {
    // D under A, later also under C (a child of B): depth first, A's child comes first.
    parse("a=vmenu:d|\r\nb=vmenu:c|\r\nc=vmenu:d|\r\nroot_d=vmenu:x|\r\n");
    ParsedObj* first = run.findByName("D");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent, &object("A"));
    EXPECT_EQ(first, findByNameFrom(run.root(), "D"));
    EXPECT_EQ(run.findByName("d"), nullptr); // names are compared exactly

    // Once A's D is filed away, C's D is the first.
    parse("d=style:fg{red}|\r\n");
    ASSERT_NE(run.findByName("D"), nullptr);
    EXPECT_EQ(run.findByName("D")->parent, &object("C"));
    EXPECT_EQ(run.findByName("D"), findByNameFrom(run.root(), "D"));
}

TEST_F(LookupTest, ChildOfAnEarlierSiblingComesBeforeALaterSibling) {
    // LATER under B is made first, LATER under X (a child of A) later; A stands before B.
    parse("a=vmenu:x|\r\nb=vmenu:later|\r\nx=vmenu:later|\r\n");
    ParsedObj* later = run.findByName("LATER");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->parent, &object("X"));
}

TEST_F(LookupTest, FindBySerialSeesOnlyObjectsOfTheTree) {
    parse("root=rowframe:a|\r\nroot.name=n\r\ns=style:fg{red}|\r\n");
    EXPECT_EQ(run.findBySerial(0), run.root());
    EXPECT_EQ(run.findBySerial(1), &object("A"));
    EXPECT_EQ(run.findBySerial(2), nullptr); // the attribute record
    EXPECT_EQ(run.findBySerial(3), nullptr); // filed in the style list
    EXPECT_EQ(run.findBySerial(4), nullptr);
    EXPECT_EQ(run.findBySerial(-1), nullptr);
}

TEST_F(LookupTest, FindInListWalksOneList) {
    parse("fg=color:#ff0000\r\nbody=style:fg{fg}|\r\nsans=font:Arial|\r\n");
    EXPECT_EQ(run.findInList(EngineList::colors, "FG")->value, "#ff0000");
    EXPECT_EQ(run.findInList(EngineList::styles, "FG"), nullptr);
    EXPECT_EQ(run.findInList(EngineList::fonts, "SANS"), run.list(EngineList::fonts));
    EXPECT_EQ(findInChain(run.list(EngineList::styles), "BODY"), run.list(EngineList::styles));
}

// A site: root frame, a menu in frame "navi" whose TARGETLOC is the body frame, an entry
// with a TARGET page.
constexpr std::string_view site = "default=rowframe:navi{150}|body{*}|\r\n"
                                  "default.menubullet=dot\r\n"
                                  "body.style=bodystyle\r\n"
                                  "navi=vmenu:entry|\r\n"
                                  "navi.targetloc=Body{x}|\r\n"
                                  "navi.target=home\r\n"
                                  "entry=menuitem:entry_file|\r\n"
                                  "entry.target=page\r\n"
                                  "entry_file=genpage:entry\r\n"
                                  "page=genpage:p\r\n"
                                  "home=genpage:h\r\n"
                                  "dot=image:dot.gif\r\n";

TEST_F(LookupTest, LocationParentFollowsTheParentsTargetLoc) {
    parse(site);
    EXPECT_EQ(run.locationParent(object("NAVI")), run.root()); // the root has no TARGETLOC
    EXPECT_EQ(run.locationParent(object("ENTRY")), &object("BODY"));
    EXPECT_EQ(run.locationParent(*run.root()), nullptr);
    parse("navi.targetloc=nowhere\r\n"); // a second TARGETLOC has no effect
    EXPECT_EQ(run.locationParent(object("ENTRY")), &object("BODY"));
}

TEST_F(LookupTest, InheritedAttributeGoesUpThroughLocationParents) {
    parse(site);
    // ENTRY -> location parent BODY (navi's TARGETLOC) -> DEFAULT, which has the bullet.
    ParsedObj* bullet = run.inheritedAttribute(object("ENTRY_FILE"), attributeCode::menuBullet);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->value, "dot");
    EXPECT_EQ(run.inheritedAttribute(object("ENTRY"), attributeCode::style)->value,
              "bodystyle"); // through BODY, not through NAVI
    EXPECT_EQ(run.inheritedAttribute(object("NAVI"), attributeCode::style), nullptr);
}

TEST_F(LookupTest, ResolveUsesOwnOrInheritedAttributeByCode) {
    parse(site);
    EXPECT_EQ(run.resolveAttribute(object("ENTRY"), attributeCode::target), &object("PAGE"));
    // TARGET is resolved from the object's own attribute: ENTRY_FILE does not get NAVI's.
    EXPECT_EQ(run.resolveAttribute(object("ENTRY_FILE"), attributeCode::target), nullptr);
    EXPECT_EQ(run.resolveAttribute(object("NAVI"), attributeCode::target), &object("HOME"));
    // The first item is upper-cased before the search.
    EXPECT_EQ(run.resolveAttribute(object("NAVI"), attributeCode::targetLoc), &object("BODY"));
    // MENUBULLET is inherited: ENTRY -> BODY -> DEFAULT.
    EXPECT_EQ(run.resolveAttribute(object("ENTRY"), attributeCode::menuBullet), &object("DOT"));
    // ENTRY's location parent passes NAVI by, so NAVI's TARGETLOC does not reach it.
    EXPECT_EQ(run.resolveAttribute(object("ENTRY"), attributeCode::targetLoc), nullptr);
    EXPECT_EQ(run.resolveAttribute(object("PAGE"), attributeCode::menuBullet), nullptr);
}

TEST_F(LookupTest, ReferenceToAMissingObjectResolvesToNothing) {
    parse("a=genpage:x\r\na.target=missing\r\n");
    EXPECT_EQ(run.resolveAttribute(object("A"), attributeCode::target), nullptr);
}

TEST_F(LookupTest, AttributeTextForTheCurrentLanguage) {
    parse("a=genpage:x\r\na.name=Home|Start||\r\n");
    EXPECT_EQ(run.attributeText(object("A"), attributeCode::name), "Home");
    run.setCurrentLanguage(2);
    EXPECT_EQ(run.attributeText(object("A"), attributeCode::name), "Start");
    run.setCurrentLanguage(3);
    EXPECT_EQ(run.attributeText(object("A"), attributeCode::name), "Home");
    EXPECT_EQ(run.attributeText(object("A"), attributeCode::description), std::nullopt);
}

TEST_F(LookupTest, PageTitleOfALevelTwoObject) {
    parse("default=rowframe:navi{150}|\r\n"
          "navi=vmenu:entry|\r\n"
          "navi.name=Products|Produkte\r\n"
          "entry=menuitem:x|\r\n"
          "entry.name=Tools|Werkzeuge\r\n"
          "title=title:My Site|ignored\r\n");
    EXPECT_EQ(run.pageTitle(object("ENTRY")).text(), "My Site - Products - Tools");
    EXPECT_EQ(run.pageTitle(object("X")).text(), "My Site - Products - Tools"); // no NAME: nothing
    run.setCurrentLanguage(2);
    EXPECT_EQ(run.pageTitle(object("ENTRY")).text(), "My Site - Produkte - Werkzeuge");
    EXPECT_EQ(run.pageTitle(*run.root()).text(), "My Site");
}

TEST_F(LookupTest, PageTitleWithoutOrWithEmptySiteTitle) {
    parse("a=vmenu:b|\r\nb.name=Bee\r\n");
    EXPECT_EQ(run.pageTitle(object("B")).text(), "no title - Bee");
    Tarnmill other;
    other.processData("title=title:\r\na=vmenu:b|\r\nb.name=Bee\r\n");
    EXPECT_EQ(other.pageTitle(*other.findByName("B")).text(), "Bee");
}

TEST_F(LookupTest, CircularLocationParentsEndTheLookup) {
    // The menu's TARGETLOC is its own entry, so the entry is its own location parent.
    parse("m=vmenu:e|\r\nm.targetloc=e\r\ne=menuitem:p|\r\n");
    EXPECT_EQ(run.locationParent(object("E")), &object("E"));
    EXPECT_EQ(run.inheritedAttribute(object("E"), attributeCode::menuBullet), nullptr);
    EXPECT_EQ(run.resolveAttribute(object("P"), attributeCode::titleLoc), nullptr);
    // Parents made circular afterwards (as target resolution may do) end the title too.
    object("M").parent = &object("P");
    EXPECT_EQ(run.pageTitle(object("P")).text(), "no title");
}

} // namespace
} // namespace twk::engine
