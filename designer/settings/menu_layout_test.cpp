#include "designer/settings/menu_layout.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

// A chain four layers deep below m1, and a single item m2 beside it.
SiteNode deepTree() {
    SiteNode fourth{"m1m1s11", "Four", {}};
    SiteNode third{"m1m1s1", "Three", {fourth}};
    SiteNode second{"m1m1", "Two", {third}};
    SiteNode first{"m1", "One", {second}};
    return {"root", "Home", {first, {"m2", "Beside", {}}}};
}

std::string templateWith(std::string_view menuLine) {
    return "; template\r\n;[MENUITEMBULLETS]\r\n" + std::string(menuLine) + "; end\r\n";
}

TEST(MenuLayout, NodesBeyondTheMenusDependOnTheFrameworksMenus) {
    struct Case {
        const char* menuLine;
        std::vector<std::string> beyond;
    };
    const Case cases[] = {
        // two fixed menus: the second layer stands as entries, the third has no menu
        {";[MENUITEM]vmenuvmenu00\r\n", {"m1m1s1", "m1m1s11"}},
        // a dynamic first menu holds one layer more in its submenus
        {";[MENUITEM]vmen2vmenu00\r\n", {"m1m1s11"}},
        // three menus, the first dynamic: every layer is shown
        {";[MENUITEM]vmen2vmenuVMENU00\r\n", {}},
        // no menus at all
        {"", {"m1", "m1m1", "m1m1s1", "m1m1s11", "m2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nodesBeyondMenus(deepTree(), templateWith(c.menuLine)), c.beyond) << c.menuLine;
    }
}

TEST(MenuLayout, WalkGivesEachShownNodeItsPlaceBeforeItsChildren) {
    std::vector<std::string> seen;
    walkMenus(deepTree(), MenuParameters(";[MENUITEM]vmen2vmenu00"),
              [&seen](const SiteNode& node, MenuPlace place, int index) {
                  const char* names[] = {"menu", "submenu", "entry"};
                  seen.push_back(node.id + " " + names[static_cast<int>(place)] + " " +
                                 std::to_string(index));
              });
    EXPECT_EQ(seen, (std::vector<std::string>{"m1 submenu 0", "m1m1 menu 1", "m1m1s1 entry 2",
                                              "m2 entry 0"}));
    EXPECT_EQ(menuMarkerLine("a\r\n;[MENUITEMBULLETS]2\r\n;[MENUITEM]hmenuvmenu00\r\nb"),
              ";[MENUITEM]hmenuvmenu00\r\n");
    EXPECT_EQ(menuMarkerLine("no marker"), "");
}

} // namespace
} // namespace twk
