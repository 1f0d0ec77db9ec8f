/*
 * Checks when a second run over a site is skipped, when it only puts new texts or names into the
 * pages, and when it does the whole work again. After a first run the tests change an input, an
 * output or the record on disk, or nothing at all, and run again. The traces and the files under
 * html then show which way the run went. Traces pile up over the runs, so they are cleared before
 * a run that is expected to be skipped. Pages made by a partial run must equal, byte for byte,
 * those of a whole run on the same inputs.
 */
#include "generator/engine/run_record.h"

#include "common/atomic_file.h"
#include "generator/engine/site_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <map>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace twk::engine {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

// Both news and deep are menu items with a genpage of their own. Tests swap Tarn, which occurs
// once, for Fell, which is as long, so the description keeps its size and a comparison of sizes
// alone would miss the change.
constexpr std::string_view twoPageSite = "default=colframe:menu{150}|content{*}|\r\n"
                                         "title=title:Tarn\r\n"
                                         "content=genpage:home\r\n"
                                         "menu=vmenu:news|deep|\r\n"
                                         "menu.targetloc=content\r\n"
                                         "news=menuitem:news_file\r\n"
                                         "news_file=genpage:news\r\n"
                                         "deep=menuitem:deep_file\r\n"
                                         "deep_file=genpage:deep\r\n";

// Every output file with its bytes.
std::map<std::string, std::string> contents(const fs::path& html) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(html)) {
        // Folders are left out here, unlike in outputs(). The map is sorted by path, so two
        // results compare equal whatever order the directory walk gives.
        if (entry.is_regular_file()) {
            files[entry.path().string()] = readPlainFile(entry.path().string()).value();
        }
    }
    return files;
}

class RunRecordTest : public SiteTest {
  protected:
    // The site generated once, with the page text of "deep" missing.
    void generateOnce() {
        describe(twoPageSite);
        writeSiteFile("twp/home.twp", "<_p_>home text</_p_>\r\n");
        writeSiteFile("twp/news.twp", "<_p_>news text</_p_>\r\n");
        // Older than the clock step when they are read: the record trusts their stamps.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        // An ASSERT in a helper leaves only the helper: after a failure here the calling test goes
        // on with its next statement.
        ASSERT_EQ(generate(), 0);
        traces.clear();
    }

    // The site folder as the fixture made i
    void fresh() const {
        // The cases of a table share one site folder, so everything a case may leave there goes:
        // pages, page texts such as DEEP.twp, the supplement and the record. The description is
        // not removed, as the callers write it anew.
        for (const char* entry : {"html", "twp", "kvtw.ini", RunRecord::fileName}) {
            fs::remove_all(site(entry));
        }
        for (const char* folder : {"html/_twg", "html/_twt", "twp"}) {
            fs::create_directories(site(folder));
        }
    }

    bool skipped() const {
        // Looks at all traces since the last clear, so a skipped run before the one in question
        // would count too.
        return std::find(traces.begin(), traces.end(), traceMessage::nothingChanged) !=
               traces.end();
    }

    // Every page of the generic variant, one after the other.
    std::string genericPages() {
        std::string pages;
        for (const std::string& name : filesIn("html/_twg")) {
            pages += readSiteFile("html/_twg/" + name);
        }
        return pages;
    }

    // The outputs of a whole run on the same inputs, into empty variant folders.
    std::map<std::string, std::string> wholeRunContents() {
        // Without a record the run has nothing to compare with and does everything. It overwrites
        // the pages of the run under test, so callers take their contents() first. Files directly
        // in html stay, and html/_twm is not made again here: a run that wants it has to create
        // it.
        fs::remove(site(RunRecord::fileName));
        for (const char* folder : {"html/_twg", "html/_twt", "html/_twm"}) {
            fs::remove_all(site(folder));
        }
        for (const char* folder : {"html/_twg", "html/_twt"}) {
            fs::create_directories(site(folder));
        }
        // EXPECT and not ASSERT, because an ASSERT can only stand in a function that returns void.
        EXPECT_EQ(generate(), 0);
        return contents(site("html"));
    }

    // Every output file with its inode and modification time.
    std::map<std::string, std::pair<ino_t, fs::file_time_type>> outputs() const {
        std::map<std::string, std::pair<ino_t, fs::file_time_type>> files;
        for (const auto& entry : fs::recursive_directory_iterator(site("html"))) {
            // The inode tells a file that was replaced by a new one, the time one that was written
            // in place. Folders are listed as well, and the time of a folder moves when an entry
            // in it is created, renamed or removed.
            struct stat status {};
            ::stat(entry.path().c_str(), &status);
            files[entry.path().string()] = {status.st_ino, entry.last_write_time()};
        }
        return files;
    }
};

TEST_F(RunRecordTest, RunWithNothingChangedTouchesNoFile) {
    generateOnce();
    auto before = outputs();
    ASSERT_EQ(generate(), 0);
    EXPECT_TRUE(skipped());
    // Equal folder times also mean that no page was replaced by way of a temporary file beside it.
    EXPECT_EQ(outputs(), before);
}

TEST_F(RunRecordTest, AnyChangeOfAnInputOrAnOutputMakesAWholeRun) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> check; // what the whole run shows
    };
    // The texts "home text" and "HOME TEXT" have nine characters each, so the file size does not
    // give the change away. After generateOnce() deep has no text, and DEEP.twp is found only by
    // the search that ignores letter case. Where check is empty, the whole run itself is all there
    // is to see.
    const Case cases[] = {
        {"a page text of the same size",
         [this] { writeSiteFile("twp/home.twp", "<_p_>HOME TEXT</_p_>\r\n"); },
         [this] { EXPECT_THAT(genericPages(), HasSubstr("HOME TEXT")); }},
        {"a missing page text appears in other letter case",
         [this] { writeSiteFile("twp/DEEP.twp", "<_p_>deep text</_p_>\r\n"); },
         [this] { EXPECT_THAT(genericPages(), HasSubstr("deep text")); }},
        {"the description",
         [this] {
             std::string changed(twoPageSite);
             changed.replace(changed.find("Tarn"), 4, "Fell");
             describe(changed);
         },
         [this] { EXPECT_THAT(genericPages(), HasSubstr("Fell")); }},
        {"a supplement appears",
         [this] { writeSiteFile("kvtw.ini", scrambleText("extra=genpage:x\r\n")); }, [] {}},
        {"an output page removed", [this] { fs::remove(site("html/default.htm")); },
         [this] { EXPECT_TRUE(exists("html/default.htm")); }},
        {"an output page edited with its time set back",
         [this] {
             // Size and modification time end up as they were. What still differs is the content
             // and the change time, which the system moves on and which last_write_time cannot set
             // back.
             std::string path = site("html/index.htm");
             auto time = fs::last_write_time(path);
             std::string page = readSiteFile("html/index.htm");
             writeSiteFile("html/index.htm", std::string(page.size(), 'x'));
             fs::last_write_time(path, time);
         },
         [this] { EXPECT_EQ(readSiteFile("html/index.htm"), readSiteFile("html/default.htm")); }},
        {"a stale page put in a variant folder",
         [this] { writeSiteFile("html/_twt/old.htm", "stale"); },
         [this] { EXPECT_FALSE(exists("html/_twt/old.htm")); }},
        {"a damaged record",
         [this] {
             // The first half still begins like a good record, so the damage shows only further on
             // in the reading.
             std::string record = readSiteFile(RunRecord::fileName);
             writeSiteFile(RunRecord::fileName, record.substr(0, record.size() / 2));
         },
         [] {}},
        {"a record that counts more entries than it can hold",
         [this] {
             // The mark, the generator's seven numbers and the description, then the count of
             // the swept folders.
             std::string record = readSiteFile(RunRecord::fileName);
             // Nine line ends are passed, one for the mark, seven for the numbers and one for the
             // description, which leaves count at the start of the tenth line. Only the digits of
             // that line are replaced and its line end stays, so the layout is right and the
             // number alone is absurd.
             std::size_t count = 0;
             for (int line = 0; line < 9; ++line) {
                 count = record.find('\n', count) + 1;
             }
             record.replace(count, record.find('\n', count) - count, "999999999999");
             writeSiteFile(RunRecord::fileName, record);
         },
         [] {}},
        {"a page text of the same size with its times set back",
         [this] {
             // The same trick on an input: nine characters before and after, and the old
             // modification time put back.
             std::string path = site("twp/news.twp");
             auto time = fs::last_write_time(path);
             writeSiteFile("twp/news.twp", "<_p_>NEWS TEXT</_p_>\r\n");
             fs::last_write_time(path, time);
         },
         [this] { EXPECT_THAT(genericPages(), HasSubstr("NEWS TEXT")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        generateOnce();
        c.change();
        ASSERT_EQ(generate(), 0);
        EXPECT_FALSE(skipped());
        c.check();
        traces.clear();
        ASSERT_EQ(generate(), 0); // and then the record holds again
        EXPECT_TRUE(skipped());
    }
}

TEST_F(RunRecordTest, TextsFoundUnderOtherLetterCaseAreCheckedWhereTheyWereFound) {
    // Unlike the cases of the table above, these steps build on each other: each starts from the
    // files and the record that the one before left, so their order matters. The text in shown is
    // looked for after a skipped run too, where the pages are still those of an earlier run.
    const auto pass = [this](const char* what, const std::function<void()>& change, bool skips,
                             const char* shown) {
        SCOPED_TRACE(what);
        change();
        // Older than the clock step when they are read: the record trusts their stamps.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        traces.clear();
        ASSERT_EQ(generate(), 0);
        EXPECT_EQ(skipped(), skips);
        EXPECT_THAT(genericPages(), HasSubstr(shown));
    };
    generateOnce();
    pass(
        "the text of deep appears as DEEP.twp",
        [this] { writeSiteFile("twp/DEEP.twp", "<_p_>deep text</_p_>\r\n"); }, false, "deep text");
    pass(
        "nothing changed", [] {}, true, "deep text");
    pass(
        "DEEP.twp edited in place",
        [this] {
            // The tag takes bytes 0 to 4, so four bytes written at offset 5 turn "deep text" into
            // "DEEP text" with the size unchanged. No entry of the folder is created or renamed,
            // so the folder's time stays and only the file itself can show the edit.
            int fd = ::open(site("twp/DEEP.twp").c_str(), O_WRONLY);
            ASSERT_EQ(::pwrite(fd, "DEEP", 4, 5), 4);
            ::close(fd);
        },
        false, "DEEP text");
    // The folder is searched again and gives the same text.
    pass(
        "another file beside it", [this] { writeSiteFile("twp/other.twp", "x"); }, true,
        "DEEP text");
    // The exact spelling goes before any other, so DEEP.twp has to give way although it has not
    // changed itself.
    pass(
        "deep.twp appears beside DEEP.twp",
        [this] { writeSiteFile("twp/deep.twp", "<_p_>own spelling</_p_>\r\n"); }, false,
        "own spelling");
}

// lstat on a file system whose time stamps stand still: whole seconds, and every change
// within the same one.
int statWithFrozenTimes(int folder, const char* name, struct stat* status) {
    // Only the two times are replaced. Size, inode and mode stay real, and the result is handed
    // on, so a missing file is still reported as missing.
    int result = ::fstatat(folder, name, status, AT_SYMLINK_NOFOLLOW);
    status->st_mtim = {1700000000, 0};
    status->st_ctim = {1700000000, 0};
    return result;
}

TEST_F(RunRecordTest, OutputChangedWhereTheTimesCannotTellIsFoundByItsContent) {
    // Each call makes a new Tarnmill, and useStat has to be set before processFile, which does the
    // whole run.
    auto generateWithFrozenTimes = [this] {
        Tarnmill other([this](const std::string& message) { traces.push_back(message); });
        other.state().record.useStat(statWithFrozenTimes);
        return other.processFile(site("kvtw_def.ini"));
    };
    describe(twoPageSite);
    writeSiteFile("twp/home.twp", "<_p_>home text</_p_>\r\n");
    ASSERT_EQ(generateWithFrozenTimes(), 0);
    traces.clear();
    ASSERT_EQ(generateWithFrozenTimes(), 0);
    EXPECT_TRUE(skipped()); // the times say nothing, the content is the same
    // Overwritten in place: same file, same size.
    std::string page = readSiteFile("html/index.htm");
    writeSiteFile("html/index.htm", std::string(page.size(), 'x'));
    traces.clear();
    ASSERT_EQ(generateWithFrozenTimes(), 0);
    EXPECT_FALSE(skipped());
    EXPECT_EQ(readSiteFile("html/index.htm"), page);
}

// A copy of the entry page that cannot be replaced: the old file is made immutable (root on a
// file system with such flags; skipped elsewhere).
class ImmutableFile {
  public:
    explicit ImmutableFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {
        set(FS_IMMUTABLE_FL);
    }
    // The flag belongs to the file and would outlive the process. Unless it is cleared, neither
    // the next run could replace the file nor the cleanup delete it.
    ~ImmutableFile() {
        set(0);
        ::close(fd_);
    }
    bool holds() const { return holds_; }

  private:
    void set(int flag) {
        int flags = 0;
        // Reads the flags, changes the immutable bit alone and writes them back, so other flags of
        // the file survive. The chain stops at the first step that fails (file not open, flags not
        // supported, no right to set them) and holds_ becomes false. With flag 0 the bit is just
        // cleared.
        holds_ =
            fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0 &&
            (flags = (flags & ~FS_IMMUTABLE_FL) | flag, ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0);
    }

    int fd_;
    bool holds_ = false;
};

TEST_F(RunRecordTest, FailedCopyOfTheEntryPageLeavesNoRecord) {
    generateOnce();
    std::string changed(twoPageSite);
    changed.replace(changed.find("Tarn"), 4, "Fell");
    describe(changed);
    {
        // The end of the block destroys copy and so makes the file replaceable before the second
        // run. GTEST_SKIP returns from the test and passes through the same destructor.
        ImmutableFile copy(site("html/index.htm"));
        if (!copy.holds()) {
            GTEST_SKIP() << "no immutable files here";
        }
        EXPECT_EQ(generate(), 0); // a failed copy is ignored
        EXPECT_THAT(readSiteFile("html/default.htm"), HasSubstr("Fell"));
        EXPECT_THAT(readSiteFile("html/index.htm"), Not(HasSubstr("Fell")));
        // The run reports success although index.htm is out of date. If a record were left, the
        // next run could be skipped and the old copy would stay for good.
        EXPECT_FALSE(exists(RunRecord::fileName));
    }
    traces.clear();
    ASSERT_EQ(generate(), 0);
    EXPECT_FALSE(skipped());
    EXPECT_EQ(readSiteFile("html/index.htm"), readSiteFile("html/default.htm"));
}

TEST_F(RunRecordTest, FailedRunLeavesNoRecord) {
    generateOnce();
    writeSiteFile("twp/home.twp", "<_p_>changed</_p_>\r\n");
    // With the folder gone the run cannot write the files of this variant and fails.
    fs::remove_all(site("html/_twt"));
    EXPECT_EQ(generate(), 1);
    // The first run did leave a record, so the failing run has to take it away, not merely write
    // none.
    EXPECT_FALSE(exists(RunRecord::fileName));
    fs::create_directories(site("html/_twt"));
    ASSERT_EQ(generate(), 0);
    EXPECT_FALSE(skipped());
    // The style sheet goes into both variant folders at the end of a run, so its presence shows
    // that the run got that far.
    EXPECT_TRUE(exists("html/_twt/gen.css"));
}

TEST_F(RunRecordTest, PageTextChangesRewriteThePagesThatShowThemAsAWholeRunWould) {
    struct Case {
        const char* what;
        const char* newsText;
        bool textsOnly; // the translations alone change
    };
    // One text grows and one shrinks, so what follows it in a page moves in both directions.
    const Case cases[] = {
        {"longer text", "<_p_>news text, <b>longer</b> now</_p_>\r\n", true},
        {"shorter text", "<_p_>news</_p_>\r\n", true},
        // The composite pages count the images of their content for the menus after it.
        {"an image more", "<_p_>news <_img_ src=\"a.gif\"></_img_></_p_>\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        generateOnce();
        auto before = outputs();
        writeSiteFile("twp/news.twp", c.newsText);
        ASSERT_EQ(generate(), 0);
        bool textsOnly = std::any_of(traces.begin(), traces.end(), [](const std::string& line) {
            return line.starts_with("processFile: only page texts, names or titles changed");
        });
        EXPECT_EQ(textsOnly, c.textsOnly);
        auto after = outputs();
        // Read now, because wholeRunContents() below writes over these pages.
        std::map<std::string, std::string> incremental = contents(site("html"));
        for (const auto& [path, identity] : after) {
            auto page = incremental.find(path);
            // The paths of folders are in outputs() but not in contents(). They count as showing
            // the news, since their time moves when a page inside is replaced. The search is
            // broad: a page that has the word only in a link is not checked either.
            bool showsNews =
                page == incremental.end() || page->second.find("news") != std::string::npos;
            if (c.textsOnly && !showsNews) {
                // A path that is new in this run gets an empty identity from before[path] and
                // fails here as well.
                EXPECT_EQ(before[path], identity) << path << " was rewritten";
            }
        }
        traces.clear();
        ASSERT_EQ(generate(), 0);
        EXPECT_TRUE(skipped()); // the record is complete again
        // A whole run on the same inputs makes the same bytes.
        EXPECT_EQ(wholeRunContents(), incremental);
    }
}

TEST_F(RunRecordTest, RenamesRewriteThePagesThatShowTheNamesAsAWholeRunWould) {
    const std::string named = ";option genmodern=1\r\n" + std::string(twoPageSite) +
                              "news.name=News|\r\n"
                              "deep.name=Deep|\r\n";
    struct Case {
        const char* what;
        std::string from, to; // in the description
        bool spliced;         // the run puts the new names in place
        std::string extra;    // lines of the description before the change
    };
    // The umlaut literal is split because the b and e after it are hex digits and would be read as
    // part of the escape. The byte fc is one character in Latin-1 but becomes the two bytes c3 bc
    // in UTF-8, so the same name has different lengths in different pages.
    const Case cases[] = {
        {"a plain name", "news.name=News|", "news.name=Latest news|", true, ""},
        {"two names", "news.name=News|\r\ndeep.name=Deep|", "news.name=A|\r\ndeep.name=B c|", true,
         ""},
        {"a name with an entity", "news.name=News|", "news.name=News &amp; more|", true, ""},
        // The pages for phones give it as UTF-8, the others as it stands.
        {"a name with an umlaut", "news.name=News|",
         "news.name=Neues \xfc"
         "ber uns|",
         true, ""},
        // Each of these may change more than the places of the name.
        {"a name that an encoding changes", "news.name=News|", "news.name=News & <b>more</b>|",
         false, ""},
        {"a name in two languages", "news.name=News|", "news.name=News|Neues|", false, ""},
        {"a name that names an object", "news.name=News|", "news.name=deep|", false, ""},
        {"a name added", "deep.name=Deep|", "deep.name=Deep|\r\ndeep_file.name=More|", false, ""},
        // A title that names an object makes the page tree depend on it.
        {"a title that named an object", "news.title=deep|", "news.title=Deep news|", false,
         "news.title=deep|\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        describe(named + c.extra);
        writeSiteFile("twp/home.twp", "<_p_>home text</_p_>\r\n");
        writeSiteFile("twp/news.twp", "<_p_>news text</_p_>\r\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        ASSERT_EQ(generate(), 0);
        auto before = outputs();
        std::map<std::string, std::string> old = contents(site("html"));
        std::string changed = named + c.extra;
        // The text in from must occur in the description: otherwise find gives npos and replace
        // throws std::out_of_range.
        changed.replace(changed.find(c.from), c.from.size(), c.to);
        describe(changed);
        traces.clear();
        ASSERT_EQ(generate(), 0);
        bool spliced = std::any_of(traces.begin(), traces.end(), [](const std::string& line) {
            return line.starts_with("processFile: only page texts, names or titles changed");
        });
        EXPECT_EQ(spliced, c.spliced);
        std::map<std::string, std::string> incremental = contents(site("html"));
        if (c.spliced) {
            // Only the pages that showed an old name were touched.
            auto after = outputs();
            for (const auto& [path, bytes] : old) {
                // The search heeds letter case. News and Deep are the names shown, while a page
                // that has only "news text" does not count.
                bool showedName = bytes.find("News") != std::string::npos ||
                                  bytes.find("Deep") != std::string::npos;
                if (!showedName) {
                    EXPECT_EQ(before[path], after[path]) << path << " was rewritten";
                }
            }
            // The loop above would also pass if no page had been rewritten, so this makes sure
            // that something changed.
            EXPECT_NE(incremental, old);
        }
        traces.clear();
        ASSERT_EQ(generate(), 0);
        EXPECT_TRUE(skipped()); // the record is complete again
        // Has to come last in the case, as it removes the record and replaces the pages that the
        // checks above look at.
        EXPECT_EQ(wholeRunContents(), incremental);
    }
}

} // namespace
} // namespace twk::engine
