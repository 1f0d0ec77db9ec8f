#include "designer/imagetool/twimg_binding.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/imagetool/image_test_support.h"
#include "designer/shell/prompter_test_support.h"

#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace twk {
namespace {

std::filesystem::path binFolder() {
    return TWK_IMAGE_LIBRARY_DIR;
}

MessageRequest dllError(const char* text) {
    return {text, "TWK - DLL ERROR", MessageIcon::error, MessageButtons::ok};
}

class TwimgBindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        library = TwimgBinding::load(prompter, binFolder());
        ASSERT_TRUE(library) << "libtwimg.so not found in " << binFolder();
        writeTestBitmap(dir.file("wide.bmp"), 300, 200);
        writeTestBitmap(dir.file("small.bmp"), 30, 20);
    }

    ImageAnswer convert(const std::string& source, const std::string& target, int width, int height,
                        bool exact, bool shrinkOnly) {
        return library->convert(
            {dir.file(source), dir.file(target), width, height, exact, shrinkOnly});
    }
    IdentifyAnswer identify(const std::string& name) { return library->identify(dir.file(name)); }

    TestDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<TwimgBinding> library;
};

TEST_F(TwimgBindingTest, IdentifyReportsGeometryFirst) {
    IdentifyAnswer answer = identify("wide.bmp");
    EXPECT_TRUE(answer.ok) << answer.text;
    EXPECT_EQ(answer.width, 300);
    EXPECT_EQ(answer.height, 200);
    EXPECT_EQ(answer.text.rfind("Geometry: 300x200\n", 0), 0u) << answer.text;
}

TEST_F(TwimgBindingTest, ExactSizeIgnoresProportions) {
    for (const char* target : {"exact.png", "exact.jpg"}) {
        ImageAnswer converted = convert("wide.bmp", target, 64, 64, true, false);
        ASSERT_TRUE(converted.ok) << converted.text;
        IdentifyAnswer result = identify(target);
        EXPECT_EQ(result.width, 64) << target;
        EXPECT_EQ(result.height, 64) << target;
    }
}

TEST_F(TwimgBindingTest, ShrinkOnlyFitsTheBoxAndNeverEnlarges) {
    ASSERT_TRUE(convert("wide.bmp", "fit.jpg", 120, 120, false, true).ok);
    IdentifyAnswer fit = identify("fit.jpg");
    EXPECT_EQ(fit.width, 120);
    EXPECT_EQ(fit.height, 80);

    ASSERT_TRUE(convert("small.bmp", "kept.png", 120, 120, false, true).ok);
    IdentifyAnswer kept = identify("kept.png");
    EXPECT_EQ(kept.width, 30);
    EXPECT_EQ(kept.height, 20);
}

TEST_F(TwimgBindingTest, TargetFormatFollowsTheExtension) {
    ASSERT_TRUE(convert("wide.bmp", "a.png", 50, 50, false, true).ok);
    ASSERT_TRUE(convert("a.png", "b.jpg", 50, 50, false, true).ok);
    Result<std::string> png = readPlainFile(dir.file("a.png"));
    Result<std::string> jpeg = readPlainFile(dir.file("b.jpg"));
    ASSERT_TRUE(png && jpeg);
    EXPECT_EQ(png.value().substr(0, 4), "\x89PNG");
    EXPECT_EQ(jpeg.value().substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_NE(identify("b.jpg").text.find("Format: JPEG"), std::string::npos);
}

TEST_F(TwimgBindingTest, LargeJpegShrinksToTheBox) {
    writeTestBitmap(dir.file("photo.bmp"), 1600, 1200);
    ASSERT_TRUE(convert("photo.bmp", "photo.jpg", 1600, 1200, false, true).ok);
    // The JPEG decoder scales by eighths; the result must still be exactly the fitted size.
    ASSERT_TRUE(convert("photo.jpg", "thumb.jpg", 120, 120, false, true).ok);
    IdentifyAnswer thumb = identify("thumb.jpg");
    EXPECT_EQ(thumb.width, 120);
    EXPECT_EQ(thumb.height, 90);
}

TEST_F(TwimgBindingTest, CorruptOrForeignFilesFail) {
    ASSERT_TRUE(writeFileAtomically(dir.file("corrupt.jpg"), "\xFF\xD8\xFF\xE0 not really"));
    ASSERT_TRUE(writeFileAtomically(dir.file("drawing.svg"), "<svg xmlns='x'></svg>"));
    for (const char* name : {"corrupt.jpg", "drawing.svg", "missing.png"}) {
        IdentifyAnswer measured = identify(name);
        EXPECT_FALSE(measured.ok) << name;
        EXPECT_EQ(measured.text.rfind("IERR-Fatal", 0), 0u) << measured.text;
        ImageAnswer converted = convert(name, "out.jpg", 10, 10, false, true);
        EXPECT_FALSE(converted.ok) << name;
        EXPECT_EQ(converted.text.rfind("IERR-Fatal", 0), 0u) << converted.text;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.jpg")));
}

TEST_F(TwimgBindingTest, FailedConversionKeepsThePreviousTarget) {
    ASSERT_TRUE(convert("small.bmp", "keep.jpg", 10, 10, false, true).ok);
    Result<std::string> before = readPlainFile(dir.file("keep.jpg"));
    ASSERT_TRUE(writeFileAtomically(dir.file("corrupt.png"), "\x89PNG\r\n\x1A\n broken"));
    EXPECT_FALSE(convert("corrupt.png", "keep.jpg", 10, 10, false, true).ok);
    EXPECT_EQ(readPlainFile(dir.file("keep.jpg")).value(), before.value());
}

TEST_F(TwimgBindingTest, UnknownTargetExtensionOrOverlongPathFails) {
    EXPECT_FALSE(convert("small.bmp", "out.svg", 10, 10, false, true).ok);
    std::string longName(5000, 'a');
    IdentifyAnswer answer = library->identify(longName);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text.rfind("IERR-Fatal", 0), 0u);
}

TEST_F(TwimgBindingTest, CallsFromSeveralThreadsAtOnce) {
    constexpr int threadCount = 8;
    std::vector<std::thread> threads;
    std::vector<int> results(threadCount, 0);
    for (int n = 0; n < threadCount; ++n) {
        threads.emplace_back([&, n] {
            std::string target = "t" + std::to_string(n) + ".jpg";
            bool ok = convert("wide.bmp", target, 30 + n, 30 + n, true, false).ok;
            IdentifyAnswer size = identify(target);
            results[n] = ok && size.width == 30 + n && size.height == 30 + n;
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (int n = 0; n < threadCount; ++n) {
        EXPECT_TRUE(results[n]) << "thread " << n;
    }
}

TEST(TwimgBindingLoad, MissingLibraryIsFatal) {
    // Once loaded, ImageMagick keeps the library in the process, where the name finds it.
    if (void* loaded = ::dlopen(TwimgBinding::libraryName, RTLD_LAZY | RTLD_NOLOAD)) {
        ::dlclose(loaded);
        GTEST_SKIP() << "libtwimg.so is already loaded in this process";
    }
    TestDir empty;
    ScriptedPrompter prompter;
    prompter.expectMessage(dllError("FATAL: LoadLib (twimg.dll) failed!"), Answer::ok);
    EXPECT_FALSE(TwimgBinding::load(prompter, empty.path()));
}

TEST(TwimgBindingLoad, MissingEntryPointIsFatal) {
    ScriptedPrompter prompter;
    prompter.expectMessage(dllError("FATAL: GetProcAddress (twimg.dll) failed!"), Answer::ok);
    EXPECT_FALSE(TwimgBinding::load(prompter, TWK_MISSING_ENTRY_DIR));
}

} // namespace
} // namespace twk
