// A phone stores a portrait photo as landscape pixels with an orientation tag; what the
// library measures and writes is the photo as it is shown, upright.

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/imagetool/image_test_support.h"
#include "designer/imagetool/photo_metadata_test_support.h"
#include "designer/imagetool/twimg_binding.h"
#include "designer/shell/prompter_test_support.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

class OrientationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        library = TwimgBinding::load(prompter, TWK_IMAGE_LIBRARY_DIR);
        ASSERT_TRUE(library);
        writeTestBitmap(dir.file("stored.bmp"), 400, 300);
        ASSERT_TRUE(
            library
                ->convert({dir.file("stored.bmp"), dir.file("stored.jpg"), 400, 300, true, false})
                .ok);
        stored = readPlainFile(dir.file("stored.jpg")).value();
    }

    // A photo of 400 x 300 stored pixels with the orientation tag.
    std::string photo(unsigned orientation) {
        const std::string path = dir.file("photo" + std::to_string(orientation) + ".jpg");
        EXPECT_TRUE(writeFileAtomically(
            path, withSegmentsAfterHeader(stored, phoneExifSegment(orientation))));
        return path;
    }

    void expectSize(const std::string& path, int width, int height) {
        IdentifyAnswer answer = library->identify(path);
        ASSERT_TRUE(answer.ok) << answer.text;
        EXPECT_EQ(answer.width, width) << path;
        EXPECT_EQ(answer.height, height) << path;
    }

    TestDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<TwimgBinding> library;
    std::string stored;
};

// The gallery's thumbnail (120, shrink only) and full image (600, shrink only), the image
// tool's exact size, a PNG target: all in the proportions the visitor sees.
TEST_F(OrientationTest, ConversionsAreSizedAsTheUprightPhoto) {
    struct Case {
        unsigned orientation;
        int shownWidth;
        int shownHeight;
    };
    for (const Case c : {Case{1, 400, 300}, Case{3, 400, 300}, Case{5, 300, 400}, Case{6, 300, 400},
                         Case{7, 300, 400}, Case{8, 300, 400}}) {
        const std::string source = photo(c.orientation);
        expectSize(source, c.shownWidth, c.shownHeight);
        const bool portrait = c.shownHeight > c.shownWidth;
        struct Conversion {
            const char* target;
            int width;
            int height;
            bool exact;
            bool shrinkOnly;
            int expectedWidth;
            int expectedHeight;
        };
        for (const Conversion& k :
             {Conversion{"thumb.jpg", 120, 120, false, true, portrait ? 90 : 120,
                         portrait ? 120 : 90},
              Conversion{"full.jpg", 600, 600, false, true, c.shownWidth, c.shownHeight},
              Conversion{"exact.png", portrait ? 150 : 200, portrait ? 200 : 150, true, false,
                         portrait ? 150 : 200, portrait ? 200 : 150}}) {
            const std::string target = dir.file(k.target);
            ImageAnswer converted =
                library->convert({source, target, k.width, k.height, k.exact, k.shrinkOnly});
            ASSERT_TRUE(converted.ok) << converted.text;
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) + " " + k.target);
            expectSize(target, k.expectedWidth, k.expectedHeight);
            // The target holds upright pixels and no tag that would turn them again.
            EXPECT_EQ(readPlainFile(target).value().find("Exif"), std::string::npos);
        }
    }
}

} // namespace
} // namespace twk
