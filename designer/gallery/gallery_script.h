#pragma once

// The gallery script (gen<name>.js): the gallery's data as script arrays and fImg, which
// shows one image in a pop-up window with previous, next and close links.

#include "designer/gallery/gallery_texts.h"

#include <string>
#include <vector>

namespace twk {

struct GalleryScriptTexts {
    std::string galleryName;
    std::string headline;
    // the link texts as typed, CR and LF removed
    std::string previous;
    std::string next;
    std::string close;
    int maxImageSize = 600;
};

// The script's lines, each followed by CR LF.
std::string galleryScript(const GalleryScriptTexts& texts,
                          const std::vector<GalleryImageTexts>& images);

} // namespace twk
