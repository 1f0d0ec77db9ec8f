/*
 * Finds an image's pixel size by its file signature. GIF, PNG and BMP keep the size at fixed
 * offsets, while a JPEG is walked segment by segment up to its frame header. The byte readers
 * check no bounds, so the length is tested before they are called, and sized filters the values
 * they return.
 */
#include "generator/engine/modern/image_size.h"

#include <cstdint>
#include <cstdlib>

namespace twk::engine {
namespace {

unsigned byteAt(std::string_view bytes, std::size_t at) {
    // Plain char may be signed; without the cast 0xFF would become a huge unsigned value and spoil
    // the shifts and marker tests.
    return static_cast<unsigned char>(bytes[at]);
}
unsigned bigEndian16(std::string_view bytes, std::size_t at) {
    return byteAt(bytes, at) << 8 | byteAt(bytes, at + 1);
}
unsigned littleEndian16(std::string_view bytes, std::size_t at) {
    return byteAt(bytes, at + 1) << 8 | byteAt(bytes, at);
}
std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bigEndian16(bytes, at)) << 16 | bigEndian16(bytes, at + 2);
}
std::int32_t littleEndian32(std::string_view bytes, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(littleEndian16(bytes, at + 2))
                                         << 16 |
                                     littleEndian16(bytes, at));
}

// Accepts 1 to 65535 for both sides, so a zero, negative or oversized field gives nothing.
std::optional<ImageSize> sized(long width, long height) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

// The frame header (SOF0 to SOF15 less DHT, JPG and DAC) holds height, then width.
std::optional<ImageSize> jpegSize(std::string_view bytes) {
    std::size_t at = 2;
    while (at + 9 < bytes.size()) {
        if (byteAt(bytes, at) != 0xFF) {
            return std::nullopt;
        }
        unsigned marker = byteAt(bytes, at + 1);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker, length and precision take five bytes, so the height is at + 5 and the width
            // at + 7.
            return sized(bigEndian16(bytes, at + 7), bigEndian16(bytes, at + 5));
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // leads to 20.
        at += 2 + bigEndian16(bytes, at + 2);
    }
    return std::nullopt;
}

} // namespace

std::optional<ImageSize> imageSizeOf(std::string_view bytes) {
    if (bytes.size() >= 10 && (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a"))) {
        return sized(littleEndian16(bytes, 6), littleEndian16(bytes, 8));
    }
    if (bytes.size() >= 24 && bytes.starts_with("\x89PNG\r\n\x1a\n")) {
        return sized(bigEndian32(bytes, 16), bigEndian32(bytes, 20));
    }
    if (bytes.size() >= 4 && byteAt(bytes, 0) == 0xFF && byteAt(bytes, 1) == 0xD8) {
        return jpegSize(bytes);
    }
    if (bytes.size() >= 26 && bytes.starts_with("BM")) {
        // A BMP whose rows are stored top down has a negative height.
        return sized(littleEndian32(bytes, 18), std::labs(littleEndian32(bytes, 22)));
    }
    return std::nullopt;
}

} // namespace twk::engine
