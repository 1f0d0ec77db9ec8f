/*
 * Hands files to the background writers in a temporary folder and checks what is on disk once they
 * have caught up. The tests wait with finish, or by letting the writers go out of scope, and read
 * the folder only after that, because until then a file may be absent, old or half written.
 * Failures are provoked with a path whose folder does not exist.
 */
#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "generator/engine/file_error.h"
#include "generator/engine/file_writers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace twk::engine {
namespace {

using ::testing::HasSubstr;

std::string pageName(int number) {
    return "f" + std::to_string(10000 + number) + ".htm";
}

TEST(FileWriters, EveryFileIsInPlaceWhenFinishReturns) {
    TestDir dir;
    // Pages 0 to 9 take 6 bytes each, 60 in all, so page 10 still goes in and brings the count to
    // 67; page 11 then waits, unless a writer has taken jobs by then.
    FileWriters writers(3, 64); // a tiny limit: most pages wait for a writer
    for (int number = 0; number < 200; ++number) {
        writers.replace(dir.file(pageName(number)), "page " + std::to_string(number));
    }
    writers.finish();
    for (int number = 0; number < 200; ++number) {
        EXPECT_EQ(readPlainFile(dir.file(pageName(number))).value(),
                  "page " + std::to_string(number));
    }
}

TEST(FileWriters, TheFirstFailureIsReportedOnceAndTheOtherFilesAreWritten) {
    TestDir dir;
    FileWriters writers(2);
    // The good file goes first: a failure already known ends the next hand-over with it.
    writers.replace(dir.file("f10002.htm"), "kept");
    writers.replace(dir.file("missing/f10001.htm"), "lost");
    try {
        writers.finish();
        ADD_FAILURE() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_THAT(error.what(), HasSubstr("missing/f10001.htm"));
    }
    EXPECT_EQ(readPlainFile(dir.file("f10002.htm")).value(), "kept");
    // The first finish cleared the failure as it threw, so the second has nothing to report.
    EXPECT_NO_THROW(writers.finish());
}

// The end of the inner block runs the destructor, and a writer leaves its loop only when it is
// told to stop and no job is left. The 500,000 bytes stay below the default limit, so no hand-over
// has to wait.
TEST(FileWriters, FilesHandedOverAreWrittenBeforeTheWritersEnd) {
    TestDir dir;
    {
        FileWriters writers(1);
        for (int number = 0; number < 50; ++number) {
            writers.replace(dir.file(pageName(number)), std::string(10000, 'x'));
        }
    }
    for (int number = 0; number < 50; ++number) {
        EXPECT_EQ(std::filesystem::file_size(dir.file(pageName(number))), 10000u);
    }
}

TEST(FileWriters, CreatedFilesTakeFreeNamesAndReplaceWhatTookTheNameSince) {
    TestDir dir;
    writeFileAtomically(dir.file("outside.htm"), "not the generator's");
    writeFileAtomically(dir.file("f10002.htm"), "old page");
    // Writing through this link would change outside.htm; the new page has to take the place of
    // the link itself.
    std::filesystem::create_symlink(dir.file("outside.htm"), dir.file("f10003.htm"));
    FileWriters writers(2);
    for (int number = 1; number <= 3; ++number) {
        writers.create(dir.file(pageName(number)), "page " + std::to_string(number));
    }
    // Handed over last, since a failure already known would make the next create throw instead of
    // finish.
    writers.create(dir.file("missing/f10004.htm"), "lost");
    EXPECT_THROW(writers.finish(), FileError);
    for (int number = 1; number <= 3; ++number) {
        std::string path = dir.file(pageName(number));
        EXPECT_FALSE(std::filesystem::is_symlink(path)) << path;
        EXPECT_EQ(readPlainFile(path).value(), "page " + std::to_string(number)) << path;
    }
    EXPECT_EQ(readPlainFile(dir.file("outside.htm")).value(), "not the generator's");
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    // No temporary file stays beside them.
    auto entries = std::filesystem::directory_iterator(dir.path());
    // The four are outside.htm and f10001.htm to f10003.htm.
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 4);
}

TEST(FileWriters, AFileCreatedInPlaceComesWithItsStampAsItStaysAndTheHashOfItsBytes) {
    TestDir dir;
    ASSERT_TRUE(writeFileAtomically(dir.file("taken.htm"), "old"));
    FileWriters writers(2);
    std::vector<std::pair<std::string, std::shared_ptr<CreatedFile>>> files;
    for (int number = 0; number < 40; ++number) {
        files.emplace_back(dir.file(pageName(number)), std::make_shared<CreatedFile>());
        writers.create(files.back().first, "page " + std::to_string(number), files.back().second);
    }
    auto taken = std::make_shared<CreatedFile>();
    writers.create(dir.file("taken.htm"), "the name was taken meanwhile", taken);
    // A writer fills the CreatedFile without holding the lock, so stamps and hashes may be read
    // only after finish has returned.
    writers.finish();
    for (const auto& [path, created] : files) {
        struct stat now {};
        ASSERT_EQ(::lstat(path.c_str(), &now), 0) << path;
        ASSERT_TRUE(created->stamp) << path;
        EXPECT_EQ(*created->stamp, *stampOf(now)) << path;
        EXPECT_EQ(created->hash, contentHash(readPlainFile(path).value())) << path;
    }
    EXPECT_FALSE(taken->stamp); // replaced: the rename moved its times
    EXPECT_EQ(readPlainFile(dir.file("taken.htm")).value(), "the name was taken meanwhile");
}

} // namespace
} // namespace twk::engine
