/*
 * Builds photo metadata in memory and splices it into image data. The TIFF block is written front
 * to back at fixed offsets, wrapped in an EXIF segment and placed behind a JPEG's first segment;
 * PNG chunks are built separately with their own checksum.
 */
#include "designer/imagetool/photo_metadata_test_support.h"

#include <cstdint>
#include <stdexcept>

namespace twk {
namespace {

// Writes TIFF numbers in one byte order.
class TiffWriter {
  public:
    explicit TiffWriter(bool little) : little_(little) {}

    void number(std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) {
            // For 0x0110 in two bytes, little-endian order writes 10 01 and big-endian order 01
            // 10.
            const int shift = 8 * (little_ ? i : width - 1 - i);
            out_ += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    // A directory entry whose value lies at an offset (or is a number held in the entry).
    void entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value,
               int valueWidth = 4) {
        number(tag, 2);
        number(type, 2);
        number(count, 4);
        number(value, valueWidth);
        // Fills the value field to four bytes, so an entry always takes 12. A short value comes
        // first and its padding after it, in either byte order.
        number(0, 4 - valueWidth);
    }
    void bytes(std::string_view data) { out_ += data; }
    std::size_t size() const { return out_.size(); }
    std::string take() { return std::move(out_); }

  private:
    bool little_;
    std::string out_;
};

constexpr std::uint16_t asciiType = 2;
constexpr std::uint16_t shortType = 3;
constexpr std::uint16_t longType = 4;
constexpr std::uint16_t rationalType = 5;
constexpr std::uint16_t undefinedType = 7;

// Offsets of the layout below: header, first directory (3 entries), model, GPS directory
// (3 entries), latitude, processing method.
constexpr std::uint32_t modelAt = 50;
// The header takes 8 bytes and a directory 2 + 3 * 12 + 4 = 42, so the model starts at 50. Its 13
// bytes end at 63, and one byte of padding leads to 64.
constexpr std::uint32_t gpsAt = 64;
// 64 + 42 = 106; the three latitude fractions of 8 bytes each then end at 130.
constexpr std::uint32_t latitudeAt = 106;
constexpr std::uint32_t methodAt = 130;

} // namespace

std::string phoneExifTiff(unsigned orientation, bool littleEndian) {
    TiffWriter tiff(littleEndian);
    tiff.bytes(littleEndian ? std::string_view("II") : std::string_view("MM"));
    // 42 marks a TIFF, and 8 is the offset of the first directory, right behind this header.
    tiff.number(42, 2);
    tiff.number(8, 4);
    const std::string model = std::string(testCameraModel) + '\0';
    tiff.number(3, 2);
    tiff.entry(0x0110, asciiType, static_cast<std::uint32_t>(model.size()), modelAt);
    tiff.entry(0x0112, shortType, 1, orientation, 2);
    tiff.entry(0x8825, longType, 1, gpsAt);
    tiff.number(0, 4);
    tiff.bytes(model);
    // The model with its NUL may take at most 14 bytes, or this unsigned difference wraps.
    tiff.bytes(std::string(gpsAt - tiff.size(), '\0'));
    // The explicit length keeps the NUL bytes of the prefix.
    const std::string method = std::string("ASCII\0\0\0", 8) + std::string(testLocationText);
    tiff.number(3, 2);
    tiff.number(0x0001, 2); // latitude reference "N", held in the entry
    tiff.number(asciiType, 2);
    tiff.number(2, 4);
    tiff.bytes(std::string_view("N\0\0\0", 4));
    tiff.entry(0x0002, rationalType, 3, latitudeAt);
    tiff.entry(0x001B, undefinedType, static_cast<std::uint32_t>(method.size()), methodAt);
    tiff.number(0, 4);
    for (std::uint32_t part : {47u, 22u, 5u}) {
        tiff.number(part, 4);
        tiff.number(1, 4);
    }
    // Catches a change to the layout that leaves the offset constants behind.
    if (tiff.size() != methodAt) {
        throw std::logic_error("EXIF layout");
    }
    tiff.bytes(method);
    return tiff.take();
}

std::string jpegSegment(unsigned marker, std::string_view payload) {
    std::string segment = "\xFF";
    segment += static_cast<char>(marker);
    // The length counts its own two bytes but not the marker: a payload of 3 gives 5. It must fit
    // 16 bits, so the payload may hold up to 65533 bytes.
    const std::size_t length = payload.size() + 2;
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    segment += payload;
    return segment;
}

std::string phoneExifSegment(unsigned orientation) {
    return jpegSegment(0xE1, std::string("Exif\0\0", 6) + phoneExifTiff(orientation));
}

std::string withSegmentsAfterHeader(std::string_view jpeg, std::string_view segments) {
    // Two bytes of start marker, two of segment marker, then the length, which includes itself: a
    // length of 16 puts the cut at 20. The input needs at least 6 bytes.
    const std::size_t header =
        4 + ((static_cast<unsigned char>(jpeg[4]) << 8) | static_cast<unsigned char>(jpeg[5]));
    return std::string(jpeg.substr(0, header)) + std::string(segments) +
           std::string(jpeg.substr(header));
}

std::string testPngChunk(std::string_view type, std::string_view data) {
    auto putBigEndian = [](std::string& out, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    std::string chunk;
    putBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    // The checksum covers type and data but not the length.
    const std::string typed = std::string(type) + std::string(data);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : typed) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives a mask of all ones when the low bit is set and zero otherwise,
            // so the polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    chunk += typed;
    putBigEndian(chunk, ~crc);
    return chunk;
}

} // namespace twk
