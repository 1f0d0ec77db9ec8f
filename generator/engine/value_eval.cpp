/*
 * Copies a value and puts a decimal sum in the place of each expression it finds.
 * evaluateExpressions copies and looks for the start of an expression; the reader then moves the
 * same position over the terms and leaves it on the terminator, which the copying loop writes out
 * next.
 */
#include "generator/engine/value_eval.h"

#include "generator/engine/value_syntax.h"

namespace twk::engine {
namespace {

constexpr std::string_view expressionStart = "eval:";

class ExpressionReader {
  public:
    ExpressionReader(std::string_view text, EvalMode mode, const IntegerText& integerText)
        : text_(text), list_(mode == EvalMode::list), integerText_(integerText) {}

    // Reads the expression whose first term starts at pos; pos ends on its terminator.
    long long sum(std::size_t& pos) const {
        long long total = 0;
        bool negative = false;
        while (pos < text_.size() && !endsExpression(text_[pos])) {
            std::size_t start = pos;
            while (pos < text_.size() && !endsTerm(text_[pos])) {
                ++pos;
            }
            if (std::optional<int> number =
                    numberOf(numberText(text_.substr(start, pos - start)))) {
                // Widened before the minus is applied, because the negation of INT_MIN does not
                // fit an int.
                total += negative ? -static_cast<long long>(*number) : *number;
            }
            // The sign belongs to the next term. In "eval:-5" the first term is empty and counts
            // nothing, then the minus turns 5 into -5.
            negative = pos < text_.size() && text_[pos] == '-';
            if (pos < text_.size() && (text_[pos] == '-' || text_[pos] == '+')) {
                ++pos;
            }
        }
        return total;
    }

  private:
    bool endsExpression(char c) const { return c == '|' || (list_ && (c == ',' || c == '}')); }
    bool endsTerm(char c) const { return c == '+' || c == '-' || endsExpression(c); }

    std::string numberText(std::string_view term) const {
        if (!term.empty() && term[0] >= '0' && term[0] <= '9') {
            return std::string(term);
        }
        // Integer objects are looked up by upper-case name, so "a" and "A" mean the same object.
        return integerText_(asciiUpperCase(term));
    }

    // The text and the lookup function are only referred to, so both must outlive the reader.
    std::string_view text_;
    bool list_;
    const IntegerText& integerText_;
};

bool opensField(char c) {
    return c == '{' || c == ',';
}

} // namespace

std::string evaluateExpressions(std::string_view text, EvalMode mode,
                                const IntegerText& integerText) {
    ExpressionReader reader(text, mode, integerText);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (mode == EvalMode::list) {
            while (pos < text.size() && !opensField(text[pos])) {
                out += text[pos++];
            }
        }
        if (pos < text.size() && opensField(text[pos])) {
            out += text[pos++];
        }
        // pos may equal the size here; substr allows that and gives an empty view, so nothing more
        // is copied.
        if (text.substr(pos).starts_with(expressionStart)) {
            pos += expressionStart.size();
            out += std::to_string(reader.sum(pos));
        } else if (pos < text.size()) {
            out += text[pos++];
        }
    }
    return out;
}

} // namespace twk::engine
