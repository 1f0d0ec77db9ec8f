/*
 * Works out which menu of a framework shows each page of the site tree, from the menu line of the
 * framework's template. menuMarkerLine finds that line, MenuParameters decodes it, and walkMenus
 * passes the nodes it reaches to a visitor, parents before children. nodesBeyondMenus uses the
 * same walk to find the pages that no menu shows.
 */
#include "designer/settings/menu_layout.h"

#include <unordered_set>

namespace twk {
namespace {

constexpr std::string_view menuMarker = ";[MENUITEM]";

void walkMenu(const SiteNode& node, int index, const MenuParameters& menus,
              const MenuVisitor& visit);

// A node of a dynamic menu: a submenu of the same menu index when it has children.
void walkSubmenu(const SiteNode& node, int index, const MenuParameters& menus,
                 const MenuVisitor& visit) {
    if (node.children.empty()) {
        visit(node, MenuPlace::entry, index);
        return;
    }
    visit(node, MenuPlace::submenu, index);
    for (const SiteNode& child : node.children) {
        // The children of a submenu belong to the next menu, so a dynamic menu covers two levels
        // of the tree with one index.
        walkMenu(child, index + 1, menus, visit);
    }
}

// A node whose menu index is beyond the framework's menus is a plain entry: the framework has
// no menu to show its children in.
void walkMenu(const SiteNode& node, int index, const MenuParameters& menus,
              const MenuVisitor& visit) {
    // The children of such an entry are not visited. With two menus, neither dynamic, a child of
    // the root is walked with index 1 and its children with index 2, where the walk ends. The test
    // also keeps the index into dynamic below menuCount.
    if (node.children.empty() || index >= menus.menuCount) {
        visit(node, MenuPlace::entry, index);
        return;
    }
    visit(node, MenuPlace::menu, index);
    for (const SiteNode& child : node.children) {
        if (menus.dynamic[static_cast<std::size_t>(index)]) {
            walkSubmenu(child, index, menus, visit);
        } else {
            walkMenu(child, index + 1, menus, visit);
        }
    }
}

void collectUnshown(const SiteNode& node, const std::unordered_set<std::string>& shown,
                    std::vector<std::string>& ids) {
    for (const SiteNode& child : node.children) {
        if (!shown.contains(child.id)) {
            ids.push_back(child.id);
        }
        // Descends below shown nodes too, since a shown entry may have children the walk did not
        // reach.
        collectUnshown(child, shown, ids);
    }
}

} // namespace

MenuParameters::MenuParameters(std::string_view line) {
    // substr throws when it starts past the end, so fields missing from a short line are read as
    // empty.
    auto field = [&](std::size_t at, std::size_t length) {
        return at < line.size() ? line.substr(at, length) : std::string_view();
    };
    // The length of ";[MENUITEM]". For ";[MENUITEM]vmenuvmenu00" the codes start at 11 and 16, and
    // the flags are at 21 and 22; a third code at 21 moves the flags to 26 and 27.
    constexpr std::size_t codesStart = 11;
    codes[0] = field(codesStart, 5);
    codes[1] = field(codesStart + 5, 5);
    std::size_t flags = codesStart + 10;
    if (field(flags, 1) == "V" || field(flags, 1) == "H") {
        codes[2] = field(flags, 5);
        menuCount = 3;
        flags += 5;
    }
    titleFlag1 = field(flags, 1) == "1";
    titleFlag2 = field(flags + 1, 1) == "1";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // A code ending in 2 marks a dynamic menu; the mark is kept in dynamic and replaced by U
        // in the code.
        if (codes[i].size() >= 5 && codes[i][4] == '2') {
            dynamic[i] = true;
            codes[i][4] = 'U';
        }
    }
}

std::string_view menuMarkerLine(std::string_view text) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        // The line end is part of the line, so the text gets shorter with each step, even at a
        // blank line.
        end = end == std::string_view::npos ? text.size() : end + 1;
        if (text.starts_with(menuMarker)) {
            return text.substr(0, end);
        }
        text.remove_prefix(end);
    }
    return {};
}

void walkMenus(const SiteNode& root, const MenuParameters& menus, const MenuVisitor& visit) {
    for (const SiteNode& child : root.children) {
        if (menus.dynamic[0]) {
            walkSubmenu(child, 0, menus, visit);
        } else {
            walkMenu(child, 1, menus, visit);
        }
    }
}

std::vector<std::string> nodesBeyondMenus(const SiteNode& root, std::string_view templateText) {
    std::unordered_set<std::string> shown;
    // Without a menu line nothing counts as shown, and all nodes below the root are returned.
    if (std::string_view line = menuMarkerLine(templateText); !line.empty()) {
        walkMenus(root, MenuParameters(line),
                  [&shown](const SiteNode& node, MenuPlace, int) { shown.insert(node.id); });
    }
    std::vector<std::string> ids;
    collectUnshown(root, shown, ids);
    return ids;
}

} // namespace twk
