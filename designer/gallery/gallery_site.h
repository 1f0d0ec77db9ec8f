#pragma once

// Where a gallery's files live in the site folder.

#include <array>
#include <string>
#include <string_view>

namespace twk {

// Paths of the site folder, given relative to it.
class SitePaths {
  public:
    explicit SitePaths(std::string siteFolder);
    std::string path(std::string_view relative) const;

  private:
    std::string prefix_;
};

// The folder of every gallery's thumbnail folder.
constexpr std::string_view galleryOutputRoot = "html/userfiles/gallery/";

// The files and folders of one gallery, relative to the site folder; folders end with "/".
struct GalleryFolders {
    std::string descriptionFile;        // galleries/<name>.tig
    std::string copies;                 // galleries/<name>/: the copies of the source images
    std::string thumbnails;             // html/userfiles/gallery/<name>/
    std::string images;                 // html/userfiles/gallery/<name>/images/: full-size images
    std::string pageText;               // twp/_gal<name>.twp
    std::array<std::string, 2> scripts; // html/_twt/gen<name>.js, html/_twg/gen<name>.js
};

// The gallery name is reduced to a single file name first, so no path leaves the site.
GalleryFolders galleryFolders(const std::string& name);

// The folder path without its final "/".
std::string withoutSlash(std::string_view folder);

} // namespace twk
