/*
 * Deletes a gallery: saves its description, removes its files and clears both names in the edit.
 * The removal reports each finished step, which the table turns into a position between 0 and 100
 * for the caller.
 */
#include "designer/gallery/gallery_run.h"

#include "designer/gallery/gallery_removal.h"

#include <utility>

namespace twk {
namespace {

// The run's position after each step of the removal.
constexpr std::pair<GalleryRemovalStep, int> removalPositions[] = {
    {GalleryRemovalStep::descriptionFile, 10},
    {GalleryRemovalStep::copyFolder, 60},
    {GalleryRemovalStep::thumbnailFolder, 90},
    {GalleryRemovalStep::scripts, 95},
};

} // namespace

GalleryRunResult deleteGallery(GalleryEdit& edit, CCfgContainter& description,
                               const std::string& siteFolder, const GalleryRunServices& services) {
    auto progress = [&](int position) {
        // The caller may leave the progress function empty, and calling an empty std::function
        // would throw.
        if (services.progress) {
            services.progress(position);
        }
    };
    GalleryRunResult result;
    progress(0);
    // A failed save is only recorded in the result; the removal goes on.
    result.descriptionSaved = description.Save().ok();
    removeGalleryFiles(services.prompter, siteFolder, edit.storedName,
                       [&](GalleryRemovalStep done) {
                           for (const auto& [step, position] : removalPositions) {
                               if (step == done) {
                                   progress(position);
                               }
                           }
                       });
    // Cleared after the removal, which needs the stored name.
    edit.storedName.clear();
    edit.newName.clear();
    progress(100);
    return result;
}

} // namespace twk
