// What the image tool puts into the site carries no location or camera data.

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/imagetool/image_test_support.h"
#include "designer/imagetool/image_tool.h"
#include "designer/imagetool/photo_metadata_test_support.h"
#include "designer/imagetool/twimg_binding.h"
#include "designer/shell/prompter_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

class ImageToolMetadataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        library = TwimgBinding::load(prompter, TWK_IMAGE_LIBRARY_DIR);
        ASSERT_TRUE(library);
        fs::create_directories(userFolder());
        fs::create_directories(dir.file("camera"));
        writeTestBitmap(dir.file("photo.bmp"), 400, 300);
        ASSERT_TRUE(
            library->convert({dir.file("photo.bmp"), dir.file("photo.jpg"), 400, 300, true, false})
                .ok);
        camera = readPlainFile(dir.file("photo.jpg")).value();
    }

    std::string userFolder() const { return userFolderOf(dir.path().string()); }

    // A phone photo (its pixels stored on their side) at path.
    std::string plantPhoto(const std::string& path, std::string_view jpeg) {
        EXPECT_TRUE(writeFileAtomically(path, withSegmentsAfterHeader(jpeg, phoneExifSegment(6))));
        return path;
    }

    // The tool's OK on an input, answering its question about the user folder.
    ImageToolResult takeIntoSite(const std::string& input, bool fromElsewhere) {
        ImageTool tool(*library, prompter, userFolder(), {input});
        if (fromElsewhere) {
            const std::string name = fs::path(input).filename().string();
            prompter.expectMessage(
                {"The file '" + name + "' will be stored to\nthe user directory '" + userFolder() +
                     "'\nas file '" + name + "'",
                 "TWK Image Tool", MessageIcon::question, MessageButtons::okCancel},
                Answer::ok);
        }
        EXPECT_TRUE(tool.accept());
        EXPECT_TRUE(prompter.done());
        return tool.result();
    }

    static void expectNoPlantedData(const std::string& bytes) {
        EXPECT_EQ(bytes.find(testCameraModel), std::string::npos);
        EXPECT_EQ(bytes.find(testLocationText), std::string::npos);
    }

    // The entropy-coded pixels from the first start of scan on.
    static std::string scanOf(const std::string& jpeg) {
        return jpeg.substr(jpeg.find("\xFF\xDA"));
    }

    TestDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<TwimgBinding> library;
    std::string camera;
};

// Copied from elsewhere, or already lying in the user folder: either way the file in html/
// holds the same pixels, stands upright as before, and tells nothing of camera or place.
TEST_F(ImageToolMetadataTest, PlainCopyLeavesWithoutLocationAndCamera) {
    for (const bool fromElsewhere : {true, false}) {
        const std::string input = plantPhoto(
            fromElsewhere ? dir.file("camera/phone.jpg") : userFolder() + "/phone.jpg", camera);
        ImageToolResult result = takeIntoSite(input, fromElsewhere);
        EXPECT_EQ(result.outputName, "phone.jpg");
        EXPECT_EQ(result.width, 300);
        EXPECT_EQ(result.height, 400);
        const std::string output = readPlainFile(userFolder() + "/phone.jpg").value();
        expectNoPlantedData(output);
        EXPECT_EQ(scanOf(output), scanOf(camera));
        IdentifyAnswer shown = library->identify(userFolder() + "/phone.jpg");
        EXPECT_EQ(shown.width, 300);
        EXPECT_EQ(shown.height, 400);
        fs::remove(userFolder() + "/phone.jpg");
    }
}

// A file whose structure cannot be rewritten (here: cut short after its pixels) is converted
// at its own size instead, upright and without the planted data.
TEST_F(ImageToolMetadataTest, FileThatCannotBeRewrittenIsConvertedAtItsOwnSize) {
    const std::string input =
        plantPhoto(dir.file("camera/cut.jpg"), camera.substr(0, camera.size() - 2));
    ImageToolResult result = takeIntoSite(input, true);
    const std::string output = readPlainFile(userFolder() + "/cut.jpg").value();
    expectNoPlantedData(output);
    IdentifyAnswer shown = library->identify(userFolder() + "/cut.jpg");
    EXPECT_EQ(shown.width, result.width);
    EXPECT_EQ(shown.height, result.height);
    EXPECT_EQ(shown.height, 400);
}

} // namespace
} // namespace twk
