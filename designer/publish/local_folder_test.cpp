/*
 * Runs the folder listing on real files, links and a fifo made in a temporary folder. The first
 * test fixes which kinds of entry are kept and their order, size and time. The second fixes where
 * a link may lead, and the third keeps a missing folder distinct from an empty one.
 */
#include "designer/publish/local_folder.h"

#include "common/folder_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <sys/types.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file,
// so its size is complete before the folder is listed.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(LocalFolder, ListsFilesAndFoldersByNameWithSizeAndTime) {
    TestDir dir;
    writeBytes(dir.path() / "b.htm", "12345");
    writeBytes(dir.path() / "A.gif", "1");
    fs::create_directory(dir.path() / "pics");
    writeBytes(dir.path() / "pics" / "inner.jpg", "not listed here");
    fs::create_symlink(dir.path() / "b.htm", dir.path() / "link.htm");
    fs::create_directory_symlink(dir.path() / "pics", dir.path() / "linked-folder");
    fs::create_symlink(dir.path() / "gone", dir.path() / "dangling");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    // Five hours back sets the time of b.htm apart from that of the link itself, made just now, so
    // the check on link.htm shows that the target's time is reported.
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(5);
    fs::last_write_time(dir.path() / "b.htm", then);

    Result<std::vector<LocalEntry>> listed = listLocalFolder(dir.path(), dir.path());
    ASSERT_TRUE(listed) << listed.error();
    std::vector<std::string> names;
    for (const LocalEntry& entry : listed.value()) {
        names.push_back(entry.isFolder ? entry.name + "/"
                                       : entry.name + " " + std::to_string(entry.size));
    }
    // A link to a file counts as that file; links to folders, dangling links and other
    // kinds of entry are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"A.gif 1", "b.htm 5", "link.htm 5", "pics/"}));
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "b.htm").c_str(), &info), 0);
    EXPECT_EQ(listed.value()[1].modified, static_cast<std::int64_t>(info.st_mtime));
    EXPECT_EQ(listed.value()[2].modified, static_cast<std::int64_t>(info.st_mtime));
}

// planted.htm leads to secret.txt, which lies beside html. The target of inside.htm is resolved
// from _twt and gives html/page.htm: outside the folder listed, yet inside within, so it stays.
TEST(LocalFolder, ALinkToAFileOutsideThePublishedFolderIsLeftOut) {
    TestDir dir;
    fs::create_directories(dir.path() / "html" / "_twt");
    writeBytes(dir.path() / "secret.txt", "private");
    writeBytes(dir.path() / "html" / "page.htm", "page");
    fs::create_symlink(dir.path() / "secret.txt", dir.path() / "html" / "_twt" / "planted.htm");
    fs::create_symlink("../page.htm", dir.path() / "html" / "_twt" / "inside.htm");
    Result<std::vector<LocalEntry>> listed =
        listLocalFolder(dir.path() / "html" / "_twt", dir.path() / "html");
    ASSERT_TRUE(listed) << listed.error();
    ASSERT_EQ(listed.value().size(), 1u);
    EXPECT_EQ(listed.value()[0].name, "inside.htm");
    EXPECT_EQ(listed.value()[0].size, 4);
}

TEST(LocalFolder, AFolderThatCannotBeReadIsAFailureNotAnEmptyList) {
    TestDir dir;
    Result<std::vector<LocalEntry>> listed = listLocalFolder(dir.path() / "missing", dir.path());
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error(), "No such file or directory");
    EXPECT_TRUE(listLocalFolder(dir.path(), dir.path()).value().empty());
}

} // namespace
} // namespace twk
