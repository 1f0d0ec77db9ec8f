/*
 * Checks the reading of input texts against real files in a temporary folder: how much is read and
 * which stamp comes with it, how a missing file is told from an unreadable one, and which spelling
 * of a name is chosen.
 */
#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "generator/engine/site_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace twk::engine {
namespace {

// The letters repeat after z, so size 28 ends in "zab". A shorter text is always the beginning of
// a longer one, which lets the limit cases compare with numbered(limit).
std::string numbered(std::size_t size) {
    std::string text;
    for (std::size_t at = 0; at < size; ++at) {
        text.push_back(static_cast<char>('a' + at % 26));
    }
    return text;
}

TEST(SiteFiles, InputTextsAreReadWholeOrUpToTheLimit) {
    struct Case {
        std::size_t size;
        std::size_t limit;
    };
    // An empty file and a limit of 0 still count as read and get a stamp.
    const Case cases[] = {{0, std::string::npos},
                          {1, std::string::npos},
                          {511, std::string::npos},
                          {512, std::string::npos},
                          {40000, std::string::npos},
                          {40000, 10},
                          {40000, 16384},
                          {10, 10},
                          {10, 0}};
    TestDir dir;
    for (const Case& test : cases) {
        std::string path = dir.file("page.twp");
        ASSERT_TRUE(writeFileAtomically(path, numbered(test.size)));
        InputText input = readInputText(path, test.limit);
        std::string label = std::to_string(test.size) + " / " + std::to_string(test.limit);
        EXPECT_EQ(input.outcome, InputText::Outcome::read) << label;
        EXPECT_EQ(input.text, numbered(std::min(test.size, test.limit))) << label;
        ASSERT_TRUE(input.stamp) << label;
        // The stamp has the size of the file, not of the text: 40000 even where the limit cuts the
        // text to 10.
        EXPECT_EQ(input.stamp->size, test.size) << label;
    }
}

TEST(SiteFiles, MissingAndUnreadableInputsAreTold) {
    TestDir dir;
    std::filesystem::create_directory(dir.file("folder.twp"));
    EXPECT_EQ(readInputText(dir.file("missing.twp")).outcome, InputText::Outcome::missing);
    EXPECT_EQ(readInputText(dir.file("missing/page.twp")).outcome, InputText::Outcome::missing);
    // A folder can be opened for reading, but reading from it fails, so it is unreadable and not
    // missing.
    InputText folder = readInputText(dir.file("folder.twp"));
    EXPECT_EQ(folder.outcome, InputText::Outcome::unreadable);
    EXPECT_EQ(folder.text, "");
}

TEST(SiteFiles, NamesAreFoundIgnoringLetterCaseWhenTheExactOneIsMissing) {
    TestDir dir;
    // The final slash is needed, as folder and name are simply joined.
    std::string folder = dir.path().string() + "/";
    ASSERT_TRUE(writeFileAtomically(folder + "M1M2.twp", "upper"));
    ASSERT_TRUE(writeFileAtomically(folder + "m3.twp", "lower"));
    ASSERT_TRUE(writeFileAtomically(folder + "M3.twp", "upper"));
    EXPECT_EQ(pathIgnoringCase(folder, "m1m2.twp"), folder + "M1M2.twp");
    // Both spellings of m3 exist, so the exact one must win whatever order the folder lists them
    // in.
    EXPECT_EQ(pathIgnoringCase(folder, "m3.twp"), folder + "m3.twp");
    EXPECT_EQ(pathIgnoringCase(folder, "M3.twp"), folder + "M3.twp");
    EXPECT_EQ(pathIgnoringCase(folder, "m4.twp"), folder + "m4.twp");
}

} // namespace
} // namespace twk::engine
