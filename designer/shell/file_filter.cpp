/*
 * Turns a filter string, in which descriptions and pattern lists alternate between "|" characters,
 * into one Qt filter per pair and a default suffix. dialogFilters splits at "|", then splits each
 * pattern list at ";" and joins it again with blanks. The patterns inside the description are cut
 * off and replaced by those of the list.
 */
#include "designer/shell/file_filter.h"

namespace twk {
namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Keeps empty parts, so the result has at least one element: "A|*.a||" gives "A", "*.a", "" and
// "".
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

// "*.ttp" gives "ttp"; "*.*", "*" and names without a wildcard give nothing.
std::string suffixOf(std::string_view pattern) {
    if (!pattern.starts_with("*.")) {
        return {};
    }
    std::string_view suffix = pattern.substr(2);
    return suffix.find_first_of("*?") == std::string_view::npos ? std::string(suffix)
                                                                : std::string();
}

} // namespace

DialogFilters dialogFilters(std::string_view designerFilter) {
    DialogFilters result;
    std::vector<std::string_view> parts = split(designerFilter, '|');
    // Takes whole pairs only, so a last description without a pattern list is ignored. In
    // "A|*.a||" the second pair has an empty description, which ends the loop.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string_view description = trimmed(parts[i]);
        if (description.empty()) {
            break;
        }
        // Without a "(" find gives npos, and substr then keeps the whole description.
        std::string_view name = trimmed(description.substr(0, description.find('(')));
        std::string patterns;
        for (std::string_view pattern : split(parts[i + 1], ';')) {
            pattern = trimmed(pattern);
            if (pattern.empty()) {
                continue;
            }
            // Holds just for the first non-empty pattern of the first filter, because a filter is
            // pushed after its patterns are gathered.
            if (result.filters.empty() && patterns.empty()) {
                result.defaultSuffix = suffixOf(pattern);
            }
            patterns += (patterns.empty() ? "" : " ") + std::string(pattern);
        }
        result.filters.push_back(std::string(name) + " (" + patterns + ")");
    }
    return result;
}

} // namespace twk
