#pragma once

// The site's entry page "default.htm" with its copies: it sends Internet Explorer 4 to 6 on
// 32-bit Windows to the script variant and every other browser to the generic variant.

#include <string>

namespace twk::engine {

class Tarnmill;

// The entry page's own name; its copies are made from it.
inline constexpr const char* entryPageName = "default.htm";

// The first item of the DEFLANGUAGE object as a number; 1 without one.
int defaultLanguage(const Tarnmill& run);

// The browser switch script of the entry page, each fragment followed by a blank.
// With modern, every browser the switch would send to the generic variant goes to the
// variant for phones and current browsers ("_twm") instead.
std::string entryPageScript(int language, bool modern = false);
// The body for browsers without scripts: links into both variants, with modern into all three.
std::string entryPageBody(int language, bool modern = false);

// Writes "default.htm" into htmlFolder from the root's base state of the default language,
// and copies it to "default.html", "index.htm" and "index.html". Nothing without that state.
void writeEntryPage(Tarnmill& run, const std::string& htmlFolder, bool modern = false);

} // namespace twk::engine
