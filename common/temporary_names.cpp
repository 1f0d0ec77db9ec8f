#include "common/temporary_names.h"

#include "common/random_name.h"

#include <algorithm>
#include <filesystem>

namespace twk {
namespace {

constexpr std::size_t hexDigits = 16;
constexpr std::size_t folderSuffixLength = 6;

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
    return isTemporaryFileName(name) ? name.substr(1, name.size() - hexDigits - 2)
                                     : std::string_view();
}

void removeTemporaryFiles(const std::string& folder,
                          const std::function<bool(std::string_view)>& ofTarget) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string name = entries->path().filename().string();
        std::string_view target = temporaryFileTarget(name);
        std::error_code ignored;
        if (target.empty() || (ofTarget && !ofTarget(target)) ||
            entries->symlink_status(ignored).type() == std::filesystem::file_type::directory) {
            continue;
        }
        std::filesystem::remove(entries->path(), ignored);
    }
}

bool isTemporaryFolderName(std::string_view name) {
    if (name.size() != temporaryFolderPrefix.size() + folderSuffixLength ||
        !name.starts_with(temporaryFolderPrefix)) {
        return false;
    }
    const std::string_view suffix = name.substr(temporaryFolderPrefix.size());
    return std::all_of(suffix.begin(), suffix.end(), isLetterOrDigit);
}

} // namespace twk
