/*
 * Converts single-byte text into escaped, stripped, case-changed and legal-name forms. The
 * escaping functions share one loop and the byte-removing functions another, each steered by a
 * predicate, while legal names go through a table of byte ranges. Before a predicate or the table
 * sees a byte it is made unsigned, since a plain char can be negative from 128 up and would then
 * fail the range tests.
 */
#include "common/text_forms.h"

#include <algorithm>
#include <array>

namespace twk {
namespace {

// The byte reaches std::to_string as a number, so 0xE9 is written with the digits 233.
void appendEntity(std::string& out, unsigned char byte) {
    out += "&#";
    out += std::to_string(byte);
    out += ';';
}

template <class Predicate> std::string escapeBytes(std::string_view text, Predicate escaped) {
    std::string out;
    // Enough when nothing is escaped; each entity makes the result longer than the input.
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (escaped(byte)) {
            appendEntity(out, byte);
        } else {
            out += c;
        }
    }
    return out;
}

bool isBraceByte(unsigned char b) {
    return b == '{' || b == '|' || b == '}' || b >= 160;
}
bool isMarkupByte(unsigned char b) {
    return b == '"' || b == '&' || b == '<' || b == '>';
}

template <class Predicate> std::string removeBytes(std::string_view text, Predicate removed) {
    std::string out(text);
    // remove_if moves the kept bytes to the front and returns their new end; erase then cuts off
    // the leftover tail.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](char c) { return removed(static_cast<unsigned char>(c)); }),
              out.end());
    return out;
}

// One row of the legal-name table: bytes first..last become replacement (0 keeps the byte).
struct LegalNameRule {
    unsigned char first;
    unsigned char last;
    char replacement;
    LegalNameReport report;
};

constexpr LegalNameReport kept = LegalNameReport::unchanged;
constexpr LegalNameReport changed = LegalNameReport::changed;

// The ranges must cover 0 to 255 without a gap, because the lookup below dereferences its result
// without testing for the end of the table.
constexpr std::array<LegalNameRule, 31> legalNameRules = {{
    {0, 31, '_', changed},    {32, 32, '_', LegalNameReport::blanksOnly},
    {33, 33, 0, kept},        {34, 39, '_', changed},
    {40, 63, 0, kept},        {64, 64, '_', changed},
    {65, 159, 0, kept},       {160, 191, '_', changed},
    {192, 198, 'A', changed}, {199, 199, 'C', changed},
    {200, 203, 'E', changed}, {204, 207, 'I', changed},
    {208, 208, 'D', changed}, {209, 209, 'N', changed},
    {210, 214, 'O', changed}, {215, 216, '_', changed},
    {217, 220, 'U', changed}, {221, 221, 'Y', changed},
    {222, 223, '_', changed}, {224, 230, 'a', changed},
    {231, 231, 'c', changed}, {232, 235, 'e', changed},
    {236, 239, 'i', changed}, {240, 240, 'd', changed},
    {241, 241, 'n', changed}, {242, 246, 'o', changed},
    {247, 248, '_', changed}, {249, 252, 'u', changed},
    {253, 253, 'y', changed}, {254, 254, '_', changed},
    {255, 255, 'y', changed},
}};

const LegalNameRule& legalNameRule(unsigned char byte) {
    return *std::find_if(legalNameRules.begin(), legalNameRules.end(),
                         [&](const LegalNameRule& r) { return byte >= r.first && byte <= r.last; });
}

} // namespace

std::string titleEscape(std::string_view text) {
    // The three brace bytes are spelled out because isBraceByte would also escape bytes from 160
    // up, which a title keeps.
    return escapeBytes(
        text, [](unsigned char b) { return isMarkupByte(b) || b == '{' || b == '}' || b == '|'; });
}

std::string braceEscape(std::string_view text) {
    return escapeBytes(text, isBraceByte);
}

std::string markupEscape(std::string_view text) {
    return escapeBytes(text, [](unsigned char b) { return isBraceByte(b) || isMarkupByte(b); });
}

std::string removeTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t open = text.find('<', pos);
        // With no opening bracket left, close becomes npos as well, so one test covers a missing
        // opening and a missing closing bracket.
        std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
        if (close == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        // The tag runs to the first closing bracket, whatever lies between: in "<<a>>" positions 0
        // to 3 go and the last bracket is kept as text.
        out.append(text.substr(pos, open - pos));
        pos = close + 1;
    }
    return out;
}

std::string stripQuotes(std::string_view text) {
    return removeBytes(text, [](unsigned char b) { return b == '"' || b == '\''; });
}

std::string filterAscii(std::string_view text) {
    return removeBytes(text, [](unsigned char b) { return b >= 128; });
}

std::string asciiUpperCase(std::string_view text) {
    std::string out(text);
    // Comparing against fixed ranges keeps the result independent of the locale.
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string asciiLowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

LegalNameReport makeLegalName(std::string& name) {
    LegalNameReport report = LegalNameReport::unchanged;
    for (char& c : name) {
        const LegalNameRule& rule = legalNameRule(static_cast<unsigned char>(c));
        // A zero replacement marks a kept byte, so no row can turn a byte into zero.
        if (rule.replacement != 0) {
            c = rule.replacement;
        }
        // Relies on the order of the enum values: in "a b@c" the blank raises the report to
        // blanksOnly, the @ raises it to changed, and the final c cannot lower it.
        report = std::max(report, rule.report);
    }
    return report;
}

} // namespace twk
