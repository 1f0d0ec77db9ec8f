#include "common/temporary_names.h"

#include "common/random_name.h"

#include <algorithm>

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

bool isTemporaryFolderName(std::string_view name) {
    if (name.size() != temporaryFolderPrefix.size() + folderSuffixLength ||
        !name.starts_with(temporaryFolderPrefix)) {
        return false;
    }
    const std::string_view suffix = name.substr(temporaryFolderPrefix.size());
    return std::all_of(suffix.begin(), suffix.end(), isLetterOrDigit);
}

} // namespace twk
