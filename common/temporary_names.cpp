/*
 * Builds the names of temporary files, recognises them again and sweeps leftovers out of a folder.
 * Recognition goes by the form of the name alone: temporaryFileTarget relies on
 * isTemporaryFileName, and the sweep relies on temporaryFileTarget. Building and checking must
 * therefore change together, or leftovers would no longer be found.
 */
#include "common/temporary_names.h"

#include "common/random_name.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace twk {
namespace {

constexpr std::size_t hexDigits = 16;
constexpr std::size_t folderSuffixLength = 6;

// Upper-case digits are refused, as randomHexSuffix writes lower case only.
bool isLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool isLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::string temporaryFileName(std::string_view fileName) {
    return "." + std::string(fileName) + "." + randomHexSuffix();
}

bool isTemporaryFileName(std::string_view name) {
    // ".", at least one character of the target's name, ".", the digits
    if (name.size() < hexDigits + 3 || name.front() != '.') {
        return false;
    }
    const std::string_view digits = name.substr(name.size() - hexDigits);
    return name[name.size() - hexDigits - 1] == '.' &&
           std::all_of(digits.begin(), digits.end(), isLowerHex);
}

std::string_view temporaryFileTarget(std::string_view name) {
    // Cuts the leading dot, the second dot and the 16 digits: a 19-character name leaves a target
    // of one character. The result points into name and must not outlive its characters.
    return isTemporaryFileName(name) ? name.substr(1, name.size() - hexDigits - 2)
                                     : std::string_view();
}

void removeTemporaryFiles(const std::string& folder,
                          const std::function<bool(std::string_view)>& ofTarget) {
    // Read with readdir: the folders swept hold thousands of files and next to no temporary
    // one, so only a name of the temporary form costs more than the reading of the folder.
    const std::string path = folder.empty() ? std::string(".") : folder;
    DIR* entries = ::opendir(path.c_str());
    if (entries == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        std::string_view target = temporaryFileTarget(entry->d_name);
        // An empty target means an ordinary name, so ofTarget is asked about temporary files only.
        // target points into the directory entry and is used before the next readdir.
        if (target.empty() || (ofTarget && !ofTarget(target))) {
            continue;
        }
        std::string file = path + "/" + entry->d_name;
        struct stat status {};
        // lstat looks at a symbolic link itself, so a link to a folder is removed as a file and
        // the folder stays.
        if (::lstat(file.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
            ::unlink(file.c_str());
        }
    }
    ::closedir(entries);
}

bool isTemporaryFolderName(std::string_view name) {
    // The exact length, 7 + 6 = 13, is settled first, so the suffix below has exactly six
    // characters.
    if (name.size() != temporaryFolderPrefix.size() + folderSuffixLength ||
        !name.starts_with(temporaryFolderPrefix)) {
        return false;
    }
    const std::string_view suffix = name.substr(temporaryFolderPrefix.size());
    return std::all_of(suffix.begin(), suffix.end(), isLetterOrDigit);
}

} // namespace twk
