#include "common/atomic_file.h"
#include "common/test_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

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

TEST(AtomicFile, UnwritableFolderFailsAndKeepsNothing) {
    TestDir dir;
    Status failed = writeFileAtomically(dir.file("no/such/out.txt"), "x");
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().find("out.txt"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
} // namespace twk
