// The library's own limits hold whatever the machine's ImageMagick policy allows: the tests
// run under a policy that permits everything.

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/imagetool/twimg_binding.h"
#include "designer/shell/prompter_test_support.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace twk {
namespace {

constexpr const char* permissivePolicy = R"(<policymap>
  <policy domain="resource" name="memory" value="64GiB"/>
  <policy domain="resource" name="map" value="64GiB"/>
  <policy domain="resource" name="width" value="1MP"/>
  <policy domain="resource" name="height" value="1MP"/>
  <policy domain="resource" name="area" value="64GP"/>
  <policy domain="resource" name="disk" value="64GiB"/>
</policymap>
)";

void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void putLittleEndian16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void putPngChunk(std::string& out, std::string_view type, std::string_view data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type) + std::string(data);
    out += typed;
    putBigEndian(out, crc32(typed));
}

// data as a zlib stream of stored (uncompressed) blocks.
std::string zlibStored(std::string_view data) {
    std::string out = "\x78\x01";
    constexpr std::size_t blockSize = 65535;
    std::size_t at = 0;
    do {
        const std::size_t length = std::min(blockSize, data.size() - at);
        out += static_cast<char>(at + length == data.size() ? 1 : 0);
        putLittleEndian16(out, static_cast<std::uint16_t>(length));
        putLittleEndian16(out, static_cast<std::uint16_t>(~length));
        out += data.substr(at, length);
        at += length;
    } while (at < data.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

// An 8-bit RGB PNG whose header claims width x height, with black pixels for its first
// `rows` rows: all rows make a whole image, a few make the header of a decompression bomb,
// which is all a reader sees before it sets the image up.
std::string pngClaiming(std::uint32_t width, std::uint32_t height, std::uint32_t rows = 1) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    putPngChunk(png, "IHDR", header);
    putPngChunk(png, "IDAT", zlibStored(std::string((1 + 3 * std::size_t{width}) * rows, '\0')));
    putPngChunk(png, "IEND", "");
    return png;
}

// The LZW data of count pixels of colour 0 at minimum code size 2: a clear code before every
// two pixels keeps every code 3 bits wide.
std::string lzwZeros(int count) {
    constexpr unsigned clear = 4;
    constexpr unsigned end = 5;
    std::string packed;
    unsigned buffer = 0;
    int bits = 0;
    auto put = [&](unsigned code) {
        buffer |= code << bits;
        bits += 3;
        while (bits >= 8) {
            packed += static_cast<char>(buffer & 0xFF);
            buffer >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            put(clear);
        }
        put(0);
    }
    put(end);
    if (bits > 0) {
        packed += static_cast<char>(buffer & 0xFF);
    }
    std::string blocks = "\x02"; // minimum code size
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::string piece = packed.substr(at, 255);
        blocks += static_cast<char>(piece.size());
        blocks += piece;
    }
    return blocks + '\0';
}

std::string gifFrame(std::uint16_t width, std::uint16_t height, const std::string& data) {
    std::string frame = ",";
    putLittleEndian16(frame, 0);
    putLittleEndian16(frame, 0);
    putLittleEndian16(frame, width);
    putLittleEndian16(frame, height);
    frame += '\0'; // no local colour table
    return frame + data;
}

// A 32x32 GIF whose first frame is whole and whose second frame is broken: a reader that
// reads the second frame fails.
std::string gifWithABrokenSecondFrame() {
    std::string gif = "GIF89a";
    putLittleEndian16(gif, 32);
    putLittleEndian16(gif, 32);
    gif += std::string("\x80\x00\x00", 3);             // 2-colour global table
    gif += std::string("\x00\x00\x00\xff\xff\xff", 6); // black, white
    gif += gifFrame(32, 32, lzwZeros(32 * 32));
    gif += gifFrame(32, 32, std::string("\x0d\x01\x00\x00", 4)); // code size 13: corrupt
    return gif + ';';
}

class TwimgLimitsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        policyFolder_ = new TestDir;
        ASSERT_TRUE(writeFileAtomically(policyFolder_->file("policy.xml"), permissivePolicy));
        ::setenv("MAGICK_CONFIGURE_PATH", policyFolder_->path().c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete policyFolder_;
        policyFolder_ = nullptr;
    }

    void SetUp() override {
        library_ = TwimgBinding::load(prompter_, TWK_IMAGE_LIBRARY_DIR);
        ASSERT_TRUE(library_);
    }

    ImageAnswer convert(const std::string& name, std::string_view bytes) {
        EXPECT_TRUE(writeFileAtomically(dir_.file(name), bytes));
        return library_->convert({dir_.file(name), dir_.file("out.png"), 120, 120, false, true});
    }

    static TestDir* policyFolder_;
    TestDir dir_;
    ScriptedPrompter prompter_;
    std::unique_ptr<TwimgBinding> library_;
};

TestDir* TwimgLimitsTest::policyFolder_ = nullptr;

TEST_F(TwimgLimitsTest, ImagesPastTheLimitsFailBeforeAnythingIsDecoded) {
    // Whole images one pixel past a side: refused as the header is read.
    for (const auto& [width, height] : {std::pair{30000u, 1u}, std::pair{1u, 30000u}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ASSERT_TRUE(convert("side.png", pngClaiming(29999, 1, 1)).ok);
        const ImageAnswer answer = convert("side.png", pngClaiming(width, height, height));
        EXPECT_FALSE(answer.ok);
        EXPECT_TRUE(answer.text.starts_with("IERR-Fatal: cannot read " + dir_.file("side.png")))
            << answer.text;
    }
    // Headers claiming more pixels than the area limit, in a file of a few bytes.
    for (const auto& [width, height] : {std::pair{16000u, 16000u}, std::pair{11586u, 11586u}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        const ImageAnswer answer = convert("bomb.png", pngClaiming(width, height));
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.text, "IERR-Fatal: cannot read " + dir_.file("bomb.png") + ": " + size +
                                   " pixels are more than the library reads");
    }
}

TEST_F(TwimgLimitsTest, OnlyTheFirstFrameOfAGifIsRead) {
    const ImageAnswer answer = convert("frames.gif", gifWithABrokenSecondFrame());
    ASSERT_TRUE(answer.ok) << answer.text;
    EXPECT_EQ(answer.text, "Geometry: 32x32\n");
    const IdentifyAnswer measured = library_->identify(dir_.file("frames.gif"));
    EXPECT_TRUE(measured.ok) << measured.text;
    EXPECT_EQ(measured.width, 32);
}

} // namespace
} // namespace twk
