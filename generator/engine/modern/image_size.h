#pragma once

// The pixel size of an image from the first bytes of its file, so that pages can give every
// image its width and height before it loads.

#include <cstddef>
#include <optional>
#include <string_view>

namespace twk::engine {

struct ImageSize {
    int width = 0;
    int height = 0;
};

// Bytes of a file that hold the size of every image format read below.
inline constexpr std::size_t imageHeaderLimit = 65536;

// GIF, PNG, JPEG and BMP; nothing for other bytes or a header cut short.
std::optional<ImageSize> imageSizeOf(std::string_view bytes);

} // namespace twk::engine
