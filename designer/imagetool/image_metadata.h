#pragma once

// Removing what an image file says about where and with what it was taken, without touching
// its pixels: the file's structure is rewritten, nothing is decoded.

#include <optional>
#include <string>
#include <string_view>

namespace twk {

// The bytes of a JPEG, PNG or GIF file (told by its leading bytes) without its metadata:
// EXIF (location, camera, time), XMP, IPTC, comments, text chunks, embedded previews and
// anything after the image's end. The pixel data and the colour profile stay byte for byte;
// an orientation other than upright is kept in a minimal EXIF block of its own, so the image
// still shows as the camera meant. None when the bytes are none of these formats or not
// well-formed enough to be rewritten safely.
std::optional<std::string> withoutMetadata(std::string_view file);

} // namespace twk
