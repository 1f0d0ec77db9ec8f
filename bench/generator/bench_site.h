#pragma once

// The benchmark site: the frame layout of the designer's classic framework with a main menu
// of 9 entries, each a menu of 9 entries; at depth 3 each of those is a submenu of 9 items.
// Every item is a content page.

#include <string>

namespace twk::bench {

// The plain site description of a tree of the depth (2: 9x9 items, 3: 9x9x9 items).
std::string benchSiteDescription(int depth);

// Makes a site folder: the scrambled description, the page texts and the output folders.
void makeBenchSite(const std::string& folder, int depth);

} // namespace twk::bench
