#pragma once

// A gallery as the gallery dialog edits it, and how it is read from its description file.

#include "common/translatable.h"
#include "designer/settings/cfg_container.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace twk {

struct GalleryImage {
    // the file name of the gallery's copy of the source (galleries/<gallery>/<name>)
    std::string name;
    // lines separated by CR LF: the first for the index page, the others for the image page
    std::string description;
    // the file the user picked, for an image added since the dialog opened; empty otherwise
    std::string sourcePath;
};

// The values the dialog offers; a stored value that is none of them shows the first.
struct GalleryChoices {
    static constexpr std::array<std::string_view, 8> thumbsPerLine = {"1", "2", "3", "4",
                                                                      "5", "6", "7", "8"};
    static constexpr std::array<std::string_view, 2> placement = {
        TWK_TRANSLATABLE("twk::CDlgImageGallery", "below"),
        TWK_TRANSLATABLE("twk::CDlgImageGallery", "right")};
    static constexpr std::array<std::string_view, 10> maxThumbSize = {
        "20", "40", "60", "80", "100", "120", "140", "160", "180", "200"};
    static constexpr std::array<std::string_view, 5> maxImageSize = {"400", "600", "800", "1000",
                                                                     "1200"};
};

// Everything the generation run needs from the gallery dialog, with every text as the
// dialog shows it.
struct GalleryEdit {
    std::string storedName;
    // the name Rename chose; equal to the stored name otherwise
    std::string newName;
    std::string headline;
    std::string thumbsPerLine;
    std::string placement;
    std::string maxThumbSize;
    std::string maxImageSize;
    std::string previous;
    std::string next;
    std::string close;
    std::vector<GalleryImage> images;
    // the max sizes stored when the dialog opened, as numbers
    int thumbSizeAtOpen = 120;
    int imageSizeAtOpen = 600;
};

// The stored images: index n has imagename<n>; an index without one is skipped.
std::vector<GalleryImage> readGalleryImages(CCfgContainter& description);

// Fills the dialog's fields from the description file as the dialog does when it opens.
// Missing keys are added with their defaults; the link texts default to the last ones kept
// in the site settings.
GalleryEdit readGalleryForEditing(const std::string& name, CCfgContainter& description,
                                  CCfgContainter& siteSettings);

// A gallery description file opened for editing: created empty when it was missing.
struct OpenedGallery {
    CCfgContainter description;
    // the file was created on opening (Cancel deletes it again)
    bool created = false;
    // false when the file could neither be read nor created
    bool loaded = false;
};

// The path of the description file of the gallery below siteFolder.
std::string galleryFilePath(const std::string& siteFolder, const std::string& name);

OpenedGallery openGalleryFile(const std::string& siteFolder, const std::string& name);

// Cancelling the dialog of a gallery whose file was created on opening leaves nothing behind.
void discardNewGallery(const OpenedGallery& gallery);

} // namespace twk
