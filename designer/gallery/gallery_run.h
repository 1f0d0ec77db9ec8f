#pragma once

// The gallery runs: generation (copies, thumbnails, full-size images, description file,
// index page text and script) and deletion. The dialog runs them on a worker thread; they
// touch only files, the objects passed in, and the prompter.

#include "designer/gallery/gallery_model.h"
#include "designer/imagetool/image_library.h"
#include "designer/settings/cfg_container.h"
#include "designer/shell/prompter.h"

#include <functional>
#include <string>

namespace twk {

struct GalleryRunServices {
    const ImageLibrary& images;
    Prompter& prompter;
    // the site settings, which keep the last link texts for the next new gallery
    CCfgContainter& siteSettings;
    // the run's position, 0 to 100
    std::function<void(int)> progress;
    // threads that convert images at once; 0 for one per processor
    unsigned conversionThreads = 0;
};

struct GalleryRunResult {
    int failedConversions = 0;
    int failedCopies = 0;
    bool descriptionSaved = true;
    // the index page text was written (false when its file could not be created)
    bool pageWritten = false;

    bool ok() const { return failedConversions == 0 && failedCopies == 0 && descriptionSaved; }
};

// Makes everything the site needs from the gallery as edited, below siteFolder. Afterwards
// the new name is the stored name, no image has a source path any more, and description
// holds (and has written) the gallery's description file.
GalleryRunResult generateGallery(GalleryEdit& edit, CCfgContainter& description,
                                 const std::string& siteFolder, const GalleryRunServices& services);

// Removes every file of the gallery under its stored name; afterwards both names are empty.
GalleryRunResult deleteGallery(GalleryEdit& edit, CCfgContainter& description,
                               const std::string& siteFolder, const GalleryRunServices& services);

} // namespace twk
