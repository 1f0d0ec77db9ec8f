/*
 * Derives a gallery's file and folder paths from its name, relative to the site folder; SitePaths
 * puts the site folder in front of them.
 */
#include "designer/gallery/gallery_site.h"

#include "designer/shell/file_utils.h"

namespace twk {

// An empty folder stays empty, so paths then remain relative instead of starting at the root.
// Otherwise "site" becomes "site/", and path can simply join the two parts.
SitePaths::SitePaths(std::string siteFolder) : prefix_(std::move(siteFolder)) {
    if (!prefix_.empty() && prefix_.back() != '/') {
        prefix_ += '/';
    }
}

std::string SitePaths::path(std::string_view relative) const {
    return prefix_ + std::string(relative);
}

GalleryFolders galleryFolders(const std::string& name) {
    const std::string single = singleFileName(name);
    const std::string thumbnails = std::string(galleryOutputRoot) + single + "/";
    return {"galleries/" + single + ".tig",
            "galleries/" + single + "/",
            thumbnails,
            thumbnails + "images/",
            "twp/_gal" + single + ".twp",
            {"html/_twt/gen" + single + ".js", "html/_twg/gen" + single + ".js"}};
}

// Removes one slash at most: "a/" gives "a", and "/" gives an empty text.
std::string withoutSlash(std::string_view folder) {
    if (!folder.empty() && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    return std::string(folder);
}

} // namespace twk
