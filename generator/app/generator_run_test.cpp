/*
 * Runs the engine on a small site in a test folder, once on the worker thread without a
 * description and once on the calling thread with a one-page site, then checks the result, the
 * running flag and the files left on disk.
 */
#include "common/folder_test_support.h"
#include "common/scrambled_file.h"
#include "generator/app/generator_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace twk::generator {
namespace {

namespace fs = std::filesystem;

TEST(GeneratorRun, MissingDescriptionEndsWithResultOneAndWritesNothing) {
    TestDir site;
    // Made beforehand because fs::is_empty throws on a missing path.
    fs::create_directories(site.path() / "html/_twg");
    fs::create_directories(site.path() / "html/_twt");
    GeneratorRun run(site.file("kvtw_def.ini"));
    std::atomic<bool> finished{false};
    run.start([&] { finished = true; });
    // Joins the worker, whose last step is calling finished, so the flags below are already
    // settled.
    EXPECT_EQ(run.wait(), 1);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(run.running());
    EXPECT_TRUE(fs::is_empty(site.path() / "html/_twg"));
    EXPECT_TRUE(fs::is_empty(site.path() / "html/_twt"));
}

TEST(GeneratorRun, CompleteRunOnTheCallingThreadEndsWithResultZero) {
    TestDir site;
    for (const char* folder : {"html/_twg", "html/_twt", "twp"}) {
        fs::create_directories(site.path() / folder);
    }
    // The temporary stream closes when its statement ends, so the text is written out before the
    // engine starts.
    std::ofstream(site.file("kvtw_def.ini"), std::ios::binary)
        << scrambleText("default=rowframe:page{*}|\r\npage=genpage:home\r\n");
    std::ofstream(site.file("twp/home.twp"), std::ios::binary) << "<_p_>Hi</_p_>\r\n";
    GeneratorRun run(site.file("kvtw_def.ini"));
    EXPECT_EQ(run.runHere(), 0);
    EXPECT_FALSE(run.running());
    EXPECT_TRUE(fs::exists(site.path() / "html/_twg/f10001.htm"));
    EXPECT_TRUE(fs::exists(site.path() / "html/default.htm"));
}

} // namespace
} // namespace twk::generator
