/*
 * Checks the choice and the start of the browser with real files in temporary folders. A small
 * shell script plays the browser and records its first argument, and some tests set BROWSER or
 * PATH in the test process itself around the calls they check.
 */
#include "designer/shell/browser_launch.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace twk {
namespace {

// A browser stand-in that writes the argument it got into a file beside itself.
std::string putBrowser(const TestDir& dir, const std::string& folder) {
    std::filesystem::create_directories(dir.path() / folder);
    std::string path = dir.file(folder + "/browser");
    EXPECT_TRUE(writeFileAtomically(
        path, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n"));
    EXPECT_EQ(::chmod(path.c_str(), 0755), 0);
    return path;
}

TEST(BrowserLaunch, TakesTheFirstBrowserFoundEvenInAFolderWithBlanks) {
    TestDir dir;
    std::string browser = putBrowser(dir, "Program Files/My Browser");
    // The first entry names no existing file and has to be passed over.
    std::string list = dir.file("missing/browser") + ":" + browser;
    std::optional<std::vector<std::string>> command =
        browserCommand(list.c_str(), "/site folder/html/default.htm");
    ASSERT_TRUE(command);
    EXPECT_EQ(*command, (std::vector<std::string>{browser, "/site folder/html/default.htm"}));
}

TEST(BrowserLaunch, StartsTheBrowserWithoutWaitingAndPassesTheTargetAsOneArgument) {
    TestDir dir;
    std::string browser = putBrowser(dir, "with blank");
    ::setenv("BROWSER", browser.c_str(), 1);
    SpawnProcessRunner runner;
    ASSERT_TRUE(openInBrowser(runner, "/a path/with blanks/index.htm"));
    ::unsetenv("BROWSER");
    std::string opened = dir.file("with blank/opened");
    // The start does not wait for the script, so the test polls for its output, up to 100 times 50
    // ms, or about five seconds.
    for (int i = 0; i < 100 && !std::filesystem::exists(opened); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The shell creates the output file before printf writes into it, so the text may come a
    // moment after the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(readPlainFile(opened).value(), "/a path/with blanks/index.htm");
}

TEST(BrowserLaunch, FailsWithoutAnyBrowser) {
    TestDir dir;
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", dir.path().c_str(), 1);
    // PATH now names only an empty folder, so the fallback xdg-open is not found either.
    EXPECT_FALSE(browserCommand(dir.file("nothing").c_str(), "x"));
    EXPECT_FALSE(browserCommand(nullptr, "x"));
    ::setenv("PATH", oldPath.c_str(), 1);

    SpawnProcessRunner runner;
    EXPECT_FALSE(runner.start(dir.file("missing"), {"missing"}, "").ok());
}

TEST(BrowserLaunch, HelpIsTheHelpPageOfTheCurrentFolder) {
    EXPECT_EQ(helpPagePath(), (std::filesystem::current_path() / "help/index.htm").string());
}

} // namespace
} // namespace twk
