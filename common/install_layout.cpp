/*
 * Builds the paths of shipped data and libraries from the folder of the running executable, so the
 * installed tree can be moved as a whole. Nothing is cached: each call asks the system again. Only
 * the library lookup checks the disk; the other paths are returned whether or not they exist.
 */
#include "common/install_layout.h"

#include <climits>
#include <filesystem>
#include <unistd.h>

namespace twk {
namespace {

constexpr const char* shareBelowExecutable = "/../share/tarnwick";
constexpr const char* libraryBelowExecutable = "/../lib/tarnwick";
constexpr const char* imageLibraryName = "libtwimg.so";

} // namespace

std::string siteSkeletonFolder() {
    return runningProgramFolder() + shareBelowExecutable + "/site";
}

std::string runningProgramFolder() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    std::string executable(path, static_cast<std::size_t>(length));
    std::size_t slash = executable.find_last_of('/');
    return slash == std::string::npos ? std::string() : executable.substr(0, slash);
}

std::string libraryFolderFor(std::string_view fileName) {
    const std::string own = runningProgramFolder();
    const std::string installed = own + libraryBelowExecutable;
    std::error_code error;
    // The error_code overload keeps a failed lookup from throwing; it counts as not found and the
    // program's own folder is used.
    if (std::filesystem::is_regular_file(installed + "/" + std::string(fileName), error)) {
        return installed;
    }
    return own;
}

std::string imageLibraryFolder() {
    return libraryFolderFor(imageLibraryName);
}

std::string applicationIconFile() {
    return runningProgramFolder() + shareBelowExecutable + "/tarnwick.png";
}

std::string translationsFolder() {
    return runningProgramFolder() + shareBelowExecutable + "/translations";
}

} // namespace twk
