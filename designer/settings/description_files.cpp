#include "designer/settings/description_files.h"

#include "common/atomic_file.h"
#include "designer/shell/file_utils.h"

#include <algorithm>
#include <fcntl.h>

namespace twk {
namespace {

using Kind = NotedFile::Kind;

struct Found {
    bool isFolder = false;
    std::optional<FileStamp> stamp; // of a regular file
};

// The status of the file at path as its kind reads it; none when there is no such file.
std::optional<Found> look(Kind kind, const std::string& path, StatFunction stat) {
    struct stat status {};
    if (stat(AT_FDCWD, path.c_str(), &status, kind == Kind::output ? AT_SYMLINK_NOFOLLOW : 0) !=
        0) {
        return std::nullopt;
    }
    return Found{S_ISDIR(status.st_mode), stampOf(status)};
}

std::optional<std::uint64_t> hashOf(const std::string& path) {
    Result<std::string> content = readPlainFile(path);
    return content ? std::optional(contentHash(content.value())) : std::nullopt;
}

// The file at path as its kind wants it, taken at time (just before its status is read);
// none when it is missing, of another kind or unreadable.
std::optional<NotedFile> identify(Kind kind, const std::string& path, std::string relative,
                                  StatFunction stat, std::uint64_t time) {
    std::optional<Found> found = look(kind, path, stat);
    NotedFile file;
    file.kind = kind;
    file.path = std::move(relative);
    if (!found || (kind == Kind::folder) != found->isFolder) {
        return std::nullopt;
    }
    if (kind == Kind::folder) {
        return file;
    }
    if (!found->stamp) {
        return std::nullopt;
    }
    file.stamp = *found->stamp;
    if (!timesCanTell(file.stamp, time)) {
        std::optional<std::uint64_t> hash = hashOf(path);
        if (!hash) {
            return std::nullopt;
        }
        file.hashed = true;
        file.hash = *hash;
    }
    return file;
}

} // namespace

int systemStat(int folder, const char* path, struct stat* status, int flags) {
    return ::fstatat(folder, path, status, flags);
}

DescriptionFiles::DescriptionFiles(std::string siteFolder, StatFunction stat)
    : siteFolder_(std::move(siteFolder)), prefix_(inFolder(siteFolder_, "")), stat_(stat) {}

void DescriptionFiles::input(const std::string& path) {
    note(Kind::input, path);
}

void DescriptionFiles::output(const std::string& path) {
    note(Kind::output, path);
}

void DescriptionFiles::folder(const std::string& path) {
    note(Kind::folder, path);
}

void DescriptionFiles::note(Kind kind, const std::string& path) {
    if (!path.starts_with(prefix_)) {
        complete_ = false;
        return;
    }
    std::string relative = path.substr(prefix_.size());
    if (std::any_of(files_.begin(), files_.end(), [&](const NotedFile& file) {
            return file.kind == kind && file.path == relative;
        })) {
        return;
    }
    if (kind != Kind::input) {
        NotedFile file;
        file.kind = kind;
        file.path = std::move(relative);
        files_.push_back(std::move(file));
        return;
    }
    // An input is known as it was before the writer read it: a change while it reads moves
    // its times past the ones noted.
    std::optional<NotedFile> file = identify(kind, path, relative, stat_, timeNow());
    complete_ = complete_ && file;
    if (file) {
        files_.push_back(std::move(*file));
    }
}

std::optional<std::vector<NotedFile>> DescriptionFiles::files() const {
    if (!complete_) {
        return std::nullopt;
    }
    std::uint64_t now = timeNow();
    std::vector<NotedFile> files;
    for (const NotedFile& noted : files_) {
        std::optional<NotedFile> file =
            noted.kind == Kind::input
                ? std::optional(noted)
                : identify(noted.kind, inFolder(siteFolder_, noted.path), noted.path, stat_, now);
        if (!file) {
            return std::nullopt;
        }
        files.push_back(std::move(*file));
    }
    return files;
}

bool stillHolds(const std::string& siteFolder, const NotedFile& file, StatFunction stat) {
    std::string path = inFolder(siteFolder, file.path);
    std::optional<Found> found = look(file.kind, path, stat);
    if (!found || (file.kind == Kind::folder) != found->isFolder) {
        return false;
    }
    if (file.kind == Kind::folder) {
        return true;
    }
    return found->stamp == file.stamp && (!file.hashed || hashOf(path) == file.hash);
}

} // namespace twk
