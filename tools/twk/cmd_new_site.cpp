// twk new-site DIR: copies the site skeleton that ships with twk into a new site folder.

#include "designer/shell/console_prompter.h"
#include "designer/shell/file_utils.h"
#include "designer/shell/install_layout.h"
#include "tools/twk/subcommands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace twk::cli {
namespace {

namespace fs = std::filesystem;

bool isUsableTarget(const fs::path& target) {
    std::error_code error;
    fs::file_status status = fs::symlink_status(target, error);
    if (!fs::exists(status)) {
        return true;
    }
    return fs::is_directory(status) && fs::is_empty(target, error) && !error;
}

} // namespace

int runNewSite(const Args& args) {
    if (args.size() != 1) {
        return badInput("usage: twk new-site DIR");
    }
    std::string name = args[0];
    while (name.size() > 1 && name.back() == '/') {
        name.pop_back();
    }
    fs::path target(name);
    std::string skeleton = siteSkeletonFolder();
    if (!fs::is_directory(skeleton)) {
        std::cerr << "twk: the site skeleton is missing (looked in " << skeleton << ")\n";
        return exitFailed;
    }
    if (!isUsableTarget(target)) {
        return badInput("'" + target.string() + "' exists and is not an empty folder");
    }
    // The copy is made beside the target and moved into place whole, so a failed copy leaves
    // no half site behind.
    fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code error;
    fs::create_directories(parent, error);
    std::string temporary = (parent / ".twk-new-site-XXXXXX").string();
    if (::mkdtemp(temporary.data()) == nullptr) {
        return badInput("cannot create a folder in '" + parent.string() +
                        "': " + std::strerror(errno));
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temporary.c_str(), 0777 & ~mask);

    ConsolePrompter prompter(std::cerr);
    if (!mirrorFolder(prompter, skeleton, temporary, false)) {
        // Drops the half-made copy.
        removeFolder(prompter, temporary);
        std::cerr << "twk: the site skeleton could not be copied to '" << target.string() << "'\n";
        return exitFailed;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        int cause = errno;
        // Drops the half-made copy.
        removeFolder(prompter, temporary);
        return badInput("cannot create '" + target.string() + "': " + std::strerror(cause));
    }
    return exitOk;
}

} // namespace twk::cli
