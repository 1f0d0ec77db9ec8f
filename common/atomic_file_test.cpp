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
    EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, NewFileGetsTheUsualPermissions) {
    TestDir dir;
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
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(readPlainFile(path).value(), "page");
    EXPECT_EQ(readPlainFile(outside).value(), "keep me");
}

TEST(AtomicFile, UnwritableFolderFailsAndKeepsNothing) {
    TestDir dir;
    Status failed = writeFileAtomically(dir.file("no/such/out.txt"), "x");
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().find("out.txt"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
} // namespace twk
