#include "generator/engine/description_values.h"

#include "common/file_stamp.h"
#include "common/text_forms.h"
#include "generator/engine/description_line.h"
#include "generator/engine/parsed_obj.h"
#include "generator/engine/value_text.h"

#include <algorithm>
#include <unordered_set>

namespace twk::engine {
namespace {

// The key of a plain NAME or TITLE line, or nothing for any other line: one "." between an
// owner of letters, digits and "_" and the attribute, and the value a plain text and "|".
std::optional<std::string> valueKey(std::string_view namePart, std::string_view value) {
    std::size_t dot = namePart.find('.');
    if (dot == 0 || dot == std::string_view::npos || namePart.size() > ParsedObj::nameLimit) {
        return std::nullopt;
    }
    std::string_view owner = namePart.substr(0, dot);
    bool ownerFits = std::all_of(owner.begin(), owner.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
    std::string key = asciiUpperCase(namePart);
    std::string_view attribute = std::string_view(key).substr(dot + 1);
    if (!ownerFits || (attribute != "NAME" && attribute != "TITLE") || !value.ends_with('|') ||
        !isPlainValue(value.substr(0, value.size() - 1))) {
        return std::nullopt;
    }
    return key;
}

} // namespace

DescriptionValues DescriptionValues::of(std::string_view description) {
    DescriptionValues result;
    std::string skeleton;
    skeleton.reserve(description.size());
    std::unordered_set<std::string> keys;
    std::size_t pos = 0;
    std::size_t done = 0;
    while (std::optional<DescriptionLine> line = nextDescriptionLine(description, pos)) {
        std::optional<std::string> key = valueKey(line->namePart, line->value);
        if (!key) {
            continue;
        }
        // The text is left out of the skeleton; everything else of the line stays.
        std::size_t textAt = static_cast<std::size_t>(line->value.data() - description.data());
        std::size_t textLength = line->value.size() - 1;
        skeleton.append(description.substr(done, textAt - done));
        done = textAt + textLength;
        result.ambiguous = result.ambiguous || !keys.insert(*key).second;
        result.values.emplace_back(std::move(*key), std::string(line->value.substr(0, textLength)));
    }
    skeleton.append(description.substr(done));
    result.skeletonHash = contentHash(skeleton);
    return result;
}

} // namespace twk::engine
