/*
 * Plants recognisable metadata in image files and checks that withoutMetadata() removes it and
 * leaves the rest byte for byte. The fixture converts one bitmap into a JPEG and a PNG through the
 * real image library; the GIF is spelled out by hand. Expected results are assembled from the same
 * pieces as the input, minus those that must go. For JPEG the library also measures the files
 * before and after, which shows whether the orientation still takes effect.
 */
#include "designer/imagetool/image_metadata.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/imagetool/image_test_support.h"
#include "designer/imagetool/photo_metadata_test_support.h"
#include "designer/imagetool/twimg_binding.h"
#include "designer/shell/prompter_test_support.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

using namespace std::string_literals;

// A TIFF structure holding only an orientation, as the TIFF format lays it out (big-endian).
std::string orientationOnly(char orientation) {
    // Comes to 26 bytes: header 8, entry count 2, entry 12, next offset 4. The value is a two-byte
    // number at the front of a four-byte field, so the orientation is its second byte. The s
    // suffix keeps the zeros inside the literals.
    return "MM\0*\0\0\0\x08"s          // header, first directory at 8
           "\0\x01"s                   // one entry
           "\x01\x12\0\x03\0\0\0\x01"s // orientation, SHORT, one value
           + std::string{'\0', orientation, '\0', '\0'} + "\0\0\0\0"s; // value; no next
}

// Kept for its marker and signature together; 0xE2 with another signature would be dropped.
const std::string iccSegment = jpegSegment(0xE2, "ICC_PROFILE\0\x01\x01"s + "colour-profile-bytes");
// Shares marker 0xE1 with EXIF but lacks the Exif signature, so it is dropped without being
// searched for an orientation.
const std::string xmpSegment = jpegSegment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta>"s +
                                                     std::string(testLocationText) + "</x>");
const std::string commentSegment = jpegSegment(0xFE, std::string(testCameraModel));
const std::string iptcSegment =
    jpegSegment(0xED, "Photoshop 3.0\0"s + std::string(testLocationText));

// The two planted texts stand for the metadata as a whole; finding either one means that something
// leaked through.
bool holdsPlantedData(const std::string& bytes) {
    return bytes.find(testCameraModel) != std::string::npos ||
           bytes.find(testLocationText) != std::string::npos;
}

class ImageMetadataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        library = TwimgBinding::load(prompter, TWK_IMAGE_LIBRARY_DIR);
        // A failed assertion in SetUp keeps the test body from running without a library.
        ASSERT_TRUE(library);
        writeTestBitmap(dir.file("photo.bmp"), 400, 300);
        jpeg = made("photo.jpg");
        png = made("photo.png");
    }

    // Converts the bitmap to the format that the name's extension asks for, at exactly 400 x 300,
    // and returns the file's bytes. The bitmap must have been written first.
    std::string made(const std::string& name) {
        EXPECT_TRUE(
            library->convert({dir.file("photo.bmp"), dir.file(name), 400, 300, true, false}).ok);
        return readPlainFile(dir.file(name)).value();
    }

    // Goes through a file because the library measures files, not bytes. The name is fixed, so a
    // later call replaces the earlier file.
    IdentifyAnswer measure(const std::string& bytes) {
        EXPECT_TRUE(writeFileAtomically(dir.file("measured.jpg"), bytes));
        return library->identify(dir.file("measured.jpg"));
    }

    TestDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<TwimgBinding> library;
    std::string jpeg;
    std::string png;
};

// The stripped JPEG is the camera's JPEG byte for byte, with only the orientation left of
// its EXIF data, so it still stands upright.
TEST_F(ImageMetadataTest, JpegKeepsPixelsProfileAndOrientationOnly) {
    struct Case {
        std::string exif;
        // The whole segment expected to survive, or empty when the image was upright and no EXIF
        // block should remain.
        std::string orientationLeft;
    };
    const Case cases[] = {
        {phoneExifSegment(6), jpegSegment(0xE1, "Exif\0\0"s + orientationOnly(6))},
        {jpegSegment(0xE1, "Exif\0\0"s + phoneExifTiff(8, true)),
         jpegSegment(0xE1, "Exif\0\0"s + orientationOnly(8))},
        {phoneExifSegment(1), ""},
    };
    for (const Case& c : cases) {
        const std::string planted =
            withSegmentsAfterHeader(jpeg, c.exif + xmpSegment + iccSegment + commentSegment +
                                              iptcSegment) +
            "trailing " + std::string(testCameraModel);
        // Orientations 6 and 8 are quarter turns, so 400 x 300 measures as 300 x 400. Checking
        // this first proves that the planted orientation is one the library obeys.
        ASSERT_EQ(measure(planted).width, c.orientationLeft.empty() ? 400 : 300);
        std::optional<std::string> clean = withoutMetadata(planted);
        ASSERT_TRUE(clean);
        // The orientation comes before the profile because it is put back directly after the JFIF
        // header, ahead of the other kept segments.
        EXPECT_EQ(*clean, withSegmentsAfterHeader(jpeg, c.orientationLeft + iccSegment));
        EXPECT_FALSE(holdsPlantedData(*clean));
        IdentifyAnswer shown = measure(*clean);
        EXPECT_EQ(shown.width, c.orientationLeft.empty() ? 400 : 300);
        EXPECT_EQ(shown.height, c.orientationLeft.empty() ? 300 : 400);
    }
}

TEST_F(ImageMetadataTest, MalformedFilesAreRefused) {
    const std::string planted = withSegmentsAfterHeader(jpeg, phoneExifSegment(6));
    // Two cases by number: the PNG loses 5 of the 12 bytes of its end chunk, and 7 are too few for
    // a chunk. The GIF's flag byte 0x80 promises a table of 6 bytes, so 19 are needed where 13
    // exist.
    const std::string cases[] = {
        planted.substr(0, planted.size() / 2), // no end of image
        planted.substr(0, 30),                 // a segment runs past the end
        "\xFF\xD8\xFF\xE1\x00\x01\xFF\xD9"s,   // a length below its own size
        "\xFF\xD8\xFF\xD8\xFF\xD9"s,           // a second start of image
        png.substr(0, png.size() - 5),         // no end chunk
        "GIF89a\x01\0\x01\0\x80\0\0"s,         // colour table missing
        "hello",
    };
    for (const std::string& bytes : cases) {
        EXPECT_FALSE(withoutMetadata(bytes)) << bytes.size();
    }
}

std::size_t chunkAt(const std::string& png, std::string_view type) {
    // A chunk begins with its four-byte length, so it starts 4 bytes before its type. The type
    // must occur in the file.
    return png.find(std::string(type)) - 4;
}

TEST_F(ImageMetadataTest, PngKeepsImageDataAndProfileAndDropsTextAndExif) {
    // The header chunk takes 25 bytes: length 4, type 4, data 13, checksum 4.
    const std::size_t afterHeader = 8 + 25; // signature and IHDR
    const std::string profile = testPngChunk("iCCP", "icc\0\0profile-bytes"s);
    const std::string planted =
        png.substr(0, afterHeader) + profile +
        testPngChunk("tEXt", "Model\0"s + std::string(testCameraModel)) +
        testPngChunk("iTXt", "XML:com.adobe.xmp\0\0\0\0\0"s + std::string(testLocationText)) +
        testPngChunk("eXIf", phoneExifTiff(6)) + png.substr(afterHeader);
    std::optional<std::string> clean = withoutMetadata(planted);
    ASSERT_TRUE(clean);
    EXPECT_FALSE(holdsPlantedData(*clean));
    EXPECT_EQ(clean->find("tEXt"), std::string::npos);
    EXPECT_EQ(clean->find("iTXt"), std::string::npos);
    EXPECT_NE(clean->find(profile), std::string::npos);
    // Runs from the first data chunk to the end of the file, end chunk included.
    const std::string imageData = png.substr(chunkAt(png, "IDAT"));
    EXPECT_TRUE(clean->ends_with(imageData));
    const std::string orientation = testPngChunk("eXIf", orientationOnly(6));
    // The rebuilt orientation chunk must sit directly before the image data, with nothing in
    // between.
    EXPECT_EQ(clean->find(orientation), clean->size() - imageData.size() - orientation.size());
}

TEST_F(ImageMetadataTest, GifKeepsFramesAndLoopingAndDropsCommentsAndXmp) {
    // Flag byte 0x80 announces a table of two colours, the 6 bytes that follow the 13 of the
    // header.
    const std::string head = "GIF89a\x01\0\x01\0\x80\0\0"s + "\0\0\0\xFF\xFF\xFF"s;
    const std::string looping = "\x21\xFF\x0BNETSCAPE2.0\x03\x01\0\0\0"s;
    // 0x0C here and 0x11 in the XMP block give the length of the text behind them, 12 and 17
    // bytes. They must match the planted texts, or the walk from block to block loses its place.
    const std::string comment = "\x21\xFE\x0C"s + std::string(testCameraModel) + "\0"s;
    const std::string xmp = "\x21\xFF\x0BXMP DataXMP\x11"s + std::string(testLocationText) + "\0"s;
    // The graphic control block is neither a comment nor an application block, so it stays with
    // its image.
    const std::string frame = "\x21\xF9\x04\0\0\0\0\0"s                        // graphic control
                              "\x2C\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0"s; // image
    std::optional<std::string> clean =
        withoutMetadata(head + looping + comment + xmp + frame + "\x3B"s + "after");
    ASSERT_TRUE(clean);
    // The kept blocks follow one another unchanged, and the text after the trailer byte is gone.
    EXPECT_EQ(*clean, head + looping + frame + "\x3B"s);
}

} // namespace
} // namespace twk
