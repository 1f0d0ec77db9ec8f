/*
 * Runs the engine on small complete sites and checks what it leaves on disk: the pages of both
 * variants, the entry page, the style sheets, and what remains when a run fails, waits or is
 * repeated. A typical test describes a site, writes its page texts, generates, and then reads
 * files back. Some tests also parse the same description in the fixture, because page names are
 * built from serials and those must be looked up by object name. Tests with several runs work on
 * one site folder, so a later run meets the pages and the record of the earlier one.
 */
#include "generator/engine/page_names.h"
#include "generator/engine/site_lock.h"
#include "generator/engine/site_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <thread>

namespace twk::engine {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

namespace fs = std::filesystem;

// A header, a menu with a submenu, a content frame, a banner and a page of language 2.
constexpr std::string_view fullSite = "default=rowframe:header{80}|body{*}|\r\n"
                                      "title=title:Tarn\r\n"
                                      "header=banner:ban1|ban2|\r\n"
                                      "ban1=image:ban1.gif{300,60}|\r\n"
                                      "ban2=image:ban2.gif{300,60}|\r\n"
                                      "body=colframe:menu{150}|content{*}|\r\n"
                                      "content=genpage:home\r\n"
                                      "menu=vmenu:news|more|\r\n"
                                      "menu.targetloc=content\r\n"
                                      "news=menuitem:news_file\r\n"
                                      "news_file=genpage:news\r\n"
                                      "more=submenu:deep|\r\n"
                                      "more.target=more_file\r\n"
                                      "more_file=genpage:more\r\n"
                                      "deep=menuitem:deep_file\r\n"
                                      "deep_file=genpage:deep\r\n"
                                      "german=genpage:home\r\n"
                                      "german.language=2\r\n";

// Adds the page texts that fullSite needs and helpers that tell a rewritten file from an untouched
// one by its modification time.
class ProcessFileTest : public SiteTest {
  protected:
    // The four names are the genpage values of fullSite. GERMAN shares home with CONTENT, so four
    // files serve its five genpage objects. Each text is its own name, which makes a page
    // recognisable by its content.
    void pageTexts() const {
        for (const char* name : {"home", "news", "more", "deep"}) {
            writeSiteFile(std::string("twp/") + name + ".twp",
                          std::string("<_p_>") + name + "</_p_>\r\n");
        }
    }

    // Every file under html with its modification time.
    std::map<std::string, fs::file_time_type> outputTimes() const {
        // The keys are relative to the site folder, for example html/_twg/news_1.htm, so a failed
        // comparison prints a readable name.
        std::map<std::string, fs::file_time_type> times;
        for (const auto& entry : fs::recursive_directory_iterator(site("html"))) {
            if (entry.is_regular_file()) {
                times[fs::relative(entry.path(), dir.path()).string()] = entry.last_write_time();
            }
        }
        return times;
    }

    // Moves the times well into the past, so that a write in the next run shows even if it follows
    // within the same clock tick.
    void makeEverythingOld() const {
        for (const auto& entry : fs::recursive_directory_iterator(site("html"))) {
            if (entry.is_regular_file()) {
                fs::last_write_time(entry.path(), oldTime);
            }
        }
    }

    // Entries of the site folder that hold temporary files.
    std::vector<std::string> temporaryFolders() const {
        // Looks at direct entries of the site folder and does not descend, so temporary files
        // inside the variant folders have to be checked by name.
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match at the start alone, which makes this a
            // prefix test.
            if (name.rfind(".kvtwg-", 0) == 0) {
                found.push_back(name);
            }
        }
        return found;
    }

    // Fixed once for each test object, so the time that makeEverythingOld sets can later be
    // compared for equality.
    const fs::file_time_type oldTime = fs::file_time_type::clock::now() - std::chrono::hours(48);
};

// The digit after the f and the suffix after the underscore carry the language: f10000 and news_1
// belong to language 1, f20000 and news_2 to language 2.
TEST_F(ProcessFileTest, WholeSiteOfBothVariantsAndLanguages) {
    describe(fullSite);
    parse(fullSite); // for the serials
    pageTexts();
    ASSERT_EQ(generate(), 0);
    for (const char* page : {"html/_twg/f10000.htm", "html/_twt/f10000.htm", "html/_twg/f20000.htm",
                             "html/_twt/f20000.htm", "html/_twg/news_1.htm", "html/_twt/news_2.htm",
                             "html/default.htm", "html/index.html"}) {
        EXPECT_TRUE(exists(page)) << page;
    }
    // The page under LANGUAGE 2 has a name of language 2 in every repetition.
    std::string german = languageSerialName(2, object("GERMAN").serial) + ".htm";
    EXPECT_TRUE(exists("html/_twg/" + german));
    EXPECT_FALSE(exists("html/_twg/" + languageSerialName(1, object("GERMAN").serial) + ".htm"));
    // The generic sheet serves as the reference because both variants must end up with the same
    // rules.
    EXPECT_EQ(readSiteFile("html/_twt/gen.css"), readSiteFile("html/_twg/gen.css"));
    EXPECT_EQ(readSiteFile("html/index.htm"), readSiteFile("html/default.htm"));
    EXPECT_THAT(temporaryFolders(), IsEmpty());
}

// One engine writes the languages one after the other, so an anchor count kept from language 1
// would give the menu page of language 2 an offset other than 0.
TEST_F(ProcessFileTest, MenuPagesOfEveryLanguageCountOnlyTheirOwnAnchors) {
    describe(fullSite);
    parse(fullSite); // for the serials
    pageTexts();
    ASSERT_EQ(generate(), 0);
    std::string serial = std::to_string(object("MENU").serial);
    for (int language : {1, 2}) {
        std::string page = readSiteFile(
            "html/_twg/" + languageSerialName(language, object("MENU").serial) + ".htm");
        EXPECT_THAT(page, HasSubstr("var aAnchor_" + serial + "=-1; var aSub_" + serial + "=-1;"))
            << language;
        EXPECT_THAT(page, HasSubstr("{    id=id+0;   if (id!=aAnchor_")) << language;
    }
}

// Whether processFile returns at the record check or goes through all passes, an unchanged site
// must keep the times of its files.
TEST_F(ProcessFileTest, SecondRunRewritesNoPage) {
    describe(fullSite);
    pageTexts();
    ASSERT_EQ(generate(), 0);
    makeEverythingOld();
    // The first run may trace about the files it creates, so its messages must not count below.
    traces.clear();
    ASSERT_EQ(generate(), 0);

    for (const auto& [file, time] : outputTimes()) {
        EXPECT_EQ(time, oldTime) << file;
    }
    EXPECT_THAT(traces, Not(Contains(HasSubstr("modified - overwriting"))));
    EXPECT_THAT(traces, Not(Contains(StartsWith("out of date file removed"))));
}

// NEWS and NEWS_FILE keep their lines in the description and just lose their place in the menu,
// which is enough to make the pages named after the entry stale.
TEST_F(ProcessFileTest, PagesOfARemovedEntryAreSwept) {
    describe(fullSite);
    pageTexts();
    ASSERT_EQ(generate(), 0);
    ASSERT_TRUE(exists("html/_twg/news_1.htm"));
    std::string withoutNews(fullSite);
    // 16 is the length of "vmenu:news|more|": 6 for the keyword with its colon and 5 for each
    // entry with its bar.
    withoutNews.replace(withoutNews.find("vmenu:news|more|"), 16, "vmenu:more|");
    // Written between the runs, since the sweep of the first would already have taken it. The
    // capital extension checks that the sweep ignores case.
    writeSiteFile("html/_twg/stale.HTM", "old");
    describe(withoutNews);
    ASSERT_EQ(generate(), 0);
    for (const char* gone : {"html/_twg/news_1.htm", "html/_twt/news_1.htm", "html/_twg/news_2.htm",
                             "html/_twg/stale.HTM"}) {
        EXPECT_FALSE(exists(gone)) << gone;
    }
    // The sweep has to spare what the current run still produces, including the style sheets and
    // the entry page directly under html.
    for (const char* kept :
         {"html/_twg/gen.css", "html/_twt/gen.css", "html/default.htm", "html/_twg/more_1.htm"}) {
        EXPECT_TRUE(exists(kept)) << kept;
    }
}

// With the default language 2, the script's targets and the plain link must lead to f20000 rather
// than f10000. The script chooses the variant, and the link is there for browsers that do not run
// it.
TEST_F(ProcessFileTest, EntryPageGoesToTheDefaultLanguage) {
    std::string twoLanguages(fullSite);
    describe(twoLanguages + "deflang=deflanguage:2\r\n");
    pageTexts();
    ASSERT_EQ(generate(), 0);
    std::string entry = readSiteFile("html/default.htm");
    EXPECT_THAT(entry, HasSubstr("if (bIsIE432==0) { \twindow.location.replace(\"./_twg/"
                                 "f20000.htm\"); } else { \twindow.location.replace(\"./_twt/"
                                 "f20000.htm\"); } //--></script> </head> <body>\r\n"));
    EXPECT_THAT(entry,
                HasSubstr("<link rel=stylesheet type=\"text/css\" href=\"./_twt/gen.css\">"));
    EXPECT_THAT(entry, HasSubstr("<a href=\"./_twg/f20000.htm\" target=\"_top\">Other Browsers"));
    EXPECT_THAT(entry, HasSubstr("<meta NAME=\"robots\" CONTENT=\"INDEX,FOLLOW\">"));
}

// The timer is given in seconds and written in milliseconds, so 5 becomes 5000; without a timer
// the interval is 20 seconds. The img tag already shows a.gif, so the script starts with i = 1:
// the first tick shows b.gif, the second c.gif and sets i back to 0, the third a.gif again.
TEST_F(ProcessFileTest, BannerRotatesEveryTimerSeconds) {
    struct Case {
        std::string_view timer;
        std::string_view interval;
    };
    for (const Case& c : {Case{"banner.timer=5\r\n", "5000"}, Case{"", "20000"}}) {
        describe("default=rowframe:banner{60}|\r\n"
                 "banner=banner:a|b|c|\r\n" +
                 std::string(c.timer) +
                 "a=image:a.gif{300,60}|\r\nb=image:b.gif|\r\nc=image:c.gif|\r\n");
        ASSERT_EQ(generate(), 0);
        // DEFAULT takes serial 0 and BANNER serial 1, which makes f10001 the page of the banner.
        EXPECT_THAT(readSiteFile("html/_twg/f10001.htm"),
                    HasSubstr("<img src=\"../userfiles/a.gif\" width=300 height=60> "
                              "<script language=\"JavaScript\"> <!--\r\n"
                              "aktiv = window.setInterval(\"Ban()\"," +
                              std::string(c.interval) +
                              "); i = 1; function Ban() {    if (i==0) {      "
                              "document.images[0].src='../userfiles/a.gif';    }    if (i==1) {"
                              "      document.images[0].src='../userfiles/b.gif';    }    if "
                              "(i==2) {      document.images[0].src='../userfiles/c.gif';    }  "
                              "i=i+1; if (i==3) { i=0; }  } //--> </script> </body></html> "))
            << c.interval;
    }
}

// The first run has no kvtw.ini: processFile traces the failed open and carries on with the
// description alone.
TEST_F(ProcessFileTest, SupplementIsParsedAfterTheDescription) {
    describe("default=rowframe:page{*}|\r\npage=genpage:home\r\n");
    pageTexts();
    ASSERT_EQ(generate(), 0);
    std::string without = readSiteFile("html/_twg/f10000.htm");
    writeSiteFile("kvtw.ini", scrambleText(""));
    ASSERT_EQ(generate(), 0);
    EXPECT_EQ(readSiteFile("html/_twg/f10000.htm"), without);
    // The description is the same as before, so this run must notice the changed supplement
    // through its noted file; ending at the record check would leave the old title in place.
    writeSiteFile("kvtw.ini", scrambleText("title=title:From the supplement\r\n"));
    ASSERT_EQ(generate(), 0);
    EXPECT_THAT(readSiteFile("html/_twg/f10000.htm"),
                HasSubstr("<title>From the supplement</title>"));
}

// Taken literally, the genpage value would read secret.twp from the site folder instead of twp,
// and the full name would write escape_1.htm two levels above html/_twg. The slashes of the page
// name become underscores instead, which gives .._.._escape_1.htm.
TEST_F(ProcessFileTest, NamesFromTheDescriptionStayInTheirFolders) {
    describe("default=rowframe:menu{100}|content{*}|\r\n"
             "content=genpage:../secret\r\n"
             "menu=vmenu:item|\r\n"
             "menu.targetloc=content\r\n"
             "item=menuitem:item_file\r\n"
             "item.full=../../escape\r\n"
             "item_file=genpage:page\r\n");
    // Has the form of a real page text, so its words would appear in the page if the path were
    // followed.
    writeSiteFile("secret.twp", "<_p_>not a page text</_p_>\r\n");
    ASSERT_EQ(generate(), 0);
    EXPECT_TRUE(exists("html/_twg/.._.._escape_1.htm"));
    EXPECT_FALSE(exists("escape_1.htm"));
    // DEFAULT, MENU and CONTENT have the serials 0, 1 and 2, so f10002 is the content page.
    EXPECT_THAT(readSiteFile("html/_twg/f10002.htm"), Not(HasSubstr("not a page text")));
}

TEST_F(ProcessFileTest, FailedRunKeepsTheLastCompleteStyleSheet) {
    describe(fullSite);
    pageTexts();
    ASSERT_EQ(generate(), 0);
    std::string sheet = readSiteFile("html/_twg/gen.css");
    // Makes sure that the comparisons at the end start from a sheet with rules.
    ASSERT_THAT(sheet, HasSubstr("body {"));
    // A folder in the place of the banner page, the first page of the page pass: replacing it
    // fails before any rule of this run is written.
    fs::remove(site("html/_twg/f10001.htm"));
    // The inner folder keeps this one from being empty, so neither a rename over it nor a plain
    // remove can clear the name.
    fs::create_directories(site("html/_twg/f10001.htm/keep"));
    EXPECT_EQ(generate(), 1);
    EXPECT_EQ(readSiteFile("html/_twg/gen.css"), sheet);
    EXPECT_EQ(readSiteFile("html/_twt/gen.css"), sheet);
}

// Opening a linked sheet for writing would follow the link and overwrite outside.css. The run has
// to put a new file in the place of the link.
TEST_F(ProcessFileTest, StyleSheetLinkedOutsideIsReplacedNotWrittenThrough) {
    describe(fullSite);
    pageTexts();
    writeSiteFile("outside.css", "someone else's");
    for (const char* variant : {"html/_twg/gen.css", "html/_twt/gen.css"}) {
        fs::create_symlink(site("outside.css"), site(variant));
    }
    ASSERT_EQ(generate(), 0);
    EXPECT_EQ(readSiteFile("outside.css"), "someone else's");
    for (const char* variant : {"html/_twg/gen.css", "html/_twt/gen.css"}) {
        EXPECT_FALSE(fs::is_symlink(site(variant))) << variant;
        EXPECT_THAT(readSiteFile(variant), HasSubstr("body {")) << variant;
    }
}

// Leftovers can lie in three places: a temporary folder beside html, and hidden partial files in
// each variant folder. The run has to remove them before it writes pages of its own.
TEST_F(ProcessFileTest, RunRemovesTheLeftoversOfKilledRuns) {
    describe(fullSite);
    pageTexts();
    fs::create_directory(site(".kvtwg-x1Y2z3"));
    writeSiteFile(".kvtwg-x1Y2z3/1f10001.htm.0123456789abcdef", "half");
    writeSiteFile("html/_twg/.gen.css.0123456789abcdef", "body {");
    writeSiteFile("html/_twt/.f10000.htm.0123456789abcdef", "<html>");
    ASSERT_EQ(generate(), 0);
    EXPECT_THAT(temporaryFolders(), IsEmpty());
    EXPECT_FALSE(exists("html/_twg/.gen.css.0123456789abcdef"));
    EXPECT_FALSE(exists("html/_twt/.f10000.htm.0123456789abcdef"));
}

// The test holds the lock itself and starts a run on another thread, which has to stop at the lock
// and finish once it is released.
TEST_F(ProcessFileTest, SecondRunWaitsForTheLockOfTheFirst) {
    describe(fullSite);
    pageTexts();
    // Fulfilled from the lock wait notice, so the test knows that the second run has reached the
    // lock and need not guess with a delay.
    std::promise<void> waiting;
    int result = -1;
    std::thread second;
    {
        // The trailing slash matches what folderOf cuts from the description path, so both locks
        // are given the folder in the same form.
        SiteLock first(dir.path().string() + "/", {});
        second = std::thread([&] {
            Tarnmill other;
            other.setLockWaitNotice([&] { waiting.set_value(); });
            result = other.processFile(site("kvtw_def.ini"));
        });
        ASSERT_EQ(waiting.get_future().wait_for(std::chrono::seconds(10)),
                  std::future_status::ready);
        // Gives a run that wrongly ignored the lock some time to write pages.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_THAT(filesIn("html/_twg"), IsEmpty()); // nothing written while the lock is held
    }
    // Has to come after the block: joining while the first lock is held would wait forever. The
    // join also makes it valid to read result here.
    second.join();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(exists("html/_twg/f10000.htm"));
}

// Nothing is described, so opening the description throws before the site is locked. The trace
// must name the file that could not be opened.
TEST_F(ProcessFileTest, MissingDescriptionWritesNothing) {
    EXPECT_EQ(generate(), 1);
    EXPECT_THAT(filesIn("html/_twg"), IsEmpty());
    EXPECT_THAT(filesIn("html/_twt"), IsEmpty());
    EXPECT_FALSE(exists("html/default.htm"));
    EXPECT_THAT(traces, Contains(HasSubstr("kvtw_def.ini")));
}

// The generic folder is required before the old tree is freed and the description parsed, so the
// run ends without making up for the missing folder.
TEST_F(ProcessFileTest, MissingVariantFolderEndsTheRunAndCreatesNoFolder) {
    describe(fullSite);
    fs::remove_all(site("html/_twg"));
    EXPECT_EQ(generate(), 1);
    EXPECT_FALSE(exists("html/_twg"));
    EXPECT_THAT(temporaryFolders(), IsEmpty());
}

// The other variant folder is not required up front. The run therefore gets as far as the page
// pass and fails there, after the banner page is in html/_twg but before the entry page is due.
TEST_F(ProcessFileTest, FileErrorLaterKeepsThePagesWrittenSoFar) {
    describe(fullSite);
    pageTexts();
    fs::remove_all(site("html/_twt"));
    EXPECT_EQ(generate(), 1);
    EXPECT_TRUE(exists("html/_twg/f10001.htm")); // the banner page of the page pass
    EXPECT_FALSE(exists("html/_twt"));
    EXPECT_FALSE(exists("html/default.htm"));
    EXPECT_THAT(temporaryFolders(), IsEmpty());
}

} // namespace
} // namespace twk::engine
