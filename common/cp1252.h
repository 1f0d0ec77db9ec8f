#pragma once

#include <string>
#include <string_view>

namespace twk {

// Windows-1252 <-> Unicode at the UI boundary. Every byte maps to one code point; the five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls
// of the same value, so all 256 byte values round trip.
char32_t cp1252ToUnicode(unsigned char byte);
// The byte for a code point, or '?' when the code page has none.
char unicodeToCp1252(char32_t codePoint);

std::u16string cp1252ToUtf16(std::string_view text);
std::string utf16ToCp1252(std::u16string_view text);
std::string cp1252ToUtf8(std::string_view text);
std::string utf8ToCp1252(std::string_view text);

} // namespace twk
