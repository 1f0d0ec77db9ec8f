#pragma once

// "eval:" expressions: "eval:" term, then any number of ("+" or "-") term, where a term that
// begins with a digit is a number and any other term names an INTEGER object.

#include <functional>
#include <string>
#include <string_view>

namespace twk::engine {

enum class EvalMode {
    list,  // expressions only right after "{" or ","; "," and "}" also end a term
    plain, // expressions wherever "eval:" stands (INTEGER values)
};

// The number text of the INTEGER object of an upper-case name, empty when there is none.
using IntegerText = std::function<std::string(std::string_view upperName)>;

// The text with every expression replaced by the decimal text of its sum. A term without a
// number (an unknown name, a malformed number) counts nothing.
std::string evaluateExpressions(std::string_view text, EvalMode mode,
                                const IntegerText& integerText);

} // namespace twk::engine
