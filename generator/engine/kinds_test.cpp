/*
 * Pins the numeric codes, the spelling of keywords and display names, and the groups of kinds. The
 * expected codes are written as plain numbers instead of the named constants, so that renumbering
 * a constant in the header makes a test fail. The tests share no state and can run in any order.
 */
#include "generator/engine/kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace twk::engine {
namespace {

TEST(Kinds, KeywordsDisplayNamesAndListKinds) {
    struct Case {
        std::string_view keyword;
        KindCode code;
        std::string_view displayName;
        bool list;
    };
    // The displayed name is listed separately from the keyword because they can differ, as for
    // USER and LINK. Code 4 has no keyword, yet its display name and list flag are still checked.
    const Case cases[] = {
        {"ROWFRAME", 1, "ROWFRAME", true},
        {"COLFRAME", 2, "COLFRAME", true},
        {"USER", 3, "LINK", true},
        {"", 4, "FATAL: void type!", false},
        {"IMAGE", 5, "IMAGE", false},
        {"OBJECT", 6, "OBJECT", true},
        {"VMENU", 7, "VMENU", true},
        {"HMENU", 8, "HMENU", true},
        {"SUBMENU", 9, "SUBMENU", true},
        {"MENUITEM", 10, "MENUITEM", true},
        {"STYLE", 11, "STYLE", false},
        {"COLOR", 12, "COLOR", false},
        {"LANGUAGE", 13, "LANGUAGE", false},
        {"DEFLANGUAGE", 14, "FATAL: void type!", false},
        {"META_GEN", 15, "FATAL: void type!", false},
        {"TITLE", 16, "FATAL: void type!", false},
        {"BANNER", 17, "BANNER", true},
        {"GENPAGE", 18, "GENPAGE", false},
        {"FONT", 19, "FONT", false},
        {"FILE", 20, "FILE", false},
        {"INTEGER", 21, "FATAL: void type!", false},
    };
    for (const Case& c : cases) {
        // Without this test the row for code 4 would expect a lookup that cannot give 4.
        if (!c.keyword.empty()) {
            EXPECT_EQ(kindForKeyword(c.keyword), c.code) << c.keyword;
        }
        EXPECT_EQ(kindDisplayName(c.code), c.displayName) << c.code;
        EXPECT_EQ(isListKind(c.code), c.list) << c.code;
    }
    EXPECT_EQ(kindDisplayName(0), "unknown");
    // 22 is the first attribute code; kinds and attributes share one number space, but attributes
    // have no display name here.
    EXPECT_EQ(kindDisplayName(22), "FATAL: void type!");
    EXPECT_EQ(kindForKeyword("genpage"), objectKind::none); // keywords come upper-cased
    EXPECT_EQ(kindForKeyword(""), objectKind::none);
}

TEST(Kinds, AttributeNames) {
    const std::string_view names[] = {"NAME",
                                      "STYLE",
                                      "TARGETLOC",
                                      "TARGET",
                                      "DEFAULTTARGETLOC",
                                      "TITLELOC",
                                      "TITLE",
                                      "HEADLINELOC",
                                      "HEADLINE",
                                      "MENUBULLET",
                                      "ACTIVEMENUBULLET",
                                      "SELECTEDMENUBULLET",
                                      "MENUITEMBULLET",
                                      "ACTIVEMENUITEMBULLET",
                                      "SELECTEDMENUITEMBULLET",
                                      "BULLET",
                                      "ACTIVEBULLET",
                                      "IMAGE",
                                      "ACTIVEIMAGE",
                                      "TIMER",
                                      "LANGUAGE"};
    // The names stand in code order, so the 21 entries run from NAME at 22 to LANGUAGE at 42. An
    // entry put in the middle would shift all the codes expected after it.
    KindCode code = 22;
    for (std::string_view name : names) {
        EXPECT_EQ(attributeForName(name), code++) << name;
    }
    // These codes are written out because the numbering has gaps at 43 and 50, which a running
    // counter would miss.
    const std::pair<std::string_view, KindCode> later[] = {
        {"H1", 44},    {"H2", 45},     {"P", 46},         {"PSMALL", 47},      {"BOLD", 48},
        {"FIXED", 49}, {"ANCHOR", 51}, {"SUBANCHOR", 52}, {"DESCRIPTION", 53}, {"FULL", 54}};
    for (auto [name, expected] : later) {
        EXPECT_EQ(attributeForName(name), expected) << name;
    }
    // Attribute names are matched with their case, so lower-case text is unknown.
    EXPECT_EQ(attributeForName("name"), attributeCode::unknown);
    EXPECT_EQ(attributeForName("B.C"), attributeCode::unknown);
}

TEST(Kinds, ResolvedFromOwnAttribute) {
    // The range covers all attribute codes and also the unused 43 and 50, which have to answer
    // false.
    for (KindCode code = 22; code <= 54; ++code) {
        bool own =
            code == 25 || code == 26 || code == 28 || code == 30 || (code >= 37 && code <= 40);
        EXPECT_EQ(resolvesOwnAttribute(code), own) << code;
    }
}

} // namespace
} // namespace twk::engine
