/*
 * Makes a new site by checking the target, copying the skeleton into a temporary folder and
 * renaming that folder to the target. The temporary folder lies in the target's parent because
 * rename() cannot cross file systems. Once it exists, the failure paths remove it before they
 * return their outcome and reason.
 */
#include "designer/shell/new_site.h"

#include "designer/shell/file_utils.h"
#include "designer/shell/site_layout.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

// The link itself is examined, not what it points to: a symbolic link to an empty folder is
// refused, as rename() could not put a folder in its place.
bool isUsableTarget(const fs::path& target) {
    std::error_code error;
    fs::file_status status = fs::symlink_status(target, error);
    if (!fs::exists(status)) {
        return true;
    }
    return fs::is_directory(status) && fs::is_empty(target, error) && !error;
}

NewSiteResult failed(NewSiteResult::Outcome outcome, std::string reason) {
    return {outcome, std::move(reason)};
}

} // namespace

NewSiteResult makeNewSite(Prompter& prompter, const std::string& skeleton,
                          const std::string& target) {
    using Outcome = NewSiteResult::Outcome;
    if (!fs::is_directory(skeleton)) {
        return failed(Outcome::noSkeleton,
                      "the site skeleton is missing (looked in " + skeleton + ")");
    }
    std::string name = target;
    // "site//" becomes "site", while a lone "/" is kept and refused further down.
    while (name.size() > 1 && name.back() == '/') {
        name.pop_back();
    }
    // An absolute, normal path, so that "." or "sub/.." still has a parent to build beside.
    std::error_code error;
    fs::path full = fs::absolute(name, error).lexically_normal();
    // In /work/site, the target "." normalises to "/work/site/", which has no file name; its
    // parent_path() is "/work/site", the form the steps below need.
    if (!full.has_filename()) {
        full = full.parent_path();
    }
    // The root folder has no relative path, and no parent to build in.
    if (error || !full.has_relative_path()) {
        return failed(Outcome::badTarget, "cannot make a site in '" + name + "'");
    }
    if (!isUsableTarget(full)) {
        return failed(Outcome::badTarget, "'" + name + "' exists and is not an empty folder");
    }
    fs::path parent = full.parent_path();
    fs::create_directories(parent, error);
    // mkdtemp() replaces the six X's in place, so this string holds the real folder name
    // afterwards.
    std::string temporary = (parent / ".twk-new-site-XXXXXX").string();
    if (::mkdtemp(temporary.data()) == nullptr) {
        return failed(Outcome::badTarget, "cannot create a folder in '" + parent.string() +
                                              "': " + std::strerror(errno));
    }
    // mkdtemp() makes the folder for its owner alone, so it gets the usual mode here. The mask can
    // be read only by setting it, hence the second call; a mask of 022 gives 0755.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temporary.c_str(), 0777 & ~mask);

    if (!mirrorFolder(prompter, skeleton, temporary, false) ||
        !siteLayout::makeFolders(temporary, siteLayout::emptyFolders)) {
        // Drops the half-made copy.
        removeFolder(prompter, temporary);
        return failed(Outcome::copyFailed,
                      "the site skeleton could not be copied to '" + name + "'");
    }
    // rename() replaces an empty folder but fails on one that has been filled since the check
    // above.
    if (std::rename(temporary.c_str(), full.c_str()) != 0) {
        // Saved first, because removing the folder may change errno.
        int cause = errno;
        // Drops the half-made copy.
        removeFolder(prompter, temporary);
        return failed(Outcome::badTarget, "cannot create '" + name + "': " + std::strerror(cause));
    }
    return {};
}

} // namespace twk
