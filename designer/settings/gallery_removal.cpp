#include "designer/settings/gallery_removal.h"

#include "designer/shell/file_utils.h"

#include <cerrno>
#include <unistd.h>

namespace twk {
namespace {

std::string inSite(const std::string& siteFolder, const std::string& relative) {
    if (siteFolder.empty()) {
        return relative;
    }
    return siteFolder.back() == '/' ? siteFolder + relative : siteFolder + "/" + relative;
}

Status removeFile(Prompter& prompter, const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
        return Status::success();
    }
    std::string text = "File '" + path +
                       "' can not be deleted.\n\nFile may be read-only or already opened by "
                       "another application.";
    prompter.message(
        {text, std::string(fileMessageCaption), MessageIcon::error, MessageButtons::ok});
    return Status::failure(text);
}

Status removeFolder(Prompter& prompter, const std::string& path) {
    if (Status emptied = removeTree(prompter, path); !emptied) {
        return emptied;
    }
    if (::rmdir(path.c_str()) != 0 && errno != ENOENT) {
        return Status::failure("cannot remove the folder '" + path + "'");
    }
    return Status::success();
}

} // namespace

std::string singleFileName(const std::string& name) {
    std::size_t cut = name.find_last_of("/\\");
    std::string single = cut == std::string::npos ? name : name.substr(cut + 1);
    return single == "." || single == ".." ? std::string() : single;
}

Status removeGalleryFiles(Prompter& prompter, const std::string& siteFolder,
                          const std::string& galleryName) {
    std::string name = singleFileName(galleryName);
    if (name.empty()) {
        return Status::failure("'" + galleryName + "' is not a gallery name");
    }
    Status result = removeFile(prompter, inSite(siteFolder, "galleries/" + name + ".tig"));
    const std::string folders[] = {"galleries/" + name, "html/userfiles/gallery/" + name};
    for (const std::string& folder : folders) {
        Status removed = removeFolder(prompter, inSite(siteFolder, folder));
        result = result ? removed : result;
    }
    const std::string files[] = {"html/_twt/gen" + name + ".js", "html/_twg/gen" + name + ".js",
                                 "twp/_gal" + name + ".twp"};
    for (const std::string& file : files) {
        Status removed = removeFile(prompter, inSite(siteFolder, file));
        result = result ? removed : result;
    }
    return result;
}

} // namespace twk
