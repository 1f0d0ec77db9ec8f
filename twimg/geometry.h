#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace twk::twimg {

// A "-geometry" argument: "WxH", then "!" for exactly that size, then ">" to shrink only.
struct Geometry {
    std::size_t width = 0;
    std::size_t height = 0;
    bool exact = false;
    bool shrinkOnly = false;
};

struct PixelSize {
    std::size_t width = 0;
    std::size_t height = 0;

    bool operator==(const PixelSize&) const = default;
};

// The largest side a geometry may ask for, and the largest side of an image the library reads.
constexpr std::size_t maxGeometrySide = 29999;
// The most pixels of one image the library reads (128 mebipixels, a 16-bit RGBA pixel cache
// of 1 GiB).
constexpr std::size_t maxImagePixels = std::size_t{128} << 20;

// Both sides within maxGeometrySide and the area within maxImagePixels.
constexpr bool withinReadLimits(PixelSize size) {
    return size.width <= maxGeometrySide && size.height <= maxGeometrySide &&
           size.width * size.height <= maxImagePixels;
}

// Parses "WxH", "WxH!", "WxH>" or "WxH!>"; sides are 1 to maxGeometrySide.
std::optional<Geometry> parseGeometry(std::string_view text);

// The highest "-quality" argument.
constexpr std::size_t maxQuality = 100;

// Parses a "-quality" argument: 1 to maxQuality.
std::optional<std::size_t> parseQuality(std::string_view text);

// The size an image of the given size gets under the geometry: exactly W x H with "!";
// otherwise scaled with its proportions kept to fit inside W x H (never enlarged with ">").
PixelSize targetSize(PixelSize source, const Geometry& geometry);

} // namespace twk::twimg
