#include "designer/wizard/site_startup.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/shell/prompter_test_support.h"
#include "designer/shell/text_entry_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

constexpr const char* caption = "Korvala Tarnwick";

class SiteStartupTest : public ::testing::Test {
  protected:
    SiteStartupTest() : previous_(fs::current_path()) {}
    // The destructor body runs before the members are destroyed, so the process has left the test
    // folder by the time dir_ goes.
    ~SiteStartupTest() override { fs::current_path(previous_); }

    std::optional<std::string> choose(std::optional<std::string> argument,
                                      std::optional<std::string> last = std::nullopt) {
        return chooseSiteFolder(prompter_, textEntry_, {argument, last, TWK_SITE_SKELETON});
    }
    // The empty flag picks between the two wordings of the question, so a test also pins down
    // whether the folder was judged empty or in use.
    void expectNoSite(const fs::path& folder, bool empty, Answer answer) {
        prompter_.expectMessage(
            {"The folder '" + folder.string() +
                 "' holds no Tarnwick site (there is no 'kvb.cfg').\n\nYes: make a new site in " +
                 (empty ? "this folder" : "a new folder") +
                 "\nNo: open another site folder\nCancel: end Tarnwick",
             caption, MessageIcon::question, MessageButtons::yesNoCancel},
            answer);
    }
    // An empty kvb.cfg is enough, since the start-up tests for the file and does not read it. The
    // function must return void for ASSERT_TRUE to compile.
    static void makeSite(const fs::path& folder) {
        fs::create_directories(folder);
        ASSERT_TRUE(writeFileAtomically((folder / "kvb.cfg").string(), ""));
    }

    TestDir dir_;
    fs::path previous_;
    ScriptedPrompter prompter_;
    ScriptedTextEntry textEntry_;
};

TEST_F(SiteStartupTest, AFolderWithSettingsOpensAtOnce) {
    makeSite(dir_.path() / "site one");
    // No message is queued, as a named folder with settings leads to no question.
    EXPECT_EQ(choose(dir_.file("site one")), dir_.file("site one"));
    EXPECT_EQ(fs::current_path(), dir_.path() / "site one");
}

TEST_F(SiteStartupTest, AnEmptyFolderBecomesANewSiteFromTheSkeleton) {
    fs::create_directories(dir_.path() / "empty");
    expectNoSite(dir_.path() / "empty", true, Answer::yes);
    EXPECT_EQ(choose(dir_.file("empty")), dir_.file("empty"));
    // The relative paths are looked up in the current folder, so they also show that the new site
    // was entered after it was made.
    EXPECT_TRUE(fs::is_regular_file("kvb.cfg"));
    EXPECT_TRUE(fs::is_directory("_brc"));
}

TEST_F(SiteStartupTest, AFolderInUseGetsTheNewSiteInAFolderTheUserNames) {
    // One file of the user's makes the folder count as in use, which brings up the name entry.
    ASSERT_TRUE(writeFileAtomically(dir_.file("notes.txt"), "mine"));
    expectNoSite(dir_.path(), false, Answer::yes);
    textEntry_.expect({"Korvala Tarnwick - New Site", "Name of the new site folder:", "mysite"},
                      "My Site");
    EXPECT_EQ(choose(dir_.path().string()), dir_.file("My Site"));
    EXPECT_TRUE(fs::is_regular_file(dir_.file("My Site/kvb.cfg")));
}

TEST_F(SiteStartupTest, DecliningEndsWithNothingWritten) {
    fs::create_directories(dir_.path() / "empty");
    expectNoSite(dir_.path() / "empty", true, Answer::cancel);
    EXPECT_EQ(choose(dir_.file("empty")), std::nullopt);
    EXPECT_TRUE(fs::is_empty(dir_.path() / "empty"));
}

TEST_F(SiteStartupTest, AnotherSiteFolderCanBeChosenByItsSettingsFile) {
    fs::create_directories(dir_.path() / "empty");
    makeSite(dir_.path() / "other");
    expectNoSite(dir_.path() / "empty", true, Answer::no);
    // The dialog opens in the folder that has no site; the scripted answer is the path of the
    // settings file, and its parent is the expected result.
    prompter_.expectFileDialog({FileDialogRequest::Kind::open,
                                "TWK - Open the settings 'kvb.cfg' of a site", dir_.file("empty"),
                                "Site Settings (kvb.cfg)|kvb.cfg||", "kvb.cfg"},
                               {true, {dir_.file("other/kvb.cfg")}});
    EXPECT_EQ(choose(dir_.file("empty")), dir_.file("other"));
    EXPECT_TRUE(fs::is_empty(dir_.path() / "empty"));
}

TEST_F(SiteStartupTest, WithoutAFolderTheLastSiteIsOfferedFirst) {
    makeSite(dir_.path() / "last");
    fs::create_directories(dir_.path() / "here");
    // With no folder named, the current one matters: it must differ from the last site, or no
    // offer would be made.
    fs::current_path(dir_.path() / "here");
    prompter_.expectMessage({"Open the site you worked on last?\n\n" + dir_.file("last"), caption,
                             MessageIcon::question, MessageButtons::yesNo},
                            Answer::yes);
    EXPECT_EQ(choose(std::nullopt, dir_.file("last")), dir_.file("last"));

    // Declined, the current folder is the candidate.
    fs::current_path(dir_.path() / "here");
    prompter_.expectMessage({"Open the site you worked on last?\n\n" + dir_.file("last"), caption,
                             MessageIcon::question, MessageButtons::yesNo},
                            Answer::no);
    expectNoSite(dir_.path() / "here", true, Answer::cancel);
    EXPECT_EQ(choose(std::nullopt, dir_.file("last")), std::nullopt);
}

TEST_F(SiteStartupTest, AFolderThatCannotBeEnteredIsTold) {
    prompter_.expectMessage({"The folder '" + dir_.file("missing") + "' can not be opened.",
                             caption, MessageIcon::error, MessageButtons::ok},
                            Answer::ok);
    // One message and no further question: a bad named folder does not fall back to the current
    // one.
    EXPECT_EQ(choose(dir_.file("missing")), std::nullopt);
}

} // namespace
} // namespace twk
