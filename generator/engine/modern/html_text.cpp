/*
 * Turns Windows-1252 text into UTF-8 HTML and strips tags from text. The conversion to UTF-8 comes
 * first and the escaping second, byte by byte: the escaped characters are ASCII, which never
 * occurs inside a multi-byte UTF-8 sequence, so other letters pass through whole. The ValueText
 * forms hand the string forms to ValueText::encoded.
 */
#include "generator/engine/modern/html_text.h"

#include "common/cp1252.h"

namespace twk::engine {
// Reads up to ten letters or digits (digits alone after "#") and then wants a ";". "&#8364;"
// passes with four digits, while "&;", "&#x41;" and an "&" at the end of the text do not.
bool startsEntity(std::string_view text, std::size_t at) {
    std::size_t pos = at + 1;
    bool numeric = pos < text.size() && text[pos] == '#';
    pos += numeric ? 1 : 0;
    std::size_t first = pos;
    while (pos < text.size() && pos - first < 10) {
        char c = text[pos];
        bool fits =
            numeric ? (c >= '0' && c <= '9')
                    : ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        if (!fits) {
            break;
        }
        ++pos;
    }
    return pos > first && pos < text.size() && text[pos] == ';';
}

std::string escapeUtf8(std::string_view text) {
    std::string html;
    html.reserve(text.size() + 16);
    for (std::size_t at = 0; at < text.size(); ++at) {
        switch (text[at]) {
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '"':
            html += "&quot;";
            break;
        case '&':
            html += startsEntity(text, at) ? "&" : "&amp;";
            break;
        default:
            html += text[at];
        }
    }
    return html;
}

std::string htmlText(std::string_view cp1252) {
    return escapeUtf8(cp1252ToUtf8(cp1252));
}

ValueText htmlText(const ValueText& cp1252) {
    return cp1252.encoded([](std::string_view part) { return htmlText(part); }, true);
}

ValueText withoutTags(const ValueText& text) {
    return text.encoded([](std::string_view part) { return withoutTags(part); });
}

std::string withoutTags(std::string_view text) {
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A "<" with no ">" after it yields npos and stays as text, so "a < b" is kept whole.
        std::size_t close = text[at] == '<' ? text.find('>', at) : std::string_view::npos;
        if (close != std::string_view::npos) {
            at = close;
        } else {
            plain += text[at];
        }
    }
    return plain;
}

} // namespace twk::engine
