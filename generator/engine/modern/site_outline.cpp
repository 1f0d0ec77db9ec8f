/*
 * Builds the outline of one language: it finds the home page's content and the main menu in the
 * parsed object tree, then walks that menu depth first and turns its entries into a flat list
 * linked by indexes. For each entry, references are followed to the object it shows, which decides
 * between a page of the variant, a plain address or neither. The outline keeps pointers into the
 * run's tree, so that tree must outlive it. The language is set before the walk, since the file
 * names are made from it.
 */
#include "generator/engine/modern/site_outline.h"

#include "common/text_forms.h"
#include "generator/engine/page_names.h"
#include "generator/engine/site_files.h"
#include "generator/engine/tarnmill.h"
#include "generator/engine/tree_walk.h"
#include "generator/engine/value_syntax.h"

#include <unordered_set>

namespace twk::engine {
namespace {

// USER and OBJECT references are followed at most this far; menus nest at most this deep.
constexpr int maxReferenceSteps = 64;
// The outermost menu is read at depth 0, so entries are listed at depths 0 to 15; a submenu at
// depth 15 is still listed, but without its own entries.
constexpr int maxMenuDepth = 16;

bool isMenu(const ParsedObj* object) {
    return object && (object->kind == objectKind::vMenu || object->kind == objectKind::hMenu);
}
bool isEntry(const ParsedObj* object) {
    return object && (object->kind == objectKind::menuItem || object->kind == objectKind::subMenu ||
                      isMenu(object));
}

// The object a reference stands for: USER by its first child, OBJECT by the object it names.
const ParsedObj* shownObject(const Tarnmill& run, const ParsedObj* object) {
    // The step limit also ends references that lead back to themselves; they give null, like a
    // reference to nothing.
    for (int step = 0; object && step < maxReferenceSteps; ++step) {
        if (object->kind == objectKind::user) {
            object = object->children;
        } else if (object->kind == objectKind::object) {
            object = run.findByName(asciiUpperCase(firstItemName(object->value)));
        } else {
            return object;
        }
    }
    return nullptr;
}

// The main menu: "NAVI", as the designer names it, else the menu with the most entries.
const ParsedObj* mainMenu(const Tarnmill& run) {
    if (const ParsedObj* navi = run.findByName("NAVI"); isMenu(navi)) {
        return navi;
    }
    const ParsedObj* best = nullptr;
    std::size_t bestCount = 0;
    walkDepthFirst(run.root(), [&](ParsedObj& object, int) {
        if (isMenu(&object)) {
            std::size_t count = 0;
            for (const ParsedObj* child = object.children; child; child = child->next) {
                count += isEntry(child) ? 1 : 0;
            }
            // Only direct entries count, and the strict comparison keeps the first menu met on a
            // tie. A menu without entries is never chosen, as the count starts at 0.
            if (count > bestCount) {
                best = &object;
                bestCount = count;
            }
        }
        return true;
    });
    return best;
}

// Looks at the ancestors only, not at the object itself; past the step limit the answer is false.
bool insideMenu(const ParsedObj& object) {
    const ParsedObj* level = object.parent;
    for (int step = 0; level && step < maxReferenceSteps; ++step, level = level->parent) {
        if (isEntry(level)) {
            return true;
        }
    }
    return false;
}

// The home page's text: "MAIN_BODY_WINDOW", as the designer names it, else the first
// content page that no menu shows.
const ParsedObj* homePage(const Tarnmill& run) {
    if (const ParsedObj* body = run.findByName("MAIN_BODY_WINDOW");
        body && body->kind == objectKind::genPage) {
        return body;
    }
    const ParsedObj* found = nullptr;
    walkDepthFirst(run.root(), [&](ParsedObj& object, int) {
        if (object.kind == objectKind::genPage && !insideMenu(object)) {
            found = &object;
        }
        // False ends the walk at the first match.
        return !found;
    });
    return found;
}

class OutlineReader {
  public:
    OutlineReader(Tarnmill& run, SiteOutline& outline) : run_(run), outline_(outline) {}

    void read(const ParsedObj& menu, int parent, int depth) {
        // The depth is tested first, so a menu refused for its depth is not marked as visited.
        if (depth >= maxMenuDepth || !visited_.insert(&menu).second) {
            return;
        }
        for (const ParsedObj* child = menu.children; child; child = child->next) {
            if (!isEntry(child)) {
                continue;
            }
            // The entry is added before its submenu is read, because the entries below need its
            // index as their parent.
            int index = add(*child, parent);
            if (child->kind != objectKind::menuItem) {
                read(*child, index, depth + 1);
            }
        }
    }

  private:
    int add(const ParsedObj& entry, int parent) {
        OutlineEntry item;
        item.entry = &entry;
        item.parent = parent;
        item.label = run_.valueText(entry, attributeCode::name).value_or(ValueText(entry.name));
        item.description = run_.attributeText(entry, attributeCode::description).value_or("");
        const ParsedObj* target = run_.resolveAttribute(entry, attributeCode::target);
        // Only a menu item falls back to its first child; the children of a submenu are entries of
        // their own.
        if (!target && entry.kind == objectKind::menuItem) {
            target = entry.children;
        }
        target = shownObject(run_, target);
        if (target && target->kind == objectKind::genPage) {
            std::optional<std::string> full = run_.attributeText(entry, attributeCode::full);
            std::string file = singleFileName(full ? *full : asciiLowerCase(entry.name)) + "_" +
                               std::to_string(outline_.language) + ".htm";
            item.page = target;
            // The first entry to claim a name owns the page. A later one with the same name gets
            // an empty file and links to that page instead, so one name is never made twice.
            item.file = files_.insert(file).second ? file : std::string();
            item.href = item.file.empty() ? file : std::string();
        } else if (target &&
                   (target->kind == objectKind::file || target->kind == objectKind::image)) {
            item.href = pageFileName(run_, *target, outline_.language).name;
        }
        int index = static_cast<int>(outline_.entries.size());
        outline_.entries.push_back(std::move(item));
        if (parent < 0) {
            outline_.topLevel.push_back(index);
        } else {
            // The parent is reached by index, since the push above may have moved the entries.
            outline_.entries[static_cast<std::size_t>(parent)].children.push_back(index);
        }
        return index;
    }

    Tarnmill& run_;
    SiteOutline& outline_;
    std::unordered_set<const ParsedObj*> visited_;
    std::unordered_set<std::string> files_;
};

} // namespace

SiteOutline siteOutline(Tarnmill& run) {
    SiteOutline outline;
    outline.language = run.currentLanguage();
    // Language 2 gives "f20000.htm".
    outline.home.file = "f" + std::to_string(outline.language) + "0000.htm";
    outline.home.page = homePage(run);
    outline.home.label = ValueText("Home");
    // Without a main menu the outline holds the home page alone.
    if (const ParsedObj* menu = mainMenu(run)) {
        OutlineReader(run, outline).read(*menu, -1, 0);
    }
    return outline;
}

} // namespace twk::engine
