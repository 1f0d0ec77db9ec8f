/*
 * Turns size and quality arguments into range-checked numbers and works out the size of a resized
 * image. parseGeometry consumes its text from the front, piece by piece, and refuses it if
 * anything is left over; targetSize then applies the parsed box and flags to a source size.
 */
#include "twimg/geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace twk::twimg {
namespace {

// Reads a side of 1 to maxGeometrySide at the start of text and drops it from text.
std::optional<std::size_t> takeSide(std::string_view& text) {
    std::size_t value = 0;
    // An unsigned value takes no minus sign, and a number too large for it reports an error. In
    // "0x10" reading stops at the x with 0, which the range check refuses.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || value < 1 || value > maxGeometrySide) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// Rounds half up but never below 1: a side of 1 at factor 0.02 would give 0 and becomes 1.
std::size_t scaled(std::size_t side, double factor) {
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(side * factor + 0.5)));
}

} // namespace

std::optional<Geometry> parseGeometry(std::string_view text) {
    Geometry geometry;
    std::optional<std::size_t> width = takeSide(text);
    if (!width || text.empty() || text.front() != 'x') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    std::optional<std::size_t> height = takeSide(text);
    if (!height) {
        return std::nullopt;
    }
    geometry.width = *width;
    geometry.height = *height;
    if (!text.empty() && text.front() == '!') {
        geometry.exact = true;
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '>') {
        geometry.shrinkOnly = true;
        text.remove_prefix(1);
    }
    return text.empty() ? std::optional<Geometry>(geometry) : std::nullopt;
}

std::optional<std::size_t> parseQuality(std::string_view text) {
    std::size_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > maxQuality) {
        return std::nullopt;
    }
    return value;
}

PixelSize targetSize(PixelSize source, const Geometry& geometry) {
    bool fits = source.width <= geometry.width && source.height <= geometry.height;
    // Tested before exact, so under "64x64!>" a 30x20 image keeps its size while a 100x20 one
    // becomes 64x64.
    if (geometry.shrinkOnly && fits) {
        return source;
    }
    if (geometry.exact) {
        return {geometry.width, geometry.height};
    }
    // The smaller ratio keeps both sides inside the box: 3000x2000 in 600x600 gives 0.2 and 0.3,
    // hence 600x400. Source sides must not be 0, as they divide here.
    double factor = std::min(static_cast<double>(geometry.width) / source.width,
                             static_cast<double>(geometry.height) / source.height);
    return {scaled(source.width, factor), scaled(source.height, factor)};
}

} // namespace twk::twimg
