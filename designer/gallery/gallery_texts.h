#pragma once

// The texts of one gallery image that its index page and its script are made of.

#include <cstddef>
#include <string>
#include <string_view>

namespace twk {

struct GalleryImageTexts {
    // base name + ".jpg": the thumbnail's and the full-size image's file name
    std::string fileName;
    // the first description line: the link text on the index page
    std::string indexLine;
    // the further description lines, brace-escaped, joined with LF: the image page paragraphs
    std::string pageLines;
};

// Each text of the run's tables holds at most this many bytes (a slot of 4096 with its end).
constexpr std::size_t galleryTextLimit = 4095;

// The text cut at galleryTextLimit bytes.
std::string withinTextLimit(std::string_view text);

// Every occurrence of from replaced by to.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

} // namespace twk
