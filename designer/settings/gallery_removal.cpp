/*
 * Removes the files and folders belonging to one gallery of a site, after reducing the gallery's
 * name to a single path component.
 */
#include "designer/settings/gallery_removal.h"

#include "designer/shell/file_utils.h"

namespace twk {

// Cuts at both kinds of slash, so "a/b" and "a\\b" give "b". A name ending in a slash, "." and
// ".." give an empty string, which callers must handle.
std::string singleFileName(const std::string& name) {
    std::size_t cut = name.find_last_of("/\\");
    std::string single = cut == std::string::npos ? name : name.substr(cut + 1);
    return single == "." || single == ".." ? std::string() : single;
}

Status removeGalleryFiles(Prompter& prompter, const std::string& siteFolder,
                          const std::string& galleryName) {
    std::string name = singleFileName(galleryName);
    // An empty name would turn "galleries/" + name into the folder of all galleries.
    if (name.empty()) {
        return Status::failure("'" + galleryName + "' is not a gallery name");
    }
    Status result = removeFile(prompter, inFolder(siteFolder, "galleries/" + name + ".tig"));
    const std::string folders[] = {"galleries/" + name, "html/userfiles/gallery/" + name};
    for (const std::string& folder : folders) {
        Status removed = removeFolder(prompter, inFolder(siteFolder, folder));
        // Keeps the first failure while the remaining removals still run.
        result = result ? removed : result;
    }
    const std::string files[] = {"html/_twt/gen" + name + ".js", "html/_twg/gen" + name + ".js",
                                 "twp/_gal" + name + ".twp"};
    for (const std::string& file : files) {
        Status removed = removeFile(prompter, inFolder(siteFolder, file));
        result = result ? removed : result;
    }
    return result;
}

} // namespace twk
