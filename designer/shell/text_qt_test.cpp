#include "designer/shell/text_qt.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

TEST(TextQt, CharactersOutsideTheCodePageAreFoundOnceEach) {
    struct Case {
        QString text;
        std::vector<char32_t> outside;
    };
    const Case cases[] = {
        {QStringLiteral("Caf\u00e9 \u20ac 5 \u2013 ?"), {}},
        {QStringLiteral("\U0001F600a\u6F22\U0001F600b\u6F22"), {0x1F600, 0x6F22}},
        {QStringLiteral("\u0141\u00f3d\u017a"), {0x141, 0x17A}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(charactersOutsideCp1252(c.text), c.outside) << c.text.toStdString();
    }
    EXPECT_EQ(codePointList({0x1F600, 0x141}), "U+1F600, U+0141");
}

} // namespace
} // namespace twk
