/*
 * Runs the file routines on real files in a TestDir of each test's own. put builds the trees and
 * treeOf reads them back as a map from relative path to content, so two whole folders compare in
 * one EXPECT_EQ. A test that expects a message box registers it with the ScriptedPrompter before
 * the call. The link tests keep a folder beside the tree under test and check afterwards that its
 * files are unchanged.
 */
#include "designer/shell/file_utils.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/shell/prompter_test_support.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

// Spells the caption out instead of using fileMessageCaption, so a change of that constant shows
// up as a failure.
MessageRequest fileError(const std::string& text) {
    return {text, "TWK", MessageIcon::error, MessageButtons::ok};
}

std::string deleteMessage(const std::string& path) {
    return "File '" + path +
           "' can not be deleted.\n\nFile may be read-only or already opened by another "
           "application.";
}

// A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
void put(const std::string& path, std::string_view text) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(writeFileAtomically(path, text));
}

// A file that cannot be read gives a marker text, which then shows as a difference in the caller's
// comparison.
std::string content(const std::string& path) {
    Result<std::string> text = readPlainFile(path);
    return text ? text.value() : "<unreadable>";
}

// Every path below root with its content ("/" for a folder), sorted.
std::map<std::string, std::string> treeOf(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).string();
        // is_directory follows links, so a link to a folder would also show as "/", though the
        // iterator does not descend into it. Tests that care about links ask is_symlink as well.
        tree[relative] = entry.is_directory() ? "/" : content(entry.path().string());
    }
    return tree;
}

void setModificationTime(const std::string& path, time_t seconds) {
    // The first value is the access time and the second the modification time.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

time_t modificationTime(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mtim.tv_sec;
}

TEST(FileCopy, CopiesInBlocksAndReplacesTheTarget) {
    TestDir dir;
    std::string big;
    // 10000 bytes take more than one block of 4096: two full ones and a rest of 1808. As 7 and 256
    // share no factor, i * 7 runs through all byte values, zero included.
    for (int i = 0; i < 10000; ++i) {
        big += static_cast<char>(i * 7);
    }
    put(dir.file("src.bin"), big);
    put(dir.file("dst.bin"), "old content that is longer than nothing");
    setModificationTime(dir.file("src.bin"), 1000000000);

    ScriptedPrompter prompter;
    ASSERT_TRUE(copyFile(prompter, dir.file("src.bin"), dir.file("dst.bin"), false));
    EXPECT_EQ(content(dir.file("dst.bin")), big);
    // The source's time lies far in the past, so a copy that gets the time of its writing cannot
    // match it by chance.
    EXPECT_NE(modificationTime(dir.file("dst.bin")), 1000000000);

    ASSERT_TRUE(copyFile(prompter, dir.file("src.bin"), dir.file("kept.bin"), true));
    EXPECT_EQ(modificationTime(dir.file("kept.bin")), 1000000000);
}

TEST(FileCopy, OntoItselfDoesNothing) {
    TestDir dir;
    put(dir.file("Photo.jpg"), "picture");
    fs::create_hard_link(dir.file("Photo.jpg"), dir.file("hard.jpg"));
    ScriptedPrompter prompter;
    // Three ways to name one file: the same text, another text for the same path, and a second
    // hard link. The first is settled by comparing the strings, the other two by the file system.
    for (const std::string& same :
         {dir.file("Photo.jpg"), dir.path().string() + "/./Photo.jpg", dir.file("hard.jpg")}) {
        EXPECT_TRUE(copyFile(prompter, dir.file("Photo.jpg"), same, false)) << same;
    }
    EXPECT_EQ(content(dir.file("Photo.jpg")), "picture");
    // Still 2, so no name was replaced; a rename over hard.jpg would have left Photo.jpg with a
    // count of 1.
    EXPECT_EQ(fs::hard_link_count(dir.file("Photo.jpg")), 2u);
}

// Only files that can be opened for reading count; a pipe is refused without opening it,
// which would wait for a writer.
TEST(ReadableFile, RegularFilesAndLinksToThemOnly) {
    TestDir dir;
    put(dir.file("page.twp"), "text");
    fs::create_symlink(dir.file("page.twp"), dir.file("link.twp"));
    fs::create_directory(dir.path() / "folder.twp");
    ASSERT_EQ(::mkfifo(dir.file("pipe.twp").c_str(), 0600), 0);
    const std::map<std::string, bool> cases = {
        {"page.twp", true},    {"link.twp", true},  {"missing.twp", false},
        {"folder.twp", false}, {"pipe.twp", false},
    };
    for (const auto& [name, readable] : cases) {
        EXPECT_EQ(isReadableFile(dir.file(name)), readable) << name;
    }
}

// Here letter case tells files apart: a name in other case is another file.
TEST(FileCopy, ToTheSameNameInOtherCaseCopies) {
    TestDir dir;
    put(dir.file("Photo.JPG"), "picture");
    ScriptedPrompter prompter;
    // Holds only where the test folder's file system tells letter case apart; elsewhere both names
    // would be one file.
    EXPECT_FALSE(sameFile(dir.file("Photo.JPG"), dir.file("photo.jpg")));
    ASSERT_TRUE(copyFile(prompter, dir.file("Photo.JPG"), dir.file("photo.jpg"), false));
    EXPECT_EQ(content(dir.file("photo.jpg")), "picture");
    EXPECT_EQ(content(dir.file("Photo.JPG")), "picture");
}

TEST(FileCopy, ReplacesALinkAtTheTargetInsteadOfWritingThroughIt) {
    TestDir dir;
    put(dir.file("src.txt"), "new");
    put(dir.file("outside/victim.txt"), "keep");
    fs::create_directories(dir.file("site"));
    fs::create_symlink(dir.file("outside/victim.txt"), dir.file("site/copy.txt"));
    ScriptedPrompter prompter;
    ASSERT_TRUE(copyFile(prompter, dir.file("src.txt"), dir.file("site/copy.txt"), false));
    // The rename puts the copy in the place of the link itself, so victim.txt keeps its text.
    EXPECT_FALSE(fs::is_symlink(dir.file("site/copy.txt")));
    EXPECT_EQ(content(dir.file("site/copy.txt")), "new");
    EXPECT_EQ(content(dir.file("outside/victim.txt")), "keep");
    EXPECT_EQ(treeOf(dir.file("site")).size(), 1u) << "no temporary file is left";
}

// Covers a missing source, a target whose folder is missing and a source that is a folder. The
// message names the path the caller gave, not the temporary file.
TEST(FileCopy, NamesTheFileThatFailed) {
    TestDir dir;
    put(dir.file("src.txt"), "x");
    ScriptedPrompter prompter;
    prompter.expectMessage(fileError("File '" + dir.file("missing.txt") + "' can not be read."),
                           Answer::ok);
    EXPECT_FALSE(copyFile(prompter, dir.file("missing.txt"), dir.file("t.txt"), false));
    // The source is opened before the temporary file is created, so a failed read leaves nothing
    // at the target.
    EXPECT_FALSE(fs::exists(dir.file("t.txt")));

    // copyFile creates no folders, so the temporary file cannot be made beside this target.
    std::string unwritable = dir.file("no/folder/t.txt");
    prompter.expectMessage(fileError("File '" + unwritable + "' can not be written to."),
                           Answer::ok);
    EXPECT_FALSE(copyFile(prompter, dir.file("src.txt"), unwritable, false));

    // The folder itself opens without error; it is the check of its kind that refuses it.
    prompter.expectMessage(fileError("File '" + dir.path().string() + "' can not be read."),
                           Answer::ok);
    EXPECT_FALSE(copyFile(prompter, dir.path().string(), dir.file("t.txt"), false));
}

TEST(TreeRemoval, EmptiesTheFolderAndKeepsIt) {
    TestDir dir;
    put(dir.file("tree/a.txt"), "a");
    put(dir.file("tree/sub/b.txt"), "b");
    put(dir.file("tree/sub/deeper/c.txt"), "c");
    put(dir.file("outside/keep.txt"), "keep");
    // Has to disappear with the tree while the folder it names keeps its file.
    fs::create_symlink(dir.file("outside"), dir.file("tree/link"));

    ScriptedPrompter prompter;
    ASSERT_TRUE(removeTree(prompter, dir.file("tree")));
    EXPECT_TRUE(fs::is_directory(dir.file("tree")));
    EXPECT_TRUE(fs::is_empty(dir.file("tree")));
    EXPECT_EQ(content(dir.file("outside/keep.txt")), "keep");

    // No message is registered here: a folder that does not exist is a plain success.
    EXPECT_TRUE(removeTree(prompter, dir.file("never-made")));
}

TEST(TreeRemoval, NeverFollowsALinkOutOfTheTree) {
    TestDir dir;
    put(dir.file("outside/keep.txt"), "keep");
    fs::create_directories(dir.file("site"));
    fs::create_directory_symlink(dir.file("outside"), dir.file("site/linked"));
    ScriptedPrompter prompter;
    // On a link the two removals differ: removeTree succeeds and leaves it standing, removeFolder
    // then unlinks it.
    EXPECT_TRUE(removeTree(prompter, dir.file("site/linked")));
    EXPECT_TRUE(fs::is_symlink(dir.file("site/linked")));
    EXPECT_TRUE(removeFolder(prompter, dir.file("site/linked")));
    // symlink_status examines the link itself instead of the folder it names.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file("site/linked"))));
    EXPECT_EQ(content(dir.file("outside/keep.txt")), "keep");
}

TEST(TreeRemoval, StopsAtTheFirstEntryThatCannotBeDeleted) {
    // Permission bits do not hold the superuser back, so the deletion below would succeed.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may delete anything";
    }
    TestDir dir;
    put(dir.file("tree/a/locked/x.txt"), "x");
    put(dir.file("tree/b.txt"), "b");
    // Deleting a file needs write permission on its folder. Mode 0500 still lets the folder be
    // listed, so the removal gets as far as x.txt and fails there.
    ASSERT_EQ(::chmod(dir.file("tree/a/locked").c_str(), 0500), 0);
    ScriptedPrompter prompter;
    prompter.expectMessage(fileError(deleteMessage(dir.file("tree/a/locked/x.txt"))), Answer::ok);
    // The failure passes up from locked through a to tree with the one message registered above.
    // "a" sorts before "b.txt", so b.txt has not been reached when the removal stops.
    EXPECT_FALSE(removeTree(prompter, dir.file("tree")));
    EXPECT_TRUE(fs::exists(dir.file("tree/b.txt")));
    ::chmod(dir.file("tree/a/locked").c_str(), 0700);
}

TEST(FolderMirror, MakesTheTargetAnExactCopy) {
    TestDir dir;
    // Between them the two trees hold a file with new content, entries missing in the target, a
    // file against a folder in both directions, and stale entries at the top and deep down.
    put(dir.file("src/same.txt"), "new");
    put(dir.file("src/only.txt"), "only");
    put(dir.file("src/was-file/inner.txt"), "inner");
    put(dir.file("src/was-folder"), "now a file");
    put(dir.file("src/sub/deep/d.txt"), "d");

    put(dir.file("dst/same.txt"), "old");
    put(dir.file("dst/stale.txt"), "stale");
    put(dir.file("dst/stale-folder/s.txt"), "s");
    put(dir.file("dst/was-file"), "a file where the source has a folder");
    put(dir.file("dst/was-folder/w.txt"), "w");
    put(dir.file("dst/sub/deep/stale.txt"), "stale");

    ScriptedPrompter prompter;
    // The prompter has no message registered: replacing an entry of the other kind is part of a
    // normal run.
    ASSERT_TRUE(mirrorFolder(prompter, dir.file("src"), dir.file("dst"), true));
    EXPECT_EQ(treeOf(dir.file("dst")), treeOf(dir.file("src")));
    EXPECT_TRUE(fs::is_directory(dir.file("dst/was-file")));

    // This target does not exist yet, so the mirror creates it.
    ASSERT_TRUE(mirrorFolder(prompter, dir.file("src"), dir.file("fresh"), false));
    EXPECT_EQ(treeOf(dir.file("fresh")), treeOf(dir.file("src")));
}

TEST(FolderMirror, GoesOnAfterAFailureAndReportsIt) {
    TestDir dir;
    put(dir.file("src/a.txt"), "a");
    put(dir.file("src/z.txt"), "z");
    // "broken" sorts between "a.txt" and "z.txt", so z.txt in the target shows that the run went
    // on after the failure.
    fs::create_symlink(dir.file("nowhere"), dir.file("src/broken"));

    ScriptedPrompter prompter;
    prompter.expectMessage(fileError("File '" + dir.file("src/broken") + "' can not be read."),
                           Answer::ok);
    EXPECT_FALSE(mirrorFolder(prompter, dir.file("src"), dir.file("dst"), false));
    EXPECT_EQ(content(dir.file("dst/a.txt")), "a");
    EXPECT_EQ(content(dir.file("dst/z.txt")), "z");
}

TEST(FolderMirror, CopiesNoLinkTargetFromOutside) {
    TestDir dir;
    put(dir.file("secret/key.txt"), "secret");
    put(dir.file("src/inner.txt"), "inner");
    fs::create_symlink(dir.file("secret/key.txt"), dir.file("src/stolen.txt"));
    fs::create_directory_symlink(dir.file("secret"), dir.file("src/stolen-folder"));
    // A relative link is resolved from its own folder, so this one names src/inner.txt, inside the
    // tree, and is copied as a file with that content.
    fs::create_symlink("inner.txt", dir.file("src/alias.txt"));

    ScriptedPrompter prompter;
    // The messages are registered in the order of the sorted listing: "stolen-folder" comes before
    // "stolen.txt" because "-" has a lower code than ".".
    for (const char* link : {"src/stolen-folder", "src/stolen.txt"}) {
        prompter.expectMessage(fileError("File '" + dir.file(link) + "' can not be read."),
                               Answer::ok);
    }
    EXPECT_FALSE(mirrorFolder(prompter, dir.file("src"), dir.file("dst"), false));
    // The refused links leave no entry behind, not even an empty file or folder.
    EXPECT_EQ(treeOf(dir.file("dst")),
              (std::map<std::string, std::string>{{"alias.txt", "inner"}, {"inner.txt", "inner"}}));
}

TEST(FolderMirror, WritesThroughNoLinkInTheTarget) {
    TestDir dir;
    put(dir.file("src/sub/a.txt"), "a");
    put(dir.file("src/b.txt"), "b");
    put(dir.file("outside/a.txt"), "keep a");
    put(dir.file("outside/b.txt"), "keep b");
    fs::create_directories(dir.file("dst"));
    // Links stand in three places: for a subfolder, for a file and, with "whole", for the target
    // folder itself.
    fs::create_directory_symlink(dir.file("outside"), dir.file("dst/sub"));
    fs::create_symlink(dir.file("outside/b.txt"), dir.file("dst/b.txt"));
    fs::create_directory_symlink(dir.file("outside"), dir.file("whole"));

    ScriptedPrompter prompter;
    ASSERT_TRUE(mirrorFolder(prompter, dir.file("src"), dir.file("dst"), false));
    EXPECT_EQ(treeOf(dir.file("dst")), treeOf(dir.file("src")));
    ASSERT_TRUE(mirrorFolder(prompter, dir.file("src"), dir.file("whole"), false));
    // The link was removed and a real folder made in its place before anything was copied.
    EXPECT_FALSE(fs::is_symlink(dir.file("whole")));
    EXPECT_EQ(treeOf(dir.file("whole")), treeOf(dir.file("src")));
    // The outside files bear the names of source files but other content, so a copy written
    // through a link would change them, and a deletion through one would remove them.
    EXPECT_EQ(treeOf(dir.file("outside")),
              (std::map<std::string, std::string>{{"a.txt", "keep a"}, {"b.txt", "keep b"}}));
}

TEST(FileRemoval, RemovesFilesAndFoldersAndIgnoresMissingOnes) {
    TestDir dir;
    put(dir.file("gone/inner/x.txt"), "x");
    put(dir.file("single.txt"), "x");
    ScriptedPrompter prompter;
    EXPECT_TRUE(removeFolder(prompter, dir.file("gone")));
    EXPECT_TRUE(removeFile(prompter, dir.file("single.txt")));
    EXPECT_FALSE(fs::exists(dir.file("gone")));
    EXPECT_FALSE(fs::exists(dir.file("single.txt")));
    // The same paths again, now missing: both removals succeed without a message.
    EXPECT_TRUE(removeFolder(prompter, dir.file("gone")));
    EXPECT_TRUE(removeFile(prompter, dir.file("single.txt")));
    // An empty folder adds no "/", which would turn the relative path into an absolute one.
    EXPECT_EQ(inFolder("", "twp/m1.twp"), "twp/m1.twp");
    EXPECT_EQ(inFolder("site", "twp"), "site/twp");
    EXPECT_EQ(inFolder("site/", "twp"), "site/twp");
}

TEST(FileNameParts, SplitsTheLastComponentInLowerCase) {
    struct Case {
        const char* path;
        FileNameParts expected;
    };
    // Only the last dot splits, a dot in a folder name does not count, a leading dot starts the
    // extension, and an empty path gives three empty parts.
    const Case cases[] = {
        {"html/userfiles/My Photo.JPG", {"my photo.jpg", "my photo", ".jpg"}},
        {"archive.tar.gz", {"archive.tar.gz", "archive.tar", ".gz"}},
        {"folder.d/README", {"readme", "readme", ""}},
        {"/abs/.hidden", {".hidden", "", ".hidden"}},
        {"", {"", "", ""}},
    };
    for (const Case& c : cases) {
        FileNameParts parts = fileNameParts(c.path);
        EXPECT_EQ(parts.name, c.expected.name) << c.path;
        EXPECT_EQ(parts.stem, c.expected.stem) << c.path;
        EXPECT_EQ(parts.extension, c.expected.extension) << c.path;
    }
}

} // namespace
} // namespace twk
