#pragma once

// Navigation menus (VMENU, HMENU): links to the combination pages of their entries, bullets
// and images that change under the mouse, the selected entry and the open submenu.

namespace twk::engine {

class GenFileContext;
class ParsedObj;
class Tarnmill;

// Writes the menu with the entry and the sub-entry of the open submenu selected (-1: none).
// The output mode decides the parts: 0 the whole page (and, without a selection, the copies
// with each entry selected), 1 the HTML, 2 the script, 13 only the caption of the selection.
void writeMenu(Tarnmill& run, ParsedObj& menu, GenFileContext& file, int selectedEntry,
               int selectedSubEntry);

} // namespace twk::engine
