/*
 * Makes one folder of a site together with its missing parents and reports a failure as a Status
 * with the path in it, using the error_code overloads so that file system errors do not throw.
 */
#include "designer/shell/site_layout.h"

#include <filesystem>

namespace twk::siteLayout {

Status makeFolder(const std::string& siteFolder, std::string_view relative) {
    namespace fs = std::filesystem;
    const fs::path folder =
        siteFolder.empty() ? fs::path(relative) : fs::path(siteFolder) / relative;
    std::error_code error;
    // The site folder itself is never made here.
    if (!siteFolder.empty() && !fs::is_directory(siteFolder, error)) {
        return Status::failure("the site folder '" + siteFolder + "' does not exist");
    }
    // A folder that is already there is no error, so calling this again succeeds.
    fs::create_directories(folder, error);
    if (error) {
        return Status::failure("cannot make the folder '" + folder.string() +
                               "': " + error.message());
    }
    // Success promises a folder, so a path that exists as something else is refused here even if
    // the call above reported no error.
    if (!fs::is_directory(folder, error)) {
        return Status::failure("cannot make the folder '" + folder.string() + "': not a folder");
    }
    return Status::success();
}

} // namespace twk::siteLayout
