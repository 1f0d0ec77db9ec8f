/*
 * Checks the text conversions with small inputs and exact results, most of them chosen around the
 * edges of the byte ranges. High bytes are written as hexadecimal escapes, so the tests do not
 * depend on the encoding of the source.
 */
#include "common/text_forms.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

struct FormCase {
    std::string input;
    std::string expected;
};

// The byte 0xE9 and the apostrophe must come through, which sets title escaping apart from the
// forms tested next.
TEST(TextForms, TitleEscaping) {
    for (const FormCase& c :
         std::initializer_list<FormCase>{{"<b>&{x}", "&#60;b&#62;&#38;&#123;x&#125;"},
                                         {"a|b\"c", "a&#124;b&#34;c"},
                                         {"Caf\xE9 'x'", "Caf\xE9 'x'"},
                                         {"", ""}}) {
        EXPECT_EQ(titleEscape(c.input), c.expected) << c.input;
    }
}

TEST(TextForms, BraceAndMarkupEscaping) {
    // 0x9F and 0xA0 lie on either side of the limit at 160: the first is copied, the second
    // escaped.
    EXPECT_EQ(braceEscape("{a|b}\xA0\xFF<&>\"\x9F"), "&#123;a&#124;b&#125;&#160;&#255;<&>\"\x9F");
    EXPECT_EQ(markupEscape("{a|b}\xE9<&>\"'"), "&#123;a&#124;b&#125;&#233;&#60;&#38;&#62;&#34;'");
}

TEST(TextForms, TagRemoval) {
    // In "<i>a<b" the complete tag goes, while the later bracket has no partner and stays.
    for (const FormCase& c : std::initializer_list<FormCase>{{"a<b>c</b>d", "acd"},
                                                             {"x < y", "x < y"},
                                                             {"<i>a<b", "a<b"},
                                                             {"<<a>>", ">"},
                                                             {"no tags", "no tags"}}) {
        EXPECT_EQ(removeTags(c.input), c.expected) << c.input;
    }
}

TEST(TextForms, QuoteStrippingAndAsciiFiltering) {
    EXPECT_EQ(stripQuotes("it's \"quoted\""), "its quoted");
    // 0x7F is the last byte kept and 0x80 the first one removed.
    EXPECT_EQ(filterAscii("Caf\xE9 \x80\x7F!"), "Caf \x7F!");
}

TEST(TextForms, CaseChangesTouchOnlyAsciiLetters) {
    // The @ comes just before A and the opening brace just after z, so a range one byte too wide
    // would show.
    EXPECT_EQ(asciiUpperCase("main_body2 \xe4\xe9{x}@"), "MAIN_BODY2 \xe4\xe9{X}@");
    EXPECT_EQ(asciiLowerCase("Index.HTM \xc4rger[Z]"), "index.htm \xc4rger[z]");
}

TEST(TextForms, LegalNameConversion) {
    struct Case {
        std::string input;
        std::string expected;
        LegalNameReport report;
    };
    // The strings of accented letters take the first byte of each range that maps to a letter. The
    // case with a zero byte gives its length, as the literal would otherwise end at that byte.
    for (const Case& c : std::initializer_list<Case>{
             {"photo.png", "photo.png", LegalNameReport::unchanged},
             {"my pic.bmp", "my_pic.bmp", LegalNameReport::blanksOnly},
             {"Caf\xE9", "Cafe", LegalNameReport::changed},
             {"@", "_", LegalNameReport::changed},
             {"a b@c", "a_b_c", LegalNameReport::changed},
             {"#$%&'\"", "______", LegalNameReport::changed},
             {"!~\x7F\x80\x9F", "!~\x7F\x80\x9F", LegalNameReport::unchanged},
             {"\xC0\xC7\xC8\xCC\xD0\xD1\xD2\xD9\xDD", "ACEIDNOUY", LegalNameReport::changed},
             {"\xE0\xE7\xE8\xEC\xF0\xF1\xF2\xF9\xFD\xFF", "aceidnouyy", LegalNameReport::changed},
             {"\xA0\xBF\xD7\xD8\xDE\xDF\xF7\xF8\xFE", "_________", LegalNameReport::changed},
             {std::string("a\0b", 3), "a_b", LegalNameReport::changed}}) {
        // The conversion works in place, so it gets a copy of the constant case.
        std::string name = c.input;
        EXPECT_EQ(makeLegalName(name), c.report) << c.input;
        EXPECT_EQ(name, c.expected);
    }
}

} // namespace
} // namespace twk
