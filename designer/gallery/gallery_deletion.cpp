#include "designer/gallery/gallery_run.h"

#include "designer/settings/gallery_removal.h"

namespace twk {

GalleryRunResult deleteGallery(GalleryEdit& edit, CCfgContainter& description,
                               const std::string& siteFolder, const GalleryRunServices& services) {
    auto progress = [&](int position) {
        if (services.progress) {
            services.progress(position);
        }
    };
    GalleryRunResult result;
    progress(0);
    result.descriptionSaved = description.Save().ok();
    progress(10);
    removeGalleryFiles(services.prompter, siteFolder, edit.storedName);
    edit.storedName.clear();
    edit.newName.clear();
    progress(100);
    return result;
}

} // namespace twk
