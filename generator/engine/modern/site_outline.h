#pragma once

// The site as the variant for phones and current browsers sees it, for one language: the
// home page and the tree of menu entries of the site's main menu, each with the page it
// shows (a page of the variant) or the address it links to (a user file, a web address).

#include "generator/engine/value_text.h"

#include <string>
#include <vector>

namespace twk::engine {

class ParsedObj;
class Tarnmill;

struct OutlineEntry {
    ValueText label;         // Windows-1252, as the menus of the other variants show it
    std::string description; // the entry's DESCRIPTION, shown as its tooltip
    std::string file;        // the page of the variant, or empty
    std::string href;        // where a link item points (user file or web address), or empty
    const ParsedObj* page = nullptr; // the GENPAGE shown by file
    const ParsedObj* entry = nullptr;
    int parent = -1; // index of the entry above, -1 at the top level
    std::vector<int> children;
    // Its link in the menu of the other pages and of its own (see linkOutline).
    ValueText link;
    ValueText currentLink;
};

struct SiteOutline {
    int language = 1;
    OutlineEntry home;                 // file "f" + language + "0000.htm"
    std::vector<OutlineEntry> entries; // top-level entries first, then in tree order
    std::vector<int> topLevel;
    std::vector<int> pageless; // the entries without a page or an address, in order
};

// Reads the outline for the run's current language. The page names are those of the
// frameset files of the generic variant: the entry's FULL text, else its lower-case name,
// then "_" and the language, so a page of one variant maps to the other.
SiteOutline siteOutline(Tarnmill& run);

} // namespace twk::engine
