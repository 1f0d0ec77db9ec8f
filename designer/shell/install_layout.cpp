/*
 * Builds the paths from the folder of the running program, so the whole tree can be moved. Only
 * the image library's folder is checked on disk; the other two paths are returned whether or not
 * they exist.
 */
#include "designer/shell/install_layout.h"

#include "designer/shell/process_runner.h"

#include <filesystem>

namespace twk {
namespace {

constexpr const char* shareBelowExecutable = "/../share/tarnwick";
constexpr const char* libraryBelowExecutable = "/../lib/tarnwick";
constexpr const char* imageLibraryName = "libtwimg.so";

} // namespace

std::string siteSkeletonFolder() {
    return runningProgramFolder() + shareBelowExecutable + "/site";
}

std::string imageLibraryFolder() {
    const std::string own = runningProgramFolder();
    const std::string installed = own + libraryBelowExecutable;
    // With an error code the check gives false instead of throwing, so a failed lookup falls back
    // to the program's own folder.
    std::error_code error;
    if (std::filesystem::is_regular_file(installed + "/" + imageLibraryName, error)) {
        return installed;
    }
    return own;
}

std::string applicationIconFile() {
    return runningProgramFolder() + shareBelowExecutable + "/tarnwick.png";
}

} // namespace twk
