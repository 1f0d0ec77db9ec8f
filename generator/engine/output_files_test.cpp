#include "generator/engine/file_error.h"
#include "generator/engine/output_files.h"
#include "generator/engine/writer_fixture.h"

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
    void writePage(Tarnmill& writer, const std::string& relative, std::string_view bytes) {
        GenFileContext context;
        genFileOpen(writer, site(relative), context);
        context.write(bytes);
        tempFileClose(writer, context);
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

    std::vector<std::string> folderEntries(const std::string& relative) const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(site(relative))) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    const fs::file_time_type oldTime = fs::file_time_type::clock::now() - std::chrono::hours(24);
};

TEST_F(OutputFilesTest, NewFileIsWrittenAndRegistered) {
    writePage(run, "html/_twg/f10001.htm", "<html>new</html>");
    EXPECT_EQ(readSiteFile("html/_twg/f10001.htm"), "<html>new</html>");
    EXPECT_THAT(traces, ElementsAre("tempFileClose: " + site("html/_twg/f10001.htm") +
                                    " modified - overwriting..."));
    EXPECT_TRUE(run.state().generatedFiles.contains(0, "F10001.HTM"));
    EXPECT_FALSE(run.state().generatedFiles.contains(1, "f10001.htm"));
}

TEST_F(OutputFilesTest, IdenticalBytesKeepTheFileAndItsTime) {
    writePage(run, "html/_twt/f10001.htm", "same bytes");
    makeOld("html/_twt/f10001.htm");
    struct stat before {};
    ::stat(site("html/_twt/f10001.htm").c_str(), &before);

    Tarnmill second([this](const std::string& message) { traces.push_back(message); });
    useSite(second);
    traces.clear();
    writePage(second, "html/_twt/f10001.htm", "same bytes");

    struct stat after {};
    ::stat(site("html/_twt/f10001.htm").c_str(), &after);
    EXPECT_EQ(fs::last_write_time(site("html/_twt/f10001.htm")), oldTime);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_THAT(traces,
                ElementsAre("tempFileClose: " + site("html/_twt/f10001.htm") + " not modified"));
}

TEST_F(OutputFilesTest, AnyDifferenceRewritesTheFile) {
    struct Case {
        std::string_view what;
        std::string_view bytes;
    };
    const Case cases[] = {
        {"one byte more", "0123456789!"},
        {"one byte less", "012345678"},
        {"first byte changed", "x123456789"},
        {"last byte changed", "012345678x"},
    };
    for (const Case& c : cases) {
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

    page[70000] = 'b'; // in the fifth piece of the comparison
    Tarnmill third;
    useSite(third);
    writePage(third, "html/_twg/long.htm", page);
    EXPECT_EQ(readSiteFile("html/_twg/long.htm"), page);
}

TEST_F(OutputFilesTest, SecondOpenInOneRunKeepsTheFirstVersion) {
    writePage(run, "html/_twg/f10002.htm", "first");
    traces.clear();
    writePage(run, "html/_twg/F10002.htm", "second");
    EXPECT_EQ(readSiteFile("html/_twg/f10002.htm"), "first");
    EXPECT_FALSE(fs::exists(site("html/_twg/F10002.htm")));
    std::string path = site("html/_twg/F10002.htm");
    EXPECT_THAT(traces, ElementsAre("called genFileOpen 2 or more times for " + path,
                                    "tempFileClose: TEMP FILE for " + path +
                                        " IGNORED (lContext.status)!!"));
}

TEST_F(OutputFilesTest, TheSameNameInTheOtherVariantIsAnotherFile) {
    writePage(run, "html/_twg/f10003.htm", "generic");
    writePage(run, "html/_twt/f10003.htm", "script");
    EXPECT_EQ(readSiteFile("html/_twg/f10003.htm"), "generic");
    EXPECT_EQ(readSiteFile("html/_twt/f10003.htm"), "script");
    EXPECT_THAT(traces, Not(Contains(HasSubstr("2 or more times"))));
}

TEST_F(OutputFilesTest, TemporaryFilesArePrivateAndGoneAfterTheRun) {
    GenFileContext context;
    genFileOpen(run, site("html/_twg/f10004.htm"), context);
    context.write("partial");
    struct stat folder {};
    ASSERT_EQ(::stat(fs::path(context.temporaryPath).parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(context.temporaryPath));
    tempFileClose(run, context);
    EXPECT_FALSE(fs::exists(context.temporaryPath));

    run.state().temporaryFolder.remove();
    EXPECT_THAT(extraSiteEntries(), IsEmpty());
}

TEST_F(OutputFilesTest, InterruptedPageLeavesTheOldFileAndNoTemporaryFile) {
    writePage(run, "html/_twg/f10005.htm", "old page");
    {
        Tarnmill interrupted;
        useSite(interrupted);
        GenFileContext context;
        genFileOpen(interrupted, site("html/_twg/f10005.htm"), context);
        context.write("half of a new pa");
        // the writer fails here: the context and the run end without tempFileClose
    }
    EXPECT_EQ(readSiteFile("html/_twg/f10005.htm"), "old page");
    run.state().temporaryFolder.remove();
    EXPECT_THAT(extraSiteEntries(), IsEmpty());
}

TEST_F(OutputFilesTest, MissingOutputFolderRaisesTheFileError) {
    GenFileContext context;
    genFileOpen(run, site("html/_missing/f10006.htm"), context);
    context.write("x");
    EXPECT_THROW(tempFileClose(run, context), FileError);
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
    fs::create_directory(site("html/_twg/folder.htm"));
    writePage(run, "html/_twg/f10008.htm", "written"); // only the letter case differs on disk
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
