/*
 * Checks the conversions in both directions: every byte value through UTF-16 and UTF-8, chosen
 * pairs of byte and code point, and input that the code page can't hold.
 */
#include "common/cp1252.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

TEST(Cp1252, AllBytesRoundTripThroughUtf16AndUtf8) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    EXPECT_EQ(utf16ToCp1252(cp1252ToUtf16(bytes)), bytes);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(bytes)), bytes);
}

TEST(Cp1252, KnownCodePoints) {
    struct Case {
        unsigned char byte;
        char32_t codePoint;
    };
    for (Case c : {Case{0x41, U'A'}, Case{0x80, 0x20AC}, Case{0x81, 0x81}, Case{0x8D, 0x8D},
                   Case{0x8F, 0x8F}, Case{0x90, 0x90}, Case{0x9D, 0x9D}, Case{0x92, 0x2019},
                   Case{0x9F, 0x0178}, Case{0xE9, 0xE9}, Case{0xFF, 0xFF}}) {
        // The cast to int makes a failure print the byte's number instead of a raw character.
        EXPECT_EQ(cp1252ToUnicode(c.byte), c.codePoint) << int(c.byte);
        EXPECT_EQ(static_cast<unsigned char>(unicodeToCp1252(c.codePoint)), c.byte);
    }
}

TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks) {
    // The three-byte and the four-byte character each become one '?', not one per byte.
    EXPECT_EQ(utf8ToCp1252("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD \xF0\x9F\x98\x80"),
              "caf\xE9 \x80 ? ?");
    EXPECT_EQ(utf16ToCp1252(u"\u4E2D\U0001F600"), "??");
    // 0xFF can't start a sequence and 0xC3 lacks its second byte, so each gives its own '?'.
    EXPECT_EQ(utf8ToCp1252("\xFF\xC3"), "??");
}

} // namespace
} // namespace twk
