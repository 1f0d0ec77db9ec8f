/*
 * Swaps one text for another in the editable page files of a folder and builds the quoted link
 * text of a page. replaceInAllPageFiles lists the folder, filters with isEditablePageFile, reads
 * each remaining file whole and writes back only those in which the old text occurs.
 */
#include "designer/settings/page_files.h"

#include "common/atomic_file.h"
#include "designer/shell/file_utils.h"

#include <filesystem>
#include <sys/stat.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

// A plain, visible, writable page file.
bool isEditablePageFile(const fs::directory_entry& entry) {
    std::string name = entry.path().filename().string();
    if (fileNameParts(name).extension != ".twp" || name.front() == '.') {
        return false;
    }
    // stat follows links, so a link to a regular page file counts as that file.
    struct stat info {};
    return ::stat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & S_IWUSR) != 0;
}

std::string replaceAll(std::string text, std::string_view oldText, std::string_view newText) {
    std::size_t at = 0;
    while ((at = text.find(oldText, at)) != std::string::npos) {
        text.replace(at, oldText.size(), newText);
        // Going on after the new text keeps an old text inside it from being replaced again
        // without end.
        at += newText.size();
    }
    return text;
}

} // namespace

std::string quotedPageLink(std::string_view id) {
    return "\"" + std::string(id) + "_1.htm\"";
}

Status replaceInAllPageFiles(const std::string& twpFolder, std::string_view newText,
                             std::string_view oldText) {
    // An empty text is found at every position, so replaceAll would never finish.
    if (oldText.empty()) {
        return Status::success();
    }
    std::error_code error;
    fs::directory_iterator it(twpFolder, error);
    if (error) {
        return Status::failure("cannot list '" + twpFolder + "': " + error.message());
    }
    Status result = Status::success();
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error || !isEditablePageFile(*it)) {
            continue;
        }
        std::string path = it->path().string();
        Result<std::string> text = readPlainFile(path);
        if (!text) {
            // Only the first failure is kept; later ones leave it as it is.
            result = result ? Status::failure(text.error()) : result;
            continue;
        }
        if (text.value().find(oldText) == std::string::npos) {
            continue;
        }
        Status written = writeFileAtomically(path, replaceAll(text.value(), oldText, newText));
        result = result ? written : result;
    }
    return result;
}

} // namespace twk
