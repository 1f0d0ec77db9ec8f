#pragma once

// The gallery dialog's decisions that need no window: adding image files, renaming and
// deleting the gallery.

#include "designer/gallery/gallery_model.h"
#include "designer/shell/prompter.h"
#include "designer/shell/text_entry.h"

#include <optional>
#include <string>
#include <vector>

namespace twk {

// The dialog's title for a gallery: "TWK - Image Gallery (" + name + ")".
std::string galleryDialogTitle(const std::string& name);

// Appends the files in order, each under its image name with its source path and the new
// image's description. A file without an accepted extension or that cannot be read is
// refused with its message (caption "TWK"); the others are still added. The result is the
// index of the last file handled, counted in the list as it was plus the files given, which
// lies past the list's end when that file was refused.
std::size_t appendGalleryImages(std::vector<GalleryImage>& images,
                                const std::vector<std::string>& paths, Prompter& prompter);

// The rename of a gallery: asks for the new name and checks it. The result is the converted
// name to remember as the gallery's new name, or none when nothing is to change.
std::optional<std::string> askGalleryRename(const std::string& storedName,
                                            const std::string& siteFolder, TextEntry& textEntry,
                                            Prompter& prompter);

// Asks "Delete Gallery '<name>'?" (with the new name); true on Yes.
bool confirmGalleryDeletion(const GalleryEdit& edit, Prompter& prompter);

} // namespace twk
