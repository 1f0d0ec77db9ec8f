#pragma once

// The index page text of a gallery (twp/_gal<name>.twp): a page text made of inline-HTML
// blocks with a table of thumbnails that link to the pop-up window of the gallery script.

#include "designer/gallery/gallery_texts.h"

#include <string>
#include <vector>

namespace twk {

struct GalleryPageLayout {
    std::string galleryName;
    std::string headline;
    // "below": thumbnails in rows with the index lines under them; else beside them
    bool placementBelow = true;
    int thumbsPerLine = 4;
    // the max thumb size as the dialog shows it (the width of a thumbnail cell)
    std::string maxThumbSizeText;
};

std::string galleryIndexPage(const GalleryPageLayout& layout,
                             const std::vector<GalleryImageTexts>& images);

} // namespace twk
