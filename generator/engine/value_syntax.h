#pragma once

// The inner syntax of values: items separated by "|", each a name part with optional
// parameters in braces, the parameters a list of fields separated by ",". An entity
// ("&" up to the next ";") is passed as a whole while looking for "{", "}" and "|".

#include "common/text_forms.h"
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twk::engine {

// One step through an item list: the text taken from the item and the position of the next
// item (just after its "|"), or nothing when no item follows.
struct ItemStep {
    std::string text;
    std::optional<std::size_t> next;
};

// The name part of the item at pos.
ItemStep nextItem(std::string_view value, std::size_t pos);

// The parameters of the item at pos: the text between its "{" and "}", empty when the item
// has no braces or its "}" is missing before the next "|".
ItemStep itemParameters(std::string_view value, std::size_t pos);

// Field n (from 1) of a parameter text; nothing when the text has fewer than n fields.
std::optional<std::string> field(std::string_view parameters, int n);

// The name part of item n of a per-language value, or of item 1 when item n is missing or
// empty; used tells which one (n or 1).
struct LanguageItem {
    std::string text;
    int used = 1;
};
LanguageItem languageItem(std::string_view value, int n);

// The name part of the first item.
std::string firstItemName(std::string_view value);

// The name parts of all items, in order, empty ones included.
std::vector<std::string> itemNames(std::string_view value);

// The name part and the parameters of one item.
struct Item {
    std::string name;
    std::string parameters;
};
// All items of a value, in order, empty ones included.
std::vector<Item> items(std::string_view value);

// The leading decimal integer of a text as a "%d" conversion reads it (leading white space,
// optional sign, digits); nothing when there is none. Values beyond the int range are held
// at its ends.
std::optional<int> numberOf(std::string_view text);

} // namespace twk::engine
