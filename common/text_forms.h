#pragma once

#include <string>
#include <string_view>

namespace twk {

// Each of " & < > { } | becomes "&#" + its decimal value + ";"; every other byte is copied.
std::string titleEscape(std::string_view text);
// Each of { | } and every byte from 160 to 255 becomes "&#" + decimal value + ";".
std::string braceEscape(std::string_view text);
// Brace escaping, and also " & < >.
std::string markupEscape(std::string_view text);
// Removes every complete "<" ... ">" sequence; a "<" without a later ">" stays.
std::string removeTags(std::string_view text);
// Removes every double quote and apostrophe.
std::string stripQuotes(std::string_view text);
// Removes every byte from 128 to 255.
std::string filterAscii(std::string_view text);

// ASCII letters made upper or lower case; every other byte is copied unchanged.
std::string asciiUpperCase(std::string_view text);
std::string asciiLowerCase(std::string_view text);

// How much the legal-name conversion changed a name.
enum class LegalNameReport { unchanged = 0, blanksOnly = 1, changed = 2 };

// Turns a name into one that is safe as a file name on any web server, byte by byte and
// keeping its length; reports the highest level of change reached.
LegalNameReport makeLegalName(std::string& name);

} // namespace twk
