/*
 * Checks the screen scaling, the colour parser and the formats built from settings, first with no
 * values loaded and then with a mix of good and bad ones. Heights are in twips, so the expected
 * numbers are the pixel size times the twips per pixel of the dpi passed in.
 */
#include "designer/editor/display_formats.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

constexpr unsigned linkBit = maskBit(SubformatKind::link);
constexpr unsigned boldBit = maskBit(SubformatKind::bold);

TEST(DisplayFormats, TwipsPerPixelFollowTheScreen) {
    EXPECT_EQ(twipsPerPixel(96), 15);
    EXPECT_EQ(twipsPerPixel(120), 12);
}

TEST(DisplayFormats, ColoursNeedThreeHexNumbers) {
    EXPECT_EQ(parseColour("ff6600"), 0xff6600u);
    EXPECT_EQ(parseColour("0A0b0C"), 0x0a0b0cu);
    // Two complete numbers are not enough; the third is missing.
    EXPECT_EQ(parseColour("ff66"), std::nullopt);
    EXPECT_EQ(parseColour("zz0000"), std::nullopt);
    EXPECT_EQ(parseColour(""), std::nullopt);
}

TEST(DisplayFormats, DefaultsWithoutSettings) {
    const DisplayFormats f = buildDisplayFormats(CCfgContainter::editorStore(), 96);
    const CharFormat& h1 = f.of(BlockFormat::h1).byMask[0];
    EXPECT_EQ(h1.height, 16 * 15);
    EXPECT_EQ(h1.colour, 0x000066u);
    EXPECT_EQ(h1.face, "Arial");
    EXPECT_EQ(h1.pitchAndFamily, PitchAndFamily::swiss);
    EXPECT_EQ(f.of(BlockFormat::h2).byMask[0].height, 14 * 15);
    EXPECT_EQ(f.of(BlockFormat::h2).byMask[0].colour, 0x000033u);
    EXPECT_EQ(f.of(BlockFormat::paragraph).byMask[0].height, 10 * 15);
    EXPECT_EQ(f.of(BlockFormat::paragraph).byMask[0].colour, 0u);
    // With no link colour set, the default applies in place of the paragraph's black.
    EXPECT_EQ(f.of(BlockFormat::paragraph).byMask[linkBit].colour, 0xff6666u);
    EXPECT_FALSE(f.background);
}

TEST(DisplayFormats, EffectsByMaskAndTheInlineFormat) {
    CCfgContainter settings = CCfgContainter::editorStore();
    // h1size is deliberately not a number, so the headline must fall back to 16 while the valid
    // settings beside it still apply.
    settings.addFileText("color.afg=00ff00\r\ncolor.pfg=112233\r\nfont.tpsize=12\r\n"
                         "font.tpname=Verdana\r\ncolor.pbg=eeeeee\r\nfont.h1size=x\r\n");
    const DisplayFormats f = buildDisplayFormats(settings, 120);
    const DisplayFormat& p = f.of(BlockFormat::paragraph);
    // The height is 12 pixels at 12 twips each, 144 in all.
    EXPECT_EQ(p.byMask[boldBit],
              (CharFormat{true, false, false, 144, 0, 0x112233, "Verdana", PitchAndFamily::swiss}));
    // The underline comes from the link bit alone, as the underline bit is not set.
    EXPECT_EQ(p.byMask[linkBit],
              (CharFormat{false, false, true, 144, 0, 0x00ff00, "Verdana", PitchAndFamily::swiss}));
    // An image bit must leave the character format as it is.
    EXPECT_EQ(p.byMask[maskBit(SubformatKind::image)], p.byMask[0]);
    EXPECT_EQ(f.of(BlockFormat::h1).byMask[0].height, 16 * 12);
    EXPECT_EQ(f.background, 0xeeeeeeu);

    const DisplayFormat& inlineHtml = f.of(BlockFormat::inlineHtml);
    // Bold and underline have no effect on inline HTML, and the height stays 200 although the
    // screen is at 120 dpi. The colour is that of the paragraph setting.
    EXPECT_EQ(inlineHtml.byMask[boldBit | maskBit(SubformatKind::underline)],
              (CharFormat{false, true, false, 200, 0, 0x112233, "Courier New",
                          PitchAndFamily::modernFixed}));
    EXPECT_EQ(inlineHtml.byMask[linkBit], (CharFormat{false, true, true, 200, 0, 0x00ff00,
                                                      "Courier New", PitchAndFamily::modernFixed}));
}

} // namespace
} // namespace twk
