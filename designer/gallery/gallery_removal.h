#pragma once

// Removal of all files of one image gallery.

#include "common/status.h"
#include "designer/settings/site_tree.h"
#include "designer/shell/prompter.h"

#include <functional>
#include <string>

namespace twk {

// The steps of the removal, reported as each ends.
enum class GalleryRemovalStep { descriptionFile, copyFolder, thumbnailFolder, scripts, pageText };

// Removes, in this order: galleries/<name>.tig, the folder galleries/<name> with everything
// below it, the folder html/userfiles/gallery/<name> with everything below it,
// html/_twt/gen<name>.js, html/_twg/gen<name>.js and twp/_gal<name>.twp, all below siteFolder
// (empty for the current folder). Missing files and folders are ignored; a folder tree stops
// at the first file that cannot be deleted, with the tree removal's message. The name is
// reduced to a single file name first, so a name from a received file cannot reach outside.
// A folder that is a link is removed as a link. stepDone, when given, hears of each step.
Status removeGalleryFiles(Prompter& prompter, const std::string& siteFolder,
                          const std::string& galleryName,
                          const std::function<void(GalleryRemovalStep)>& stepDone = {});

// The site tree's removal of a gallery's files when its last node goes: removeGalleryFiles.
class SiteGalleryRemover : public GalleryFilesRemover {
  public:
    explicit SiteGalleryRemover(Prompter& prompter) : prompter_(prompter) {}
    void removeFilesOf(const std::string& siteFolder, const std::string& gallery) override {
        removeGalleryFiles(prompter_, siteFolder, gallery);
    }

  private:
    Prompter& prompter_;
};

} // namespace twk
