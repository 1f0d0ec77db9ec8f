/*
 * Checks that a mapping keeps its bytes when the file is replaced, that moving empties the source,
 * and what opening an empty, missing or non-regular file gives. The last test covers the plain
 * reader with a large file and a file under /proc. Files are made with the atomic writer in a
 * folder of their own.
 */
#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "common/mapped_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace twk {
namespace {

TEST(MappedFile, HoldsTheBytesAsTheyWereWhenMapped) {
    TestDir dir;
    std::string path = dir.file("record");
    // The empty part adds nothing to the file, as the joined text expected below shows.
    const std::vector<std::string_view> parts{"head\n", "", "kept entries\n", "tail"};
    ASSERT_TRUE(writeFileAtomically(path, parts));
    Result<MappedFile> mapped = MappedFile::open(path);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped.value().bytes(), "head\nkept entries\ntail");
    // A new record replaces the file by rename: the mapped bytes stay the old ones.
    ASSERT_TRUE(writeFileAtomically(path, "new record"));
    EXPECT_EQ(mapped.value().bytes(), "head\nkept entries\ntail");
    MappedFile moved = std::move(mapped.value());
    EXPECT_EQ(moved.bytes(), "head\nkept entries\ntail");
    EXPECT_TRUE(mapped.value().bytes().empty());
}

TEST(MappedFile, EmptyMissingAndOtherFiles) {
    TestDir dir;
    ASSERT_TRUE(writeFileAtomically(dir.file("empty"), ""));
    Result<MappedFile> empty = MappedFile::open(dir.file("empty"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty.value().bytes().empty());
    Result<MappedFile> missing = MappedFile::open(dir.file("missing"));
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("cannot open"), std::string::npos);
    // A folder can be opened for reading, so it is the check for a regular file that refuses it.
    EXPECT_FALSE(MappedFile::open(dir.path().string()));
}

TEST(PlainFile, ReadsFilesLargerThanAnyChunk) {
    TestDir dir;
    std::string big(300000, 'x');
    // One differing byte deep inside would reveal content that is shifted or misplaced.
    big[123456] = 'y';
    ASSERT_TRUE(writeFileAtomically(dir.file("big"), big));
    EXPECT_EQ(readPlainFile(dir.file("big")).value(), big);
    // Files under /proc report size 0, so their content can't be read by trusting the size.
    EXPECT_EQ(readPlainFile("/proc/self/status").value().substr(0, 5), "Name:");
}

} // namespace
} // namespace twk
