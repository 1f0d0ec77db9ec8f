/*
 * Keeps the site folder as the process's current directory, so entering a site changes how
 * relative paths resolve in the whole process, and file system errors come back as an empty string
 * or false.
 */
#include "designer/shell/site_folder.h"

#include <filesystem>
#include <system_error>

namespace twk {

std::string siteFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

// An absolute argument replaces the site folder instead of being appended, as path's "/" does.
std::string inSiteFolder(std::string_view relative) {
    return (std::filesystem::path(siteFolder()) / relative).string();
}

bool enterSiteFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::current_path(folder, error);
    return !error;
}

} // namespace twk
