/*
 * Tables of inputs and expected results for the readers of items, parameters, fields, languages
 * and numbers. Each test runs through its whole table with checks that do not stop it, and prints
 * the input of a row that fails, so several wrong rows show up in one run.
 */
#include "generator/engine/value_syntax.h"

#include <gtest/gtest.h>

#include <climits>

namespace twk::engine {
namespace {

TEST(ValueSyntax, ItemNames) {
    struct Case {
        std::string_view value;
        std::vector<std::string> names;
    };
    // A lone "|" and an empty value give the same single empty name, because reading starts at 0
    // in both cases and a closing "|" opens no further item.
    const Case cases[] = {
        {"a|b|c", {"a", "b", "c"}},
        {"a|b|c|", {"a", "b", "c"}}, // a trailing "|" changes nothing
        {"|", {""}},                 // one empty item
        {"", {""}},
        {"a||b", {"a", "", "b"}},
        {"top{80}|main{*,x}|", {"top", "main"}},
        {"a{1|b", {"a", "b"}},               // "|" ends an item inside braces too
        {"x&amp|{;y|z", {"x&amp|{;y", "z"}}, // an entity holds "|" and "{"
        {"a&b|c", {"a&b|c"}},                // "&" without ";" runs to the end
        {"a{b&c}|d", {"a"}},                 // the entity swallows "}" and "|"
        {"&;{p}|q", {"&;", "q"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(itemNames(c.value), c.names) << c.value;
    }
}

TEST(ValueSyntax, ItemParametersAndNextPosition) {
    struct Case {
        std::string_view value;
        std::size_t pos;
        std::string parameters;
        std::optional<std::size_t> next;
    };
    // Positions count bytes from 0: in "top{80}|main{*}|" the first "|" is at 7, so the next item
    // starts at 8. In "a{b}c{d}|" just the first pair of braces is read, and the rest up to "|" is
    // passed over.
    const Case cases[] = {
        {"top{80}|main{*}|", 0, "80", 8},
        {"top{80}|main{*}|", 8, "*", std::nullopt},
        {"plain|x", 0, "", 6},
        {"open{80|x{1}", 0, "", 8}, // no "}" before the next "|"
        {"open{80", 0, "", std::nullopt},
        {"e{&x};1}|y", 0, "&x};1", 9}, // "}" inside an entity does not close
        {"a{b}c{d}|", 0, "b", std::nullopt},
        {"a{}|", 0, "", std::nullopt},
        {"a", 5, "", std::nullopt}, // past the end
    };
    for (const Case& c : cases) {
        ItemStep step = itemParameters(c.value, c.pos);
        EXPECT_EQ(step.text, c.parameters) << c.value << " at " << c.pos;
        // The next position is checked even for rows without parameters, since a walk over the
        // items depends on it.
        EXPECT_EQ(step.next, c.next) << c.value << " at " << c.pos;
    }
}

TEST(ValueSyntax, Fields) {
    struct Case {
        std::string_view parameters;
        int n;
        std::optional<std::string> field;
    };
    // Blanks around a field are kept, and field 0 gives nothing because counting starts at 1.
    const Case cases[] = {
        {"600,80,0,5", 1, "600"}, {"600,80,0,5", 4, "5"}, {"600,80,0,5", 5, std::nullopt},
        {"a,b", 3, std::nullopt}, {"a,", 2, ""},          {"", 1, ""},
        {"", 2, std::nullopt},    {" a , b", 2, " b"},    {"a,b", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(field(c.parameters, c.n), c.field) << c.parameters << " field " << c.n;
    }
}

TEST(ValueSyntax, LanguageItems) {
    struct Case {
        std::string_view value;
        int n;
        std::string text;
        int used;
    };
    // The rows with a missing item, an empty item and n = 0 all fall back to item 1. In "|x" item
    // 1 is itself empty and is still the answer.
    const Case cases[] = {
        {"Home|Start|", 1, "Home", 1},
        {"Home|Start|", 2, "Start", 2},
        {"Home|", 2, "Home", 1},
        {"Home||Accueil", 2, "Home", 1},
        {"Home||Accueil", 3, "Accueil", 3},
        {"Home|Start", 0, "Home", 1},
        {"a{1}|b{2}", 2, "b", 2},
        {"|x", 1, "", 1},
    };
    for (const Case& c : cases) {
        LanguageItem item = languageItem(c.value, c.n);
        EXPECT_EQ(item.text, c.text) << c.value << " language " << c.n;
        EXPECT_EQ(item.used, c.used) << c.value << " language " << c.n;
    }
}

TEST(ValueSyntax, NumberOfText) {
    struct Case {
        std::string_view text;
        std::optional<int> number;
    };
    // Reading stops at the first byte that is no digit, so "12abc" is 12. A sign needs a digit
    // right after it, which is why "- 3" has no number.
    const Case cases[] = {
        {"80", 80},
        {"-5", -5},
        {"+7x", 7},
        {"  12", 12},
        {"12abc", 12},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"- 3", std::nullopt},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberOf(c.text), c.number) << c.text;
    }
}

} // namespace
} // namespace twk::engine
