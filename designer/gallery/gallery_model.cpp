/*
 * Reads a gallery's description file into the values its dialog edits, and opens or creates that
 * file. openGalleryFile yields the container with a loaded and a created flag;
 * readGalleryForEditing fills a GalleryEdit from such a container, with the images coming from
 * readGalleryImages. On cancel, discardNewGallery looks at the created flag to decide whether to
 * delete the file.
 */
#include "designer/gallery/gallery_model.h"

#include "designer/gallery/gallery_description.h"
#include "designer/gallery/gallery_site.h"
#include "designer/shell/file_utils.h"
#include "designer/shell/site_layout.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace twk {
namespace {

// The sizes at open when the stored text does not parse.
constexpr int thumbSizeFallback = 120;
constexpr int imageSizeFallback = 600;

// Compares whole strings, so a stored "07" does not match "7" and gives the first choice. The list
// must not be empty, because front() is read when nothing matches.
template <std::size_t N>
std::string offered(const std::string& stored, const std::array<std::string_view, N>& choices) {
    bool found = std::find(choices.begin(), choices.end(), stored) != choices.end();
    return found ? stored : std::string(choices.front());
}

std::string siteValue(CCfgContainter& siteSettings, std::string_view name,
                      std::string_view fallback) {
    return siteSettings.GetOrCreate(GalleryKeys::gallery, name, fallback);
}

bool createEmptyFile(const std::string& path) {
    // O_EXCL makes the call fail if the file already exists, so true means that this call created
    // it and discardNewGallery may delete it.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

std::vector<GalleryImage> readGalleryImages(CCfgContainter& description) {
    constexpr int largestCount = static_cast<int>(CfgLimits::maxFileBytes);
    // A negative count becomes 0 and gives no images; the upper limit bounds the loop below when
    // the stored number is huge.
    int count = std::clamp(
        numberOr(description.GetOrCreate(GalleryKeys::images, GalleryKeys::imageCount, "0"), 0), 0,
        largestCount);
    std::vector<GalleryImage> images;
    for (int n = 0; n < count; ++n) {
        const std::string* name = description.Get(GalleryKeys::images, GalleryKeys::imageName(n));
        // A name from a received file must not reach outside the gallery's folder.
        std::string single = name ? singleFileName(*name) : std::string();
        if (!single.empty()) {
            // The description is looked up by the stored index n, not by the position in the
            // vector. With a count of 3 and no imagename1, images 0 and 2 end up at positions 0
            // and 1.
            images.push_back({single, loadDescription(description, n), {}});
        }
    }
    return images;
}

GalleryEdit readGalleryForEditing(const std::string& name, CCfgContainter& description,
                                  CCfgContainter& siteSettings) {
    using K = GalleryKeys;
    using D = GalleryDefaults;
    GalleryEdit edit;
    edit.storedName = name;
    edit.newName = name;
    edit.headline = description.GetOrCreate(K::global, K::headline, D::headline);
    edit.thumbsPerLine =
        offered(description.GetOrCreate(K::layout, K::thumbsPerLine, D::thumbsPerLine),
                GalleryChoices::thumbsPerLine);
    const std::string& placement = description.GetOrCreate(K::layout, K::description, D::placement);
    edit.placement = placement == "right" ? "right" : "below";
    const std::string thumbSize =
        description.GetOrCreate(K::layout, K::maxThumbSize, D::maxThumbSize);
    const std::string imageSize =
        description.GetOrCreate(K::layout, K::maxImageSize, D::maxImageSize);
    // Only the offered value is limited to the choices; the size at open keeps the stored number.
    // A stored "130" is offered as "20" while thumbSizeAtOpen is 130.
    edit.maxThumbSize = offered(thumbSize, GalleryChoices::maxThumbSize);
    edit.maxImageSize = offered(imageSize, GalleryChoices::maxImageSize);
    edit.thumbSizeAtOpen = numberOr(thumbSize, thumbSizeFallback);
    edit.imageSizeAtOpen = numberOr(imageSize, imageSizeFallback);
    edit.images = readGalleryImages(description);
    // The site value is an argument and so is fetched first, even when the description has its own
    // text.
    edit.previous = description.GetOrCreate(K::gallery, K::previous,
                                            siteValue(siteSettings, K::previous, D::previous));
    edit.next =
        description.GetOrCreate(K::gallery, K::next, siteValue(siteSettings, K::next, D::next));
    edit.close =
        description.GetOrCreate(K::gallery, K::close, siteValue(siteSettings, K::close, D::close));
    return edit;
}

std::string galleryFilePath(const std::string& siteFolder, const std::string& name) {
    return SitePaths(siteFolder).path(galleryFolders(name).descriptionFile);
}

OpenedGallery openGalleryFile(const std::string& siteFolder, const std::string& name) {
    OpenedGallery gallery{CCfgContainter(galleryFilePath(siteFolder, name))};
    const std::string& path = gallery.description.path();
    // A file that exists but cannot be loaded is left alone, with both flags false; an empty one
    // is created only where access finds none.
    if (gallery.description.Load()) {
        gallery.loaded = true;
    } else if (::access(path.c_str(), F_OK) != 0 &&
               siteLayout::makeFolder(siteFolder, siteLayout::galleries) && createEmptyFile(path)) {
        gallery.created = true;
        gallery.loaded = true;
    }
    return gallery;
}

void discardNewGallery(const OpenedGallery& gallery) {
    if (gallery.created) {
        ::unlink(gallery.description.path().c_str());
    }
}

} // namespace twk
