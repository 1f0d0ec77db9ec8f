#include "designer/imagetool/image_tool_rules.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

TEST(ImageToolRules, SizeFieldTakesOneToFourDigitsWithoutLeadingZero) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {{"1", 1},    {"9999", 9999}, {"640", 640}, {"0", {}},
                          {"012", {}}, {"12345", {}},  {"", {}},     {"1a", {}},
                          {"+1", {}},  {" 12", {}},    {"-5", {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(sizeFieldValue(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ImageToolRules, KeepAspectFollowsTheSourceAndStaysInsideTheMaximum) {
    struct Case {
        int value;
        ImageSide changed;
        ImageSide other;
        SidePair expected;
    };
    const Case cases[] = {
        // Wide source, width typed: the height follows.
        {1000, {3000, 2000}, {1500, 2000}, {1000, 500}},
        // Wider than the maximum: the largest size inside it.
        {2500, {3000, 2000}, {1500, 2000}, {2000, 1000}},
        // Tall source: a width whose height would pass the maximum height.
        {800, {1000, 2000}, {3000, 2000}, {666, 2000}},
        // Height typed on a wide source (the mirror case).
        {900, {1500, 2000}, {3000, 2000}, {900, 1800}},
        {1200, {1500, 2000}, {3000, 2000}, {1000, 2000}},
        // A side that would be 0 becomes 1.
        {5, {9999, 9999}, {1, 9999}, {5, 1}},
        // The home button's maximum.
        {400, {800, 200}, {400, 200}, {200, 100}},
    };
    for (const Case& c : cases) {
        SidePair got = keepAspect(c.value, c.changed, c.other);
        EXPECT_EQ(got.changed, c.expected.changed) << c.value << " of " << c.changed.source;
        EXPECT_EQ(got.other, c.expected.other) << c.value << " of " << c.changed.source;
    }
}

TEST(ImageToolRules, OutputNameIsTheLowerCaseBaseWithTheFormatsExtension) {
    struct Case {
        const char* base;
        OutputFormat format;
        const char* name;
    };
    const Case cases[] = {
        {"My Photo.JPG", OutputFormat::jpg, "my_photo.jpg"},
        {"Anim.GIF", OutputFormat::gif, "anim.gif"},
        {"a.b.PNG", OutputFormat::png, "a.b.png"},
        {"NoExtension", OutputFormat::png, "noextension.png"},
        {"two  blanks.bmp", OutputFormat::jpg, "two__blanks.jpg"},
        // Only ASCII letters change case.
        {"\xC9t\xE9 Bild.jpg", OutputFormat::jpg, "\xC9t\xE9_bild.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outputNameFor(c.base, c.format), c.name) << c.base;
    }
}

TEST(ImageToolRules, FirstNonAsciiAndExtensions) {
    EXPECT_EQ(firstNonAscii("plain_name.jpg"), std::nullopt);
    EXPECT_EQ(firstNonAscii("caf\xE9_\xFC.jpg"), '\xE9');
    EXPECT_TRUE(hasExtension("Anim.GIF", ".gif"));
    EXPECT_TRUE(hasExtension("x.png", ".PNG"));
    EXPECT_FALSE(hasExtension("gif", ".gif"));
    EXPECT_FALSE(hasExtension("x.png.jpg", ".png"));
}

} // namespace
} // namespace twk
