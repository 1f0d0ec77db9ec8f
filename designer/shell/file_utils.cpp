#include "designer/shell/file_utils.h"
#include "common/text_forms.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace twk {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t copyBlockSize = 4096;

Status report(Prompter& prompter, std::string text) {
    prompter.message(
        {text, std::string(fileMessageCaption), MessageIcon::error, MessageButtons::ok});
    return Status::failure(std::move(text));
}

Status cannotRead(Prompter& prompter, const std::string& path) {
    return report(prompter, "File '" + path + "' can not be read.");
}

Status cannotWrite(Prompter& prompter, const std::string& path) {
    return report(prompter, "File '" + path + "' can not be written to.");
}

Status cannotDelete(Prompter& prompter, const std::string& path) {
    return report(prompter, "File '" + path +
                                "' can not be deleted.\n\nFile may be read-only or already "
                                "opened by another application.");
}

bool sameFile(const std::string& a, const std::string& b) {
    if (asciiLowerCase(a) == asciiLowerCase(b)) {
        return true;
    }
    std::error_code ignored;
    return fs::equivalent(a, b, ignored);
}

struct FolderEntry {
    std::string name;
    bool isFolder; // a real folder, not a link to one
};

// The entries of a folder sorted by name, or none when it cannot be listed.
std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            return std::nullopt;
        }
        std::error_code statusError;
        bool isFolder = it->symlink_status(statusError).type() == fs::file_type::directory;
        entries.push_back({it->path().filename().string(), isFolder});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

enum class CopyFailure { none, reading, writing };

CopyFailure copyContent(int in, int out) {
    char block[copyBlockSize];
    for (;;) {
        ssize_t got = ::read(in, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return CopyFailure::reading;
        }
        if (got == 0) {
            return CopyFailure::none;
        }
        if (!writeAll(out, block, static_cast<std::size_t>(got))) {
            return CopyFailure::writing;
        }
    }
}

// Deletes one folder entry: a folder with everything below it, anything else directly.
Status deleteEntry(Prompter& prompter, const std::string& path, bool isFolder) {
    return isFolder ? removeFolder(prompter, path) : removeFile(prompter, path);
}

} // namespace

Status copyFile(Prompter& prompter, const std::string& source, const std::string& target,
                bool keepTimes) {
    if (sameFile(source, target)) {
        return Status::success();
    }
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (in < 0 || ::fstat(in, &info) != 0 || S_ISDIR(info.st_mode)) {
        if (in >= 0) {
            ::close(in);
        }
        return cannotRead(prompter, source);
    }
    ::unlink(target.c_str());
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return cannotWrite(prompter, target);
    }
    CopyFailure failure = copyContent(in, out);
    ::close(in);
    if (failure == CopyFailure::none && keepTimes) {
        const timespec times[2] = {info.st_atim, info.st_mtim};
        ::futimens(out, times);
        ::fchmod(out, info.st_mode & 07777);
    }
    if (::close(out) != 0 && failure == CopyFailure::none) {
        failure = CopyFailure::writing;
    }
    if (failure == CopyFailure::none) {
        return Status::success();
    }
    // A half-written copy is worse than none.
    ::unlink(target.c_str());
    return failure == CopyFailure::reading ? cannotRead(prompter, source)
                                           : cannotWrite(prompter, target);
}

Status removeTree(Prompter& prompter, const std::string& folder) {
    std::optional<std::vector<FolderEntry>> entries = listFolder(folder);
    if (!entries) {
        std::error_code ignored;
        if (!fs::exists(fs::symlink_status(folder, ignored))) {
            return Status::success();
        }
        return cannotDelete(prompter, folder);
    }
    for (const FolderEntry& entry : *entries) {
        if (Status deleted = deleteEntry(prompter, inFolder(folder, entry.name), entry.isFolder);
            !deleted) {
            return deleted;
        }
    }
    return Status::success();
}

Status removeFile(Prompter& prompter, const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return cannotDelete(prompter, path);
    }
    return Status::success();
}

Status removeFolder(Prompter& prompter, const std::string& folder) {
    if (Status emptied = removeTree(prompter, folder); !emptied) {
        return emptied;
    }
    if (::rmdir(folder.c_str()) != 0 && errno != ENOENT) {
        return cannotDelete(prompter, folder);
    }
    return Status::success();
}

Status mirrorFolder(Prompter& prompter, const std::string& source, const std::string& target,
                    bool keepTimes) {
    if (::mkdir(target.c_str(), 0777) != 0 && errno != EEXIST) {
        return cannotWrite(prompter, target);
    }
    std::optional<std::vector<FolderEntry>> sourceEntries = listFolder(source);
    if (!sourceEntries) {
        return cannotRead(prompter, source);
    }
    std::optional<std::vector<FolderEntry>> targetEntries = listFolder(target);
    if (!targetEntries) {
        return cannotWrite(prompter, target);
    }
    std::map<std::string, bool> leftOver; // target entries source does not have: name, folder
    for (const FolderEntry& entry : *targetEntries) {
        leftOver.emplace(entry.name, entry.isFolder);
    }

    bool failed = false;
    for (const FolderEntry& entry : *sourceEntries) {
        std::string from = inFolder(source, entry.name);
        std::string to = inFolder(target, entry.name);
        if (auto existing = leftOver.find(entry.name); existing != leftOver.end()) {
            bool otherKind = existing->second != entry.isFolder;
            leftOver.erase(existing);
            if (otherKind && !deleteEntry(prompter, to, !entry.isFolder)) {
                failed = true;
                continue;
            }
        }
        Status done = entry.isFolder ? mirrorFolder(prompter, from, to, keepTimes)
                                     : copyFile(prompter, from, to, keepTimes);
        failed = failed || !done;
    }
    for (const auto& [name, isFolder] : leftOver) {
        failed = !deleteEntry(prompter, inFolder(target, name), isFolder) || failed;
    }
    return failed ? Status::failure("the folder '" + target + "' is not an exact copy of '" +
                                    source + "'")
                  : Status::success();
}

FileNameParts fileNameParts(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    std::string name =
        asciiLowerCase(slash == std::string_view::npos ? path : path.substr(slash + 1));
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) {
        return {name, name, ""};
    }
    return {name, name.substr(0, dot), name.substr(dot)};
}

std::string inFolder(std::string_view folder, std::string_view relative) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += relative;
    return path;
}

} // namespace twk
