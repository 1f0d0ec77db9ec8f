/*
 * Converts text between Windows-1252 and Unicode one character at a time, through two
 * single-character functions that share one table for the bytes 0x80 to 0x9F. The string functions
 * add only the UTF-8 or UTF-16 coding around them. Nothing here reports failure: whatever has no
 * byte in the code page, malformed input included, comes out as '?'.
 */
#include "common/cp1252.h"

#include <array>

namespace twk {
namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> highControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The lead byte carries the highest bits and each following byte six more. For 0xE9 the two bytes
// are 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[pos]; a malformed byte decodes as U+FFFD.
char32_t nextUtf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos++);
    // The high bits of the lead byte give the number of bytes that follow; a stray continuation
    // byte matches no pattern and gives -1.
    int extra = lead < 0x80         ? 0
                : (lead >> 5) == 6  ? 1
                : (lead >> 4) == 14 ? 2
                : (lead >> 3) == 30 ? 3
                                    : -1;
    if (extra < 0) {
        return 0xFFFD;
    }
    // The mask strips the length marker: 0x1F, 0x0F or 0x07 for one, two or three extra bytes. For
    // C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks a sequence is not consumed, so the next call reads it as a lead
        // byte and no valid character after a cut-off one is lost.
        if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(pos++) & 0x3F);
    }
    return cp;
}

} // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return highControls[byte - 0x80];
    }
    return byte;
}

char unicodeToCp1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<char>(codePoint);
    }
    // The index in the table is the byte's offset from 0x80: 0x20AC stands at index 0 and gives
    // 0x80. A code point from 0x80 to 0x9F is found only if the table lists it.
    for (std::size_t i = 0; i < highControls.size(); ++i) {
        if (highControls[i] == codePoint) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

std::u16string cp1252ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) {
        out += static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string utf16ToCp1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        // A surrogate pair is one character and must give one '?'. An unpaired surrogate takes the
        // other branch and also ends as a single '?'.
        bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() &&
                    text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
        if (pair) {
            ++i; // no code point beyond the BMP exists in the code page
            out += '?';
        } else {
            out += unicodeToCp1252(unit);
        }
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    // Only a lower bound: a byte above 0x7F grows to two or three bytes.
    out.reserve(text.size());
    for (char c : text) {
        appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        out += unicodeToCp1252(nextUtf8(text, pos));
    }
    return out;
}

} // namespace twk
