#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace twk::twimg {

// How many leading bytes of a file sniffFormat needs to see.
constexpr std::size_t formatHeadSize = 2056;

// The ImageMagick format name of a file the library reads (BMP, PCD, PNG, JPEG, GIF), told by
// its leading bytes; none for anything else, so no other decoder ever sees outside input.
std::optional<std::string_view> sniffFormat(std::string_view head);

// The format a target file is written in, told by its extension (letter case ignored).
std::optional<std::string_view> targetFormat(std::string_view path);

} // namespace twk::twimg
