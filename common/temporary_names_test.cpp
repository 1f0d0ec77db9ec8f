/*
 * Checks the two recognisers of temporary names and feeds the file recogniser a name fresh from
 * the generator, so both must agree on one form. Each commented row of the table breaks a single
 * part of that form, which lets a failing row point at the condition concerned.
 */
#include "common/temporary_names.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

TEST(TemporaryNames, FileNamesAreRecognisedByTheirForm) {
    const std::string made = temporaryFileName("index.htm");
    EXPECT_TRUE(made.starts_with(".index.htm."));
    EXPECT_TRUE(isTemporaryFileName(made));
    // A second name for the same target must differ from the first.
    EXPECT_NE(made, temporaryFileName("index.htm"));
    struct Case {
        const char* name;
        bool temporary;
    };
    const Case cases[] = {
        {".index.htm.0123456789abcdef", true},
        {".a.ffffffffffffffff", true},
        {"index.htm.0123456789abcdef", false},  // no leading dot
        {"..0123456789abcdef", false},          // no target name
        {".index.htm.0123456789abcde", false},  // 15 digits
        {".index.htm.0123456789abcdeg", false}, // not hexadecimal
        {".index.htm-0123456789abcdef", false}, // no dot before the digits
        {".htaccess", false},
        {"photo.jpg", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTemporaryFileName(c.name), c.temporary) << c.name;
    }
}

TEST(TemporaryNames, FolderNamesAreThePrefixAndSixLettersOrDigits) {
    EXPECT_TRUE(isTemporaryFolderName(".kvtwg-aZ09xy"));
    EXPECT_FALSE(isTemporaryFolderName(".kvtwg-aZ09x"));
    EXPECT_FALSE(isTemporaryFolderName(".kvtwg-aZ09xyz"));
    // The length is right here, but the dot among the six is neither a letter nor a digit.
    EXPECT_FALSE(isTemporaryFolderName(".kvtwg-aZ.9xy"));
    EXPECT_FALSE(isTemporaryFolderName("kvtwg-aZ09xy"));
    EXPECT_FALSE(isTemporaryFolderName("_twt"));
}

} // namespace
} // namespace twk
