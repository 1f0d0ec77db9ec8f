#pragma once

// The gallery description file (galleries/<name>.tig): its keys, their defaults, and how
// image descriptions are kept in it as lines.

#include "designer/settings/cfg_container.h"

#include <string>
#include <string_view>
#include <vector>

namespace twk {

// An image description as the file keeps it: the lines with text (a run of CR and LF
// characters is one line end, so empty lines between text lines disappear) and the line
// count, which is the number of line ends plus one.
struct DescriptionLines {
    std::vector<std::string> lines;
    int count = 1;
};

DescriptionLines splitDescription(std::string_view text);
// Lines 0 to count - 1 joined with CR LF; a missing line reads as empty.
std::string joinDescription(const std::vector<std::string>& lines, int count);

// Keys of the description file.
struct GalleryKeys {
    static constexpr std::string_view global = "global";
    static constexpr std::string_view layout = "layout";
    static constexpr std::string_view gallery = "gallery";
    static constexpr std::string_view images = "images";

    static constexpr std::string_view headline = "headline";
    static constexpr std::string_view thumbsPerLine = "thumbsperline";
    static constexpr std::string_view description = "description";
    static constexpr std::string_view maxThumbSize = "maxthumbsize";
    static constexpr std::string_view maxImageSize = "maximagesize";
    static constexpr std::string_view previous = "previous";
    static constexpr std::string_view next = "next";
    static constexpr std::string_view close = "close";
    static constexpr std::string_view imageCount = "imagecount";

    static std::string imageName(int n);
    static std::string descriptionCount(int n);
    static std::string descriptionLine(int n, int k);
};

// Defaults of a gallery, in the description file and in the site settings.
struct GalleryDefaults {
    static constexpr std::string_view headline = "Image Gallery";
    static constexpr std::string_view thumbsPerLine = "4";
    static constexpr std::string_view placement = "below";
    static constexpr std::string_view maxThumbSize = "120";
    static constexpr std::string_view maxImageSize = "600";
    static constexpr std::string_view previous = "previous image";
    static constexpr std::string_view next = "next image";
    static constexpr std::string_view close = "close window";
};

// Stores the description of image n: line 0 first as empty, then each line, then the count.
void storeDescription(CCfgContainter& file, int n, const DescriptionLines& description);
// The description of image n, its lines joined with CR LF.
std::string loadDescription(CCfgContainter& file, int n);

// A decimal number, or fallback when the text does not parse as one.
int numberOr(std::string_view text, int fallback);

} // namespace twk
