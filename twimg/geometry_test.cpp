/*
 * Checks the geometry parser with accepted and refused texts, then the size calculation with
 * sources run through parsed geometries. The cases sit in tables, and each check prints the text
 * of its row when it fails.
 */
#include "twimg/geometry.h"

#include <gtest/gtest.h>

namespace twk::twimg {
namespace {

TEST(Geometry, ParsesSizesAndFlags) {
    struct Case {
        const char* text;
        std::size_t width, height;
        bool exact, shrinkOnly;
    };
    // The last row joins the smallest and largest allowed sides with both flags in their required
    // order.
    const Case cases[] = {
        {"120x80", 120, 80, false, false},
        {"600x600>", 600, 600, false, true},
        {"40x30!", 40, 30, true, false},
        {"1x29999!>", 1, 29999, true, true},
    };
    for (const Case& c : cases) {
        std::optional<Geometry> g = parseGeometry(c.text);
        // Stops the test on an empty result, since the lines below dereference it.
        ASSERT_TRUE(g) << c.text;
        EXPECT_EQ(g->width, c.width) << c.text;
        EXPECT_EQ(g->height, c.height) << c.text;
        EXPECT_EQ(g->exact, c.exact) << c.text;
        EXPECT_EQ(g->shrinkOnly, c.shrinkOnly) << c.text;
    }
}

TEST(Geometry, RefusesMalformedText) {
    // Among these, 30000 is one above the largest side, "10x10>!" has the flags in the wrong
    // order, and "10x10 " ends in a blank that no parsing step consumes.
    for (const char* text : {"", "120", "x80", "120x", "0x10", "10x0", "30000x10", "-5x10",
                             "10x10>!", "10x10 ", "10X10", "10x10%"}) {
        EXPECT_FALSE(parseGeometry(text)) << text;
    }
}

TEST(Geometry, TargetSizes) {
    struct Case {
        PixelSize source;
        const char* geometry;
        PixelSize expected;
    };
    // In the portrait row the ratios are 0.06 and 0.04; the smaller gives 80x120. In the 5000x1
    // row the factor 0.02 would round the height to 0.
    const Case cases[] = {
        {{3000, 2000}, "600x600>", {600, 400}}, // landscape fits the width
        {{2000, 3000}, "120x120>", {80, 120}},  // portrait fits the height
        {{300, 200}, "600x600>", {300, 200}},   // never enlarged
        {{600, 600}, "600x600>", {600, 600}},   // exactly the box: untouched
        {{300, 200}, "600x600", {600, 400}},    // without ">" it is enlarged
        {{3000, 2000}, "64x64!", {64, 64}},     // exact ignores proportions
        {{30, 20}, "64x64!>", {30, 20}},        // exact but shrink only
        {{5000, 1}, "100x100>", {100, 1}},      // a side never drops to 0
        {{3001, 2001}, "600x600>", {600, 400}}, // 399.9 rounds to 400
    };
    for (const Case& c : cases) {
        // The parsed geometry is dereferenced unchecked, so every text in the table must be a
        // valid one.
        EXPECT_EQ(targetSize(c.source, *parseGeometry(c.geometry)), c.expected) << c.geometry;
    }
}

} // namespace
} // namespace twk::twimg
