#include "generator/engine/reader_test_support.h"
#include "generator/engine/value_eval.h"

#include <gtest/gtest.h>

#include <map>

namespace twk::engine {
namespace {

// INTEGER objects A = 10, B = 3 and NEG = -4 as the integer list would answer.
std::string integers(std::string_view name) {
    static const std::map<std::string, std::string, std::less<>> values = {
        {"A", "10"}, {"B", "3"}, {"NEG", "-4"}, {"JUNK", "x1"}};
    auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

TEST(ValueEval, ListAndPlainMode) {
    struct Case {
        std::string_view text;
        EvalMode mode;
        std::string result;
    };
    const Case cases[] = {
        // List mode: only right after "{" or ","; "," and "}" end the expression.
        {"eval:a+b", EvalMode::list, "eval:a+b"},
        {"x{eval:a+b}|", EvalMode::list, "x{13}|"},
        {"x{80,eval:a-b,eval:5}|", EvalMode::list, "x{80,7,5}|"},
        {"x{eval:a|y{eval:b}", EvalMode::list, "x{10|y{3}"},
        {"x{1 eval:a}", EvalMode::list, "x{1 eval:a}"},
        {"x{eval:}", EvalMode::list, "x{0}"},
        // Plain mode: wherever it stands; only "|", "+" and "-" end a term.
        {"eval:a+b", EvalMode::plain, "13"},
        {"80 eval:a", EvalMode::plain, "80 10"},
        {"eval:a,b", EvalMode::plain, "0"}, // "a,b" is one unknown name
        {"eval:5}", EvalMode::plain, "5"},  // "5}" reads as 5
        {"eval:a|eval:b", EvalMode::plain, "10|3"},
        // Terms.
        {"eval:-5", EvalMode::plain, "-5"}, // an empty first term, then minus
        {"eval:-a-b", EvalMode::plain, "-13"},
        {"eval:a-neg", EvalMode::plain, "14"},
        {"eval:A+unknown+2", EvalMode::plain, "12"},
        {"eval:junk+12x", EvalMode::plain, "12"}, // a value without a number counts nothing
        {"eval:+-+", EvalMode::plain, "0"},
        {"EVAL:a", EvalMode::plain, "EVAL:a"}, // only lower case starts an expression
        {"eval:2147483647+2147483647", EvalMode::plain, "4294967294"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluateExpressions(c.text, c.mode, integers), c.result)
            << c.text << (c.mode == EvalMode::list ? " (list)" : " (plain)");
    }
}

using IntegerObjectsTest = ReaderTest;

TEST_F(IntegerObjectsTest, NamesDefinedLaterCountNothing) {
    parse("root=rowframe:head{eval:iMainH_Y+5}|body{*}|\r\n"
          "iMainH_Y=integer:80\r\n"
          "iLogo_X=integer:eval:imainh_y+20\r\n"
          "main=genpage:x{eval:ilogo_x-imainh_y,eval:later}|\r\n"
          "later=integer:7\r\n");
    EXPECT_EQ(object("ROOT").value, "head{5}|body{*}|");
    ASSERT_NE(run.findInList(EngineList::integers, "ILOGO_X"), nullptr);
    EXPECT_EQ(run.findInList(EngineList::integers, "ILOGO_X")->value, "100");
    EXPECT_EQ(object("MAIN").value, "x{20,0}|");
}

TEST_F(IntegerObjectsTest, IntegerValueIsEvaluatedInListModeFirst) {
    // The list pass turns "{eval:a}" into "{2}"; the plain pass then evaluates the rest.
    parse("a=integer:2\r\nb=integer:eval:a+1{eval:a}\r\n");
    EXPECT_EQ(run.findInList(EngineList::integers, "B")->value, "3");
}

} // namespace
} // namespace twk::engine
