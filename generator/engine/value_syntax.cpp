/*
 * Splits values into items, parameters and fields, and reads numbers from text. The item readers
 * share one scan that jumps over entities, and each step returns the position of the next item, so
 * a caller walks a value by passing that position back until there is none. Nothing is kept
 * between calls.
 */
#include "generator/engine/value_syntax.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

namespace twk::engine {
namespace {

// The bytes a scan stops at, looked up in a table: values are scanned again and again.
class StopBytes {
  public:
    constexpr explicit StopBytes(std::string_view stops) {
        for (char c : stops) {
            // The cast keeps the index within 0 to 255 where char is signed; a byte above 127
            // would otherwise give a negative index.
            stop_[static_cast<unsigned char>(c)] = true;
        }
    }
    constexpr bool operator()(char c) const { return stop_[static_cast<unsigned char>(c)]; }

  private:
    std::array<bool, 256> stop_{};
};

constexpr StopBytes itemEnd("|");
constexpr StopBytes namePartEnd("{|");
constexpr StopBytes parametersEnd("}|");

// Moves pos forward to the first of the stop bytes or the end, jumping over entities. An
// entity without its ";" runs to the end of the text.
std::size_t scanTo(std::string_view value, std::size_t pos, const StopBytes& stops) {
    // A stop byte is looked for before an entity is, so pos must not start inside an entity, or
    // its remaining bytes would count as syntax.
    while (pos < value.size() && !stops(value[pos])) {
        if (value[pos] == '&') {
            std::size_t end = value.find(';', pos + 1);
            pos = end == std::string_view::npos ? value.size() : end + 1;
        } else {
            ++pos;
        }
    }
    return pos;
}

// The position after the "|" that ends the item at pos (scanning from its name part or
// parameters), or nothing when no item follows.
std::optional<std::size_t> followingItem(std::string_view value, std::size_t pos) {
    pos = scanTo(value, pos, itemEnd);
    // A "|" as the last byte ends its item without opening another: in "a|b|" the second "|" is at
    // 3 of 4 bytes, so nothing follows "b".
    if (pos >= value.size() || pos + 1 >= value.size()) {
        return std::nullopt;
    }
    return pos + 1;
}

// Plain comparisons do not depend on the locale and take any char value, which std::isspace does
// not.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

ItemStep nextItem(std::string_view value, std::size_t pos) {
    if (pos >= value.size()) {
        return {};
    }
    std::size_t end = scanTo(value, pos, namePartEnd);
    // The search goes on from the end of the name part, so parameters are passed over on the way
    // to the "|".
    return {std::string(value.substr(pos, end - pos)), followingItem(value, end)};
}

ItemStep itemParameters(std::string_view value, std::size_t pos) {
    if (pos >= value.size()) {
        return {};
    }
    std::size_t at = scanTo(value, pos, namePartEnd);
    std::string parameters;
    if (at < value.size() && value[at] == '{') {
        std::size_t open = at;
        // Stopping at "|" as well keeps an unclosed brace from reaching into the next item:
        // "open{80|x{1}" stops at 7, gives no parameters and goes on at 8.
        at = scanTo(value, open + 1, parametersEnd);
        if (at < value.size() && value[at] == '}') {
            parameters = value.substr(open + 1, at - open - 1);
        }
    }
    return {std::move(parameters), followingItem(value, at)};
}

std::optional<std::string> field(std::string_view parameters, int n) {
    if (n < 1) {
        return std::nullopt;
    }
    int index = 1;
    std::size_t start = 0;
    // The end of the text closes a field just as a comma does, so "a," has an empty second field
    // and an empty text has one empty field. Entities are not jumped over here: a comma inside one
    // separates too.
    for (std::size_t at = 0;; ++at) {
        bool atEnd = at == parameters.size();
        if (!atEnd && parameters[at] != ',') {
            continue;
        }
        if (index == n) {
            return std::string(parameters.substr(start, at - start));
        }
        if (atEnd) {
            return std::nullopt;
        }
        ++index;
        start = at + 1;
    }
}

LanguageItem languageItem(std::string_view value, int n) {
    // The items are passed as views: only the one taken is copied.
    auto namePart = [value](std::size_t pos) {
        // Unlike nextItem this does not check pos, which is either 0 or a position that
        // followingItem found inside the value.
        std::size_t end = scanTo(value, pos, namePartEnd);
        return std::pair{value.substr(pos, end - pos), followingItem(value, end)};
    };
    auto [first, next] = namePart(0);
    // For n below 2 the loop is skipped and item 1 is the answer.
    for (int index = 2; index <= n && next; ++index) {
        auto [text, following] = namePart(*next);
        // An empty item n does not count as found: "Home||Accueil" with n = 2 falls through to
        // "Home" and reports 1, while n = 3 gives "Accueil".
        if (index == n && !text.empty()) {
            return {std::string(text), n};
        }
        next = following;
    }
    return {std::string(first), 1};
}

std::string firstItemName(std::string_view value) {
    return nextItem(value, 0).text;
}

std::vector<std::string> itemNames(std::string_view value) {
    std::vector<std::string> names;
    // Starting at 0 without looking at the size gives an empty value one empty name.
    std::optional<std::size_t> pos = 0;
    while (pos) {
        ItemStep step = nextItem(value, *pos);
        names.push_back(std::move(step.text));
        pos = step.next;
    }
    return names;
}

std::vector<Item> items(std::string_view value) {
    std::vector<Item> all;
    std::optional<std::size_t> pos = 0;
    while (pos) {
        ItemStep name = nextItem(value, *pos);
        // Both calls start at the same item and find the same next position, so either result
        // could lead on.
        all.push_back({std::move(name.text), itemParameters(value, *pos).text});
        pos = name.next;
    }
    return all;
}

std::optional<int> numberOf(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at >= text.size() || !isDigit(text[at])) {
        return std::nullopt;
    }
    long long magnitude = 0;
    constexpr long long limit = static_cast<long long>(INT_MAX) + 1;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        // Held at the limit after each digit, the product stays far inside long long however many
        // digits follow.
        magnitude = std::min(limit, magnitude * 10 + (text[at] - '0'));
    }
    // The limit is one above INT_MAX so that INT_MIN can be reached: "-99999999999" stops at
    // 2147483648 and becomes -2147483648, while the positive text is cut to 2147483647.
    long long number = negative ? -magnitude : std::min<long long>(magnitude, INT_MAX);
    return static_cast<int>(number);
}

} // namespace twk::engine
