#pragma once

// How a framework's menus lay the site tree out: the parameters on its template's
// ";[MENUITEM]" line, and where each item stands. An item on a layer the framework has no menu
// for is not shown and gets no page.

#include "designer/settings/site_tree.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace twk {

// The parameters on the ";[MENUITEM]" line: codes from character 12, five characters each.
struct MenuParameters {
    std::array<std::string, 3> codes;
    std::array<bool, 3> dynamic{};
    int menuCount = 2;
    bool titleFlag1 = false;
    bool titleFlag2 = false;

    explicit MenuParameters(std::string_view markerLine);
};

// The first line of a template text that begins with ";[MENUITEM]", with its line end; empty
// when there is none.
std::string_view menuMarkerLine(std::string_view templateText);

enum class MenuPlace {
    menu,    // a menu of its own, of the code at its menu index
    submenu, // a dynamic menu's submenu
    entry,   // an entry of its parent's menu, without children of its own in the menus
};

using MenuVisitor = std::function<void(const SiteNode& node, MenuPlace place, int index)>;

// Visits, each node before its children, every node below the root that the menus show, with
// its place and menu index. The children of an entry are beyond the menus and not visited.
void walkMenus(const SiteNode& root, const MenuParameters& menus, const MenuVisitor& visit);

// The ids of the nodes below the root, each before its children, that the menus of a template
// text cannot show; every node when the text has no ";[MENUITEM]" line.
std::vector<std::string> nodesBeyondMenus(const SiteNode& root, std::string_view templateText);

} // namespace twk
