/*
 * Tests the output file manager on files in the fixture's site folder. Most tests take a page
 * through genFileOpen, write, tempFileClose and finishOutputFiles, then check the folder, the
 * modification time or the messages collected in traces. Each Tarnmill object is one run with its
 * own register of written files, so a test that wants a page compared with an earlier version
 * creates another object for the later write. The leftover and sweep tests plant files first and
 * check what stays as well as what goes.
 */
#include "generator/engine/file_error.h"
#include "generator/engine/output_files.h"
#include "generator/engine/writer_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace twk::engine {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

namespace fs = std::filesystem;

class OutputFilesTest : public WriterTest {
  protected:
    // Waits in finishOutputFiles because the replacement happens on the run's file writers:
    // without the wait, a test could look at the folder before the page is in place.
    void writePage(Tarnmill& writer, const std::string& relative, std::string_view bytes) {
        GenFileContext context;
        genFileOpen(writer, site(relative), context);
        context.write(bytes);
        tempFileClose(writer, context);
        finishOutputFiles(writer);
    }

    // Sets a file's modification time far into the past, so that any rewrite shows.
    void makeOld(const std::string& relative) { fs::last_write_time(site(relative), oldTime); }

    // Entries of the site folder itself besides the ones the fixture made.
    std::vector<std::string> extraSiteEntries() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
            std::string name = entry.path().filename().string();
            if (name != "html" && name != "twp") {
                names.push_back(name);
            }
        }
        return names;
    }

    // The names come in whatever order the directory iterator gives, so a test that expects
    // several of them has to compare without regard to order.
    std::vector<std::string> folderEntries(const std::string& relative) const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(site(relative))) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Set anew for every test, as each has its own fixture object. A day back keeps it apart from
    // the time any rewrite during the test would leave.
    const fs::file_time_type oldTime = fs::file_time_type::clock::now() - std::chrono::hours(24);
};

TEST_F(OutputFilesTest, NewFileIsWrittenAndRegistered) {
    writePage(run, "html/_twg/f10001.htm", "<html>new</html>");
    EXPECT_EQ(readSiteFile("html/_twg/f10001.htm"), "<html>new</html>");
    // A page that had no file yet is reported with the same message as a changed one.
    EXPECT_THAT(traces, ElementsAre("tempFileClose: " + site("html/_twg/f10001.htm") +
                                    " modified - overwriting..."));
    // A file in "_twg" belongs to variant 0 and one in "_twt" to variant 1, so the page is found
    // under 0 only. The capitals check that the lookup ignores letter case.
    EXPECT_TRUE(run.state().generatedFiles.contains(0, "F10001.HTM"));
    EXPECT_FALSE(run.state().generatedFiles.contains(1, "f10001.htm"));
}

TEST_F(OutputFilesTest, IdenticalBytesKeepTheFileAndItsTime) {
    writePage(run, "html/_twt/f10001.htm", "same bytes");
    makeOld("html/_twt/f10001.htm");
    struct stat before {};
    ::stat(site("html/_twt/f10001.htm").c_str(), &before);

    // The second write needs a run with an empty register. Through the first run it would be
    // discarded as a repeated open, and the old time would then prove nothing about the comparison
    // of bytes.
    Tarnmill second([this](const std::string& message) { traces.push_back(message); });
    useSite(second);
    traces.clear();
    writePage(second, "html/_twt/f10001.htm", "same bytes");

    struct stat after {};
    ::stat(site("html/_twt/f10001.htm").c_str(), &after);
    EXPECT_EQ(fs::last_write_time(site("html/_twt/f10001.htm")), oldTime);
    // A replacement by rename would put another inode at the path, so the equal number shows that
    // the very same file is still there.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_THAT(traces,
                ElementsAre("tempFileClose: " + site("html/_twt/f10001.htm") + " not modified"));
}

TEST_F(OutputFilesTest, AnyDifferenceRewritesTheFile) {
    struct Case {
        std::string_view what;
        std::string_view bytes;
    };
    // The first two cases change the length from 10 bytes to 11 and 9. The last two keep it at 10,
    // so only a comparison of the contents can find them, at either end of the page.
    const Case cases[] = {
        {"one byte more", "0123456789!"},
        {"one byte less", "012345678"},
        {"first byte changed", "x123456789"},
        {"last byte changed", "012345678x"},
    };
    for (const Case& c : cases) {
        // Puts the starting page back: from the second case on, the file still holds the bytes of
        // the case before.
        Tarnmill first;
        useSite(first);
        writePage(first, "html/_twg/page.htm", "0123456789");
        makeOld("html/_twg/page.htm");
        Tarnmill second;
        useSite(second);
        writePage(second, "html/_twg/page.htm", c.bytes);
        EXPECT_EQ(readSiteFile("html/_twg/page.htm"), c.bytes) << c.what;
        EXPECT_NE(fs::last_write_time(site("html/_twg/page.htm")), oldTime) << c.what;
    }
}

TEST_F(OutputFilesTest, LongPagesAreComparedPieceByPiece) {
    std::string page(100000, 'a');
    writePage(run, "html/_twg/long.htm", page);
    makeOld("html/_twg/long.htm");
    Tarnmill second;
    useSite(second);
    writePage(second, "html/_twg/long.htm", page);
    EXPECT_EQ(fs::last_write_time(site("html/_twg/long.htm")), oldTime);

    // The length stays 100000 and a single byte differs far into the page, so a comparison that
    // stopped after an early piece would wrongly keep the old file.
    page[70000] = 'b'; // in the fifth piece of the comparison
    Tarnmill third;
    useSite(third);
    writePage(third, "html/_twg/long.htm", page);
    EXPECT_EQ(readSiteFile("html/_twg/long.htm"), page);
}

TEST_F(OutputFilesTest, SecondOpenInOneRunKeepsTheFirstVersion) {
    writePage(run, "html/_twg/f10002.htm", "first");
    traces.clear();
    // The register ignores letter case, so this counts as a second open of f10002.htm: the bytes
    // are collected but dropped at the close. On a file system that tells case apart, a page
    // written by mistake would show up as F10002.htm.
    writePage(run, "html/_twg/F10002.htm", "second");
    EXPECT_EQ(readSiteFile("html/_twg/f10002.htm"), "first");
    EXPECT_FALSE(fs::exists(site("html/_twg/F10002.htm")));
    std::string path = site("html/_twg/F10002.htm");
    EXPECT_THAT(traces, ElementsAre("called genFileOpen 2 or more times for " + path,
                                    "tempFileClose: TEMP FILE for " + path +
                                        " IGNORED (lContext.status)!!"));
}

// The register's key is variant and name together. Both pages are written in one run, so a
// register keyed by name alone would discard the second.
TEST_F(OutputFilesTest, TheSameNameInTheOtherVariantIsAnotherFile) {
    writePage(run, "html/_twg/f10003.htm", "generic");
    writePage(run, "html/_twt/f10003.htm", "script");
    EXPECT_EQ(readSiteFile("html/_twg/f10003.htm"), "generic");
    EXPECT_EQ(readSiteFile("html/_twt/f10003.htm"), "script");
    EXPECT_THAT(traces, Not(Contains(HasSubstr("2 or more times"))));
}

TEST_F(OutputFilesTest, ALinkInThePlaceOfAPageIsReplacedNotWrittenThrough) {
    writeSiteFile("outside.htm", "not the generator's");
    // The first text equals the link's target. A comparison that followed the link would find no
    // difference and leave the link in place, yet a regular file is expected even then. The second
    // text would show a write through the link, as outside.htm would change.
    for (const char* bytes : {"not the generator's", "a new page"}) {
        fs::create_symlink(site("outside.htm"), site("html/_twg/f10004.htm"));
        Tarnmill other;
        useSite(other);
        writePage(other, "html/_twg/f10004.htm", bytes);
        EXPECT_EQ(readSiteFile("outside.htm"), "not the generator's") << bytes;
        EXPECT_FALSE(fs::is_symlink(site("html/_twg/f10004.htm"))) << bytes;
        EXPECT_EQ(readSiteFile("html/_twg/f10004.htm"), bytes);
        EXPECT_THAT(folderEntries("html/_twg"), ElementsAre("f10004.htm")) << bytes;
        // Clears the path for the next round, where create_symlink would fail on an existing
        // entry.
        fs::remove(site("html/_twg/f10004.htm"));
    }
}

TEST_F(OutputFilesTest, InterruptedPageLeavesTheOldFileAndNoTemporaryFile) {
    writePage(run, "html/_twg/f10005.htm", "old page");
    {
        Tarnmill interrupted;
        useSite(interrupted);
        // The bytes are only in the context's memory until tempFileClose, so leaving the scope
        // drops them without touching the folder.
        GenFileContext context;
        genFileOpen(interrupted, site("html/_twg/f10005.htm"), context);
        context.write("half of a new pa");
        // the writer fails here: the context and the run end without tempFileClose
    }
    EXPECT_EQ(readSiteFile("html/_twg/f10005.htm"), "old page");
    EXPECT_THAT(folderEntries("html/_twg"), ElementsAre("f10005.htm"));
    EXPECT_THAT(extraSiteEntries(), IsEmpty());
}

TEST_F(OutputFilesTest, LeftoversOfKilledRunsAreRemovedAndNothingElse) {
    // The pattern is a dot, the name of the file being written, another dot and 16 lowercase
    // hexadecimal digits. Among the kept names, ".f1.htm.0123" has too few digits and
    // ".x.0123456789ABCDEF" has capitals; others fit the pattern but lie in folders that are not
    // searched, such as userfiles and twp.
    const char* leftovers[] = {
        "html/_twg/.f10001.htm.0123456789abcdef", "html/_twt/.gen.css.fedcba9876543210",
        "html/.default.htm.00ff00ff00ff00ff", "..kvtwg.record.0123456789abcdef"};
    // The designer's own temporaries are left to the designer.
    const char* kept[] = {
        ".kvtw_def.ini.0123456789abcdef", "html/_twg/.hidden",
        "html/_twg/.f1.htm.0123",         "html/_twg/gen.css",
        "html/_twt/.x.0123456789ABCDEF",  "html/userfiles/.a.gif.0123456789abcdef",
        "twp/.m1.twp.0123456789abcdef"};
    for (const char* file : leftovers) {
        writeSiteFile(file, "half");
    }
    for (const char* file : kept) {
        writeSiteFile(file, "kept");
    }
    // A private temporary folder has six characters after the hyphen and goes with its contents.
    // "longer1" has seven, so that folder stays.
    fs::create_directories(site(".kvtwg-Ab12Cd/sub"));
    writeSiteFile(".kvtwg-Ab12Cd/sub/1f10001.htm.0123456789abcdef", "half");
    fs::create_directory(site(".kvtwg-longer1"));
    // The name fits the pattern of a temporary file, but a folder is not one and must stay.
    fs::create_directory(site("html/_twg/.folder.0123456789abcdef"));

    removeLeftovers(dir.path().string() + "/");

    for (const char* file : leftovers) {
        EXPECT_FALSE(fs::exists(site(file))) << file;
    }
    for (const char* file : kept) {
        EXPECT_TRUE(fs::exists(site(file))) << file;
    }
    EXPECT_FALSE(fs::exists(site(".kvtwg-Ab12Cd")));
    EXPECT_TRUE(fs::exists(site(".kvtwg-longer1")));
    EXPECT_TRUE(fs::exists(site("html/_twg/.folder.0123456789abcdef")));
}

// writeWhenChanged does not consult the register, so one run may write the same path repeatedly,
// and each call is decided by the bytes on disk alone.
TEST_F(OutputFilesTest, WriteWhenChangedKeepsEqualFiles) {
    EXPECT_TRUE(writeWhenChanged(run, site("html/_twg/gen.css"), "a { }\r\n"));
    makeOld("html/_twg/gen.css");
    EXPECT_FALSE(writeWhenChanged(run, site("html/_twg/gen.css"), "a { }\r\n"));
    EXPECT_EQ(fs::last_write_time(site("html/_twg/gen.css")), oldTime);
    // Empty bytes are a valid content: the file is emptied, not kept or removed.
    EXPECT_TRUE(writeWhenChanged(run, site("html/_twg/gen.css"), ""));
    EXPECT_EQ(readSiteFile("html/_twg/gen.css"), "");
    EXPECT_THROW(writeWhenChanged(run, site("html/_missing/gen.css"), "x"), FileError);
}

TEST_F(OutputFilesTest, MissingOutputFolderRaisesTheFileError) {
    GenFileContext context;
    genFileOpen(run, site("html/_missing/f10006.htm"), context);
    context.write("x");
    // Closing a page whose folder is missing does not throw here; the failure is reported by
    // finishOutputFiles, which the test therefore calls by itself.
    tempFileClose(run, context);
    EXPECT_THROW(finishOutputFiles(run), FileError);
}

TEST_F(OutputFilesTest, SweepRemovesStalePagesOfBothVariantsOnly) {
    for (const char* stale : {"html/_twg/f10007.htm", "html/_twt/f10007.htm",
                              "html/_twt/f10009.htm", "html/_twg/old.HTM"}) {
        writeSiteFile(stale, "stale");
    }
    for (const char* kept : {"html/_twg/gen.css", "html/_twt/gen.css", "html/_twt/menu.js",
                             "html/_twg/f10008.HTM", "html/_twg/page.html", "html/default.htm"}) {
        writeSiteFile(kept, "kept");
    }
    // A folder stays even though its name ends in ".htm".
    fs::create_directory(site("html/_twg/folder.htm"));
    writePage(run, "html/_twg/f10008.htm", "written"); // only the letter case differs on disk
    // This page was planted as stale above, but writing it registers it for variant 1, so the
    // sweep keeps it. f10007.htm is written in neither variant and goes from both folders.
    writePage(run, "html/_twt/f10009.htm", "written");
    traces.clear();

    sweepStaleFiles(run, site("html/"));

    EXPECT_THAT(
        folderEntries("html/_twg"),
        UnorderedElementsAre("gen.css", "f10008.HTM", "f10008.htm", "page.html", "folder.htm"));
    EXPECT_THAT(folderEntries("html/_twt"),
                UnorderedElementsAre("gen.css", "menu.js", "f10009.htm"));
    EXPECT_TRUE(fs::exists(site("html/default.htm")));
    EXPECT_THAT(traces, UnorderedElementsAre("out of date file removed (_twt): f10007.htm",
                                             "out of date file removed (_twg): f10007.htm",
                                             "out of date file removed (_twg): old.HTM"));
    EXPECT_FALSE(run.state().generatedFiles.contains(0, "f10008.htm")); // emptied
}

} // namespace
} // namespace twk::engine
