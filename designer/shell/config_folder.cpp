/*
 * Finds the user's configuration folder from the environment, with fallbacks, and creates folders
 * with access for their owner only.
 */
#include "designer/shell/config_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace twk {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        return user->pw_dir;
    }
    return ".";
}

std::string configHome() {
    // A value that is not an absolute path is ignored, as if it were unset.
    if (const char* config = std::getenv("XDG_CONFIG_HOME");
        config != nullptr && config[0] == '/') {
        return config;
    }
    return homeFolder() + "/.config";
}

std::string configFolder() {
    return configHome() + "/tarnwick";
}

Status makePrivateFolder(const std::string& folder) {
    std::filesystem::path path(folder);
    std::error_code error;
    if (path.has_parent_path()) {
        // The error is not looked at here: if a parent is missing, mkdir() below fails and gives
        // the reason. Only the last folder gets mode 0700.
        std::filesystem::create_directories(path.parent_path(), error);
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return Status::failure("cannot create the folder '" + folder +
                               "': " + std::strerror(errno));
    }
    return Status::success();
}

} // namespace twk
