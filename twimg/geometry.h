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

// The largest side a geometry may ask for.
constexpr std::size_t maxGeometrySide = 29999;

// Parses "WxH", "WxH!", "WxH>" or "WxH!>"; sides are 1 to maxGeometrySide.
std::optional<Geometry> parseGeometry(std::string_view text);

// The size an image of the given size gets under the geometry: exactly W x H with "!";
// otherwise scaled with its proportions kept to fit inside W x H (never enlarged with ">").
PixelSize targetSize(PixelSize source, const Geometry& geometry);

} // namespace twk::twimg
