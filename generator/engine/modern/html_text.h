#pragma once

// Windows-1252 texts of the site (names, page texts, meta texts) as UTF-8 HTML.

#include "generator/engine/value_text.h"

#include <string>
#include <string_view>

namespace twk::engine {

// The text as UTF-8 with "<", ">" and '"' escaped, and "&" escaped unless it starts an
// entity ("&name;" or "&#digits;"), which the designer's escaped titles hold.
std::string htmlText(std::string_view cp1252);

// Whether the "&" at position at starts an entity ("&name;" or "&#digits;").
bool startsEntity(std::string_view text, std::size_t at);

// The same as htmlText for text that is UTF-8 already.
std::string escapeUtf8(std::string_view utf8);

// The text with every tag ("<" ... ">") removed and entities left as they are.
std::string withoutTags(std::string_view text);

// The same for texts that hold names and titles (see ValueText::encoded).
ValueText htmlText(const ValueText& cp1252);
ValueText withoutTags(const ValueText& text);

} // namespace twk::engine
