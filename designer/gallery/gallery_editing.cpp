/*
 * Decides whether image files may join a gallery and whether a rename or deletion goes ahead, and
 * tells the user the reason for each refusal. Adding changes the caller's list in place, while
 * rename and deletion only hand back a decision and leave the gallery's own files as they are. The
 * rename check still touches the disk, because it makes and removes a probe file under the site
 * folder.
 */
#include "designer/gallery/gallery_editing.h"

#include "common/text_forms.h"
#include "designer/gallery/gallery_names.h"
#include "designer/gallery/gallery_site.h"
#include "designer/shell/file_utils.h"

#include <fcntl.h>
#include <unistd.h>

namespace twk {
namespace {

constexpr std::string_view addCaption = "TWK";
constexpr std::string_view deleteCaption = "TWK Image Gallery";
constexpr std::string_view renameCaption = "TWK - Rename Image Gallery";
constexpr std::string_view renameLabel = "New Gallery Name:";
constexpr std::string_view existsText = "Can not rename - a gallery with that name already exists!";

void tell(Prompter& prompter, std::string text, std::string_view caption, MessageIcon icon) {
    prompter.message({std::move(text), std::string(caption), icon, MessageButtons::ok});
}

// Any failure of access counts as absent, so a dangling link or a folder that cannot be searched
// gives false.
bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// Whether a file of that name can be made in the galleries folder: created and deleted again.
bool canCreate(const std::string& path) {
    // O_EXCL makes the open fail on an existing entry, so the unlink below can only remove the
    // file made here.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(path.c_str());
    return true;
}

} // namespace

std::string galleryDialogTitle(const std::string& name) {
    return std::string(galleryCaption) + " (" + name + ")";
}

std::size_t appendGalleryImages(std::vector<GalleryImage>& images,
                                const std::vector<std::string>& paths, Prompter& prompter) {
    const std::size_t before = images.size();
    for (const std::string& path : paths) {
        if (!isGalleryImageExtension(fileNameParts(path).extension)) {
            tell(prompter, "File " + path + " has not a legal image extension", addCaption,
                 MessageIcon::exclamation);
        } else if (!isReadableFile(path)) {
            tell(prompter, "File " + path + " not accessible", addCaption,
                 MessageIcon::exclamation);
        } else {
            std::vector<std::string> names;
            // Collected anew for each file, since images added earlier in this call take up names
            // too.
            for (const GalleryImage& image : images) {
                names.push_back(image.name);
            }
            std::string name = newImageName(path, names);
            images.push_back({name, newImageDescription(name), path});
        }
    }
    // With one image listed and four files given the result is 1 + 4 - 1 = 4, however many were
    // refused. Without files the old size is returned, which also avoids wrapping below zero for
    // an empty list.
    return paths.empty() ? before : before + paths.size() - 1;
}

std::optional<std::string> askGalleryRename(const std::string& storedName,
                                            const std::string& siteFolder, TextEntry& textEntry,
                                            Prompter& prompter) {
    std::optional<std::string> typed =
        textEntry.enterText({std::string(renameCaption), std::string(renameLabel), storedName});
    if (!typed) {
        return std::nullopt;
    }
    const std::string entry = lowerCaseLatin1(*typed);
    if (entry.empty() || entry == lowerCaseLatin1(storedName)) {
        return std::nullopt;
    }
    const SitePaths site(siteFolder);
    // Comes before the probe, which also fails for an existing file and would then blame the
    // characters of the name.
    if (exists(site.path(galleryFolders(entry).descriptionFile))) {
        tell(prompter, std::string(existsText), galleryCaption, MessageIcon::exclamation);
        return std::nullopt;
    }
    // A name with a folder in it is no file name here, as on any host.
    if (singleFileName(entry) != entry ||
        !canCreate(site.path(galleryFolders(entry).descriptionFile))) {
        tell(prompter,
             "Can not be renamed to " + entry +
                 " - please use\nlegal characters only like A,B,C..x,y,z and 0..9",
             galleryCaption, MessageIcon::exclamation);
        return std::nullopt;
    }
    std::string converted = entry;
    if (makeLegalName(converted) == LegalNameReport::changed) {
        tell(prompter, nameConvertedText(entry, converted), galleryCaption,
             MessageIcon::information);
    }
    // Conversion can land on a name in use, as when "summer 2024" becomes "summer_2024", so the
    // first check is not enough.
    if (exists(site.path(galleryFolders(converted).descriptionFile))) {
        tell(prompter, std::string(existsText), galleryCaption, MessageIcon::exclamation);
        return std::nullopt;
    }
    return converted;
}

// Any answer other than yes counts as a refusal.
bool confirmGalleryDeletion(const GalleryEdit& edit, Prompter& prompter) {
    return prompter.message({"Delete Gallery '" + edit.newName + "'?", std::string(deleteCaption),
                             MessageIcon::question, MessageButtons::yesNo}) == Answer::yes;
}

} // namespace twk
