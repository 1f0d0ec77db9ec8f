/*
 * Checks the file writers against a real file system, with a folder of its own for each test.
 * Content is read back through readPlainFile, while links, permissions and inodes are looked up
 * directly, since equal bytes alone cannot tell a replaced file from one left in place. The tests
 * of writeFileUnlessSame rest on that difference: statusOf takes the state before and after, and
 * sameFileAndTimes compares the two.
 */
#include "common/atomic_file.h"
#include "common/folder_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace twk {
namespace {

TEST(AtomicFile, ReplacesContentAndLeavesNoTemporaryFile) {
    TestDir dir;
    std::string path = dir.file("out.txt");
    ASSERT_TRUE(writeFileAtomically(path, "old content"));
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(readPlainFile(path).value(), "new");
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    // The target alone may remain; a leftover temporary file beside it would make this 2.
    EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, NewFileGetsTheUsualPermissions) {
    TestDir dir;
    // The mask belongs to the whole process, so it is fixed for a known result and put back before
    // the first assertion that could leave the test. The file is created with 0666, and 0666
    // without 022 gives 0644.
    mode_t previous = ::umask(022);
    Status written = writeFileAtomically(dir.file("new.txt"), "fresh");
    ::umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(readPlainFile(dir.file("new.txt")).value(), "fresh");
    auto permissions = std::filesystem::status(dir.file("new.txt")).permissions();
    EXPECT_EQ(permissions, std::filesystem::perms(0644));
}

TEST(AtomicFile, LinkInThePlaceOfTheFileIsReplacedNotWrittenThrough) {
    TestDir dir;
    std::string outside = dir.file("outside.txt");
    ASSERT_TRUE(writeFileAtomically(outside, "keep me"));
    std::filesystem::create_directory(dir.path() / "site");
    std::string path = dir.file("site/page.htm");
    std::filesystem::create_symlink(outside, path);
    ASSERT_TRUE(writeFileAtomically(path, "page"));
    // Rename replaces the directory entry, so the link itself goes and the file it pointed to
    // keeps its bytes.
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(readPlainFile(path).value(), "page");
    EXPECT_EQ(readPlainFile(outside).value(), "keep me");
}

TEST(AtomicFile, UnwritableFolderFailsAndKeepsNothing) {
    TestDir dir;
    // The folder is missing, so both the unnamed and the named temporary file fail to open, and
    // the error names the requested path.
    Status failed = writeFileAtomically(dir.file("no/such/out.txt"), "x");
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().find("out.txt"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Uses lstat so that a link is described itself, not its target.
struct stat statusOf(const std::string& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status;
}

// A replacement is a new file with another inode; a rewrite in place would keep the inode but move
// the times.
bool sameFileAndTimes(const struct stat& before, const struct stat& after) {
    return before.st_ino == after.st_ino && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == after.st_mtim.tv_nsec &&
           before.st_ctim.tv_nsec == after.st_ctim.tv_nsec;
}

TEST(AtomicFile, UnlessSameKeepsAFileThatHoldsTheBytesAndReplacesAnyOther) {
    TestDir dir;
    std::string path = dir.file("kept.txt");
    ASSERT_TRUE(writeFileAtomically(path, "the bytes"));
    struct stat before = statusOf(path);
    ASSERT_TRUE(writeFileUnlessSame(path, "the bytes"));
    EXPECT_TRUE(sameFileAndTimes(before, statusOf(path)));

    // Another length, the same length with other bytes, a prefix of the file, nothing.
    for (std::string_view other : {"the bytes!", "the bytez", "the", ""}) {
        ASSERT_TRUE(writeFileUnlessSame(path, other));
        EXPECT_EQ(readPlainFile(path).value(), other);
    }
    // With no file to compare, the call falls through to an ordinary write.
    ASSERT_TRUE(writeFileUnlessSame(dir.file("new.txt"), "fresh"));
    EXPECT_EQ(readPlainFile(dir.file("new.txt")).value(), "fresh");
}

TEST(AtomicFile, UnlessSameReplacesALinkOrASharedFileEvenWithTheSameBytes) {
    TestDir dir;
    std::string outside = dir.file("outside.txt");
    ASSERT_TRUE(writeFileAtomically(outside, "same"));
    std::string linked = dir.file("linked.txt");
    std::filesystem::create_symlink(outside, linked);
    // The link is not followed for the comparison, so equal bytes behind it do not count.
    ASSERT_TRUE(writeFileUnlessSame(linked, "same"));
    EXPECT_FALSE(std::filesystem::is_symlink(linked));

    std::string shared = dir.file("shared.txt");
    // Gives the file two names, and a link count of 2 is enough to force replacement.
    std::filesystem::create_hard_link(outside, shared);
    ASSERT_TRUE(writeFileUnlessSame(shared, "same"));
    // Only the name "shared" moves to a new inode; "outside" keeps the old one.
    EXPECT_NE(statusOf(shared).st_ino, statusOf(outside).st_ino);
    EXPECT_EQ(readPlainFile(shared).value(), "same");
}

} // namespace
} // namespace twk
