#include "designer/publish/local_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace twk {
namespace {

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

namespace fs = std::filesystem;

// Whether the link's target lies inside the folder within (given in canonical form).
bool linksInside(const fs::path& link, const fs::path& within) {
    std::error_code error;
    const fs::path target = fs::canonical(link, error);
    if (error) {
        return false;
    }
    const auto [end, rest] =
        std::mismatch(within.begin(), within.end(), target.begin(), target.end());
    return end == within.end();
}

// The entry as listed, or none when it is neither a regular file, a link to one inside
// within, nor a folder. Each name is looked up in the open folder, so a run over a large
// folder costs one short lookup per entry (more for a link).
std::optional<LocalEntry> describe(int folderFd, const fs::path& folder, const char* name,
                                   const fs::path& within) {
    struct stat info {};
    if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    const bool folderEntry = S_ISDIR(info.st_mode);
    if (S_ISLNK(info.st_mode) &&
        (::fstatat(folderFd, name, &info, 0) != 0 || !linksInside(folder / name, within))) {
        return std::nullopt;
    }
    if (!folderEntry && !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return LocalEntry{name, folderEntry, static_cast<std::int64_t>(info.st_size),
                      static_cast<std::int64_t>(info.st_mtime)};
}

} // namespace

Result<std::vector<LocalEntry>> listLocalFolder(const fs::path& folder, const fs::path& within) {
    std::unique_ptr<DIR, FolderCloser> entries(::opendir(folder.c_str()));
    if (!entries) {
        return Status::failure(std::strerror(errno));
    }
    std::error_code error;
    const fs::path inside = fs::canonical(within, error);
    std::vector<LocalEntry> listed;
    while (const dirent* entry = ::readdir(entries.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        if (std::optional<LocalEntry> described =
                describe(::dirfd(entries.get()), folder, entry->d_name, inside)) {
            listed.push_back(std::move(*described));
        }
    }
    std::sort(listed.begin(), listed.end(),
              [](const LocalEntry& a, const LocalEntry& b) { return a.name < b.name; });
    return listed;
}

} // namespace twk
