/*
 * Checks the geometry argument and the rules by which result texts count as success or failure,
 * mostly at their limits.
 */
#include "designer/imagetool/image_answers.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

TEST(ImageAnswers, GeometryArgumentAppendsTheFlagsInOrder) {
    EXPECT_EQ(geometryArgument(120, 80, false, false), "120x80");
    EXPECT_EQ(geometryArgument(120, 80, true, false), "120x80!");
    EXPECT_EQ(geometryArgument(600, 600, false, true), "600x600>");
    EXPECT_EQ(geometryArgument(5, 6, true, true), "5x6!>");
}

TEST(ImageAnswers, IdentifyTextRules) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    // The sizes test both ends of the range: 1 and 29999 pass, while 0, 30000 and -1 fail. The
    // others lack a second number, have the geometry on the second line, start with the failure
    // mark or are empty.
    const Case cases[] = {
        {"Geometry: 640x480\nFormat: JPEG\n", true, 640, 480},
        {"Geometry: 1x29999\n", true, 1, 29999},
        {"Geometry: 0x10\n", false, 0, 0},
        {"Geometry: 30000x10\n", false, 0, 0},
        {"Geometry: 10x-1\n", false, 0, 0},
        {"Geometry: 10\n", false, 0, 0},
        {"Format: JPEG\nGeometry: 10x10\n", false, 0, 0},
        {"IERR-Fatal: Geometry: 10x10\n", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        IdentifyAnswer answer = readIdentifyText(c.text);
        EXPECT_EQ(answer.ok, c.ok) << c.text;
        // A rejected text must report 0 for both sides, even when one of them was readable, as in
        // 30000x10.
        EXPECT_EQ(answer.width, c.width) << c.text;
        EXPECT_EQ(answer.height, c.height) << c.text;
        EXPECT_EQ(answer.text, c.text);
    }
}

TEST(ImageAnswers, FailureMarkIsComparedOverTenCharacters) {
    EXPECT_TRUE(isFailureText("IERR-Fatal"));
    // Only the first ten characters count, so a longer word that begins with the mark is a failure
    // too, while nine characters or other letter case are not.
    EXPECT_TRUE(isFailureText("IERR-Fatality: whatever follows"));
    EXPECT_FALSE(isFailureText("IERR-Fata"));
    EXPECT_FALSE(isFailureText("ierr-fatal: lower case"));
    EXPECT_FALSE(readConvertText("IERR-Fatal: cannot open x").ok);
    EXPECT_TRUE(readConvertText("Geometry: 3x3\n").ok);
}

} // namespace
} // namespace twk
