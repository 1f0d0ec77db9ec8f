#pragma once

// A gallery page of the variant for phones and current browsers: the thumbnails as a grid
// that fits any screen, each with a srcset of the thumbnail and the full-size image, and a
// full view per image that opens as the target of its thumbnail's link (no pop-up window,
// no script): Enter on a thumbnail opens it, its links lead to the previous and next image
// and close it again.

#include "generator/engine/modern/image_size.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twk::engine {

struct GalleryImage {
    std::string file;      // "{base}.jpg"
    std::string indexLine; // Windows-1252
    std::string pageLines; // Windows-1252, lines joined by LF
};

struct Gallery {
    std::string name;
    std::string headline; // Windows-1252
    std::string previous = "previous";
    std::string next = "next";
    std::string close = "close";
    std::vector<GalleryImage> images;
};

// The gallery of a page text name "_gal" + name, or nothing for other names.
std::optional<std::string> galleryNameOf(std::string_view pageTextName);

// Reads a gallery description ("galleries/{name}.tig", decoded settings text).
Gallery galleryFromDescription(std::string name, std::string_view descriptionText);

using ImageSizeLookup = std::function<std::optional<ImageSize>(const std::string& source)>;

// The inner HTML of <main> for the gallery (UTF-8).
std::string galleryHtml(const Gallery& gallery, const ImageSizeLookup& imageSize);

} // namespace twk::engine
