/*
 * Deletes what one gallery has in the site by walking a fixed table of paths, built from the name
 * after its reduction to one file name. A failed step does not stop the walk, and the caller gets
 * the first failure.
 */
#include "designer/gallery/gallery_removal.h"

#include "designer/shell/file_utils.h"

#include <vector>

namespace twk {

Status removeGalleryFiles(Prompter& prompter, const std::string& siteFolder,
                          const std::string& galleryName,
                          const std::function<void(GalleryRemovalStep)>& stepDone) {
    std::string name = singleFileName(galleryName);
    // Stops before a file is touched: with an empty name the folder entries would stand for the
    // folders of all galleries.
    if (name.empty()) {
        return Status::failure("'" + galleryName + "' is not a gallery name");
    }
    using Step = GalleryRemovalStep;
    struct Removal {
        Step step;
        std::vector<std::string> paths;
        bool folder;
    };
    const Removal removals[] = {
        {Step::descriptionFile, {"galleries/" + name + ".tig"}, false},
        {Step::copyFolder, {"galleries/" + name}, true},
        {Step::thumbnailFolder, {"html/userfiles/gallery/" + name}, true},
        {Step::scripts, {"html/_twt/gen" + name + ".js", "html/_twg/gen" + name + ".js"}, false},
        {Step::pageText, {"twp/_gal" + name + ".twp"}, false},
    };
    Status result = Status::success();
    for (const Removal& removal : removals) {
        for (const std::string& path : removal.paths) {
            const std::string inSite = inFolder(siteFolder, path);
            Status removed =
                removal.folder ? removeFolder(prompter, inSite) : removeFile(prompter, inSite);
            // A later result is taken only while all before it succeeded, so a failure in step two
            // stays even if step three succeeds.
            result = result ? removed : result;
        }
        if (stepDone) {
            stepDone(removal.step);
        }
    }
    return result;
}

} // namespace twk
