/*
 * Checks that leading bytes select the source format and that the extension selects the target
 * format. Both tests also cover input that must yield no format, such as SVG text or a name
 * without an extension.
 */
#include "twimg/image_format.h"

#include <gtest/gtest.h>
#include <string>

namespace twk::twimg {
namespace {

using namespace std::string_literals;

TEST(ImageFormat, SniffsOnlyTheFormatsReadByLeadingBytes) {
    // Zero bytes fill the head up to offset 2048, where the PCD marker is expected.
    std::string pcd(2048, '\0');
    pcd += "PCD_IPI";
    struct Case {
        std::string head;
        const char* format; // null: refused
    };
    // The s suffix keeps the full length of each literal, so the zero byte in the BMP row is not
    // taken as its end.
    const Case cases[] = {
        {"\xFF\xD8\xFF\xE0rest"s, "JPEG"},
        {"\x89PNG\r\n\x1A\n...."s, "PNG"},
        {"GIF89a..."s, "GIF"},
        {"GIF87a..."s, "GIF"},
        {"BM\x36\x00"s, "BMP"},
        {pcd, "PCD"},
        {"<?xml version=\"1.0\"?><svg>"s, nullptr},
        {"push graphic-context"s, nullptr},
        {"%!PS-Adobe-3.0"s, nullptr},
        {"\xFF\xD8"s, nullptr}, // cut short
        {""s, nullptr},
    };
    for (const Case& c : cases) {
        std::optional<std::string_view> format = sniffFormat(c.head);
        if (c.format) {
            ASSERT_TRUE(format) << c.format;
            EXPECT_EQ(*format, c.format);
        } else {
            EXPECT_FALSE(format) << c.head;
        }
    }
}

TEST(ImageFormat, TargetFormatFollowsTheExtension) {
    // An empty optional compares unequal to the text, so an unrecognised name fails the check
    // without being dereferenced.
    EXPECT_EQ(targetFormat("a/b/photo.jpg"), "JPEG");
    EXPECT_EQ(targetFormat("PHOTO.JPEG"), "JPEG");
    EXPECT_EQ(targetFormat("x.Png"), "PNG");
    EXPECT_EQ(targetFormat("x.gif"), "GIF");
    EXPECT_EQ(targetFormat("x.bmp"), "BMP");
    EXPECT_FALSE(targetFormat("x.svg"));
    EXPECT_FALSE(targetFormat("noextension"));
    EXPECT_FALSE(targetFormat("folder.jpg/file"));
}

} // namespace
} // namespace twk::twimg
