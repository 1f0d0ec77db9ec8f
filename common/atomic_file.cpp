#include "common/atomic_file.h"

#include "common/descriptor_reading.h"
#include "common/temporary_names.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace twk {
namespace {

Status systemFailure(const char* action, const std::string& path) {
    return Status::failure(std::string(action) + " '" + path + "': " + std::strerror(errno));
}

Status writeAll(int fd, std::span<const std::string_view> parts, const std::string& path) {
    for (std::string_view data : parts) {
        while (!data.empty()) {
            ssize_t put = ::write(fd, data.data(), data.size());
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put < 0) {
                return systemFailure("cannot write", path);
            }
            data.remove_prefix(static_cast<std::size_t>(put));
        }
    }
    return Status::success();
}

// The folder part of path with its final "/", or "" for a bare name.
std::string_view folderPart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// A name beside the target that nobody can guess.
std::string temporaryName(const std::string& target) {
    std::string_view folder = folderPart(target);
    return std::string(folder) + temporaryFileName(std::string_view(target).substr(folder.size()));
}

// The bytes go to an exclusively created temporary file beside path, which then replaces path.
Status writeThroughTemporaryName(const std::string& path, std::span<const std::string_view> parts) {
    // Created exclusively with the usual permissions, so the process umask applies untouched.
    std::string temporary;
    int fd = -1;
    do {
        temporary = temporaryName(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0) {
        return systemFailure("cannot write", path);
    }
    Status written = writeAll(fd, parts, path);
    if (::close(fd) != 0 && written) {
        written = systemFailure("cannot write", path);
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = systemFailure("cannot write", path);
    }
    if (!written) {
        ::unlink(temporary.c_str());
    }
    return written;
}

// Gives the unnamed file fd a name through its /proc entry; errno tells why not.
bool linkUnnamed(int fd, const std::string& name) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

enum class Naming { done, failed, unsupported };

// Names the complete unnamed file fd path: directly when nothing bears that name yet, else
// under a temporary name that then replaces path by rename (a link there is replaced too).
Naming nameUnnamed(int fd, const std::string& path) {
    if (linkUnnamed(fd, path)) {
        return Naming::done;
    }
    if (errno != EEXIST) {
        return errno == ENOENT ? Naming::unsupported : Naming::failed;
    }
    std::string temporary;
    bool linked = false;
    do {
        temporary = temporaryName(path);
        linked = linkUnnamed(fd, temporary);
    } while (!linked && errno == EEXIST);
    if (!linked) {
        return Naming::failed;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int failure = errno;
        ::unlink(temporary.c_str());
        errno = failure;
        return Naming::failed;
    }
    return Naming::done;
}

// Whether path is a regular file of its own (not a link, one name) holding exactly data.
bool holdsExactly(const std::string& path, std::string_view data) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    bool same = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 &&
                static_cast<std::uint64_t>(status.st_size) == data.size();
    char chunk[65536];
    while (same && !data.empty()) {
        ssize_t got = readUpTo(fd, chunk, std::min(sizeof chunk, data.size()));
        same = got > 0 && data.substr(0, static_cast<std::size_t>(got)) ==
                              std::string_view(chunk, static_cast<std::size_t>(got));
        data.remove_prefix(same ? static_cast<std::size_t>(got) : 0);
    }
    // Nothing beyond the expected end either (the file may have grown since fstat).
    same = same && readUpTo(fd, chunk, 1) == 0;
    ::close(fd);
    return same;
}

} // namespace

Status writeFileUnlessSame(const std::string& path, std::string_view data) {
    return holdsExactly(path, data) ? Status::success() : writeFileAtomically(path, data);
}

Status writeFileAtomically(const std::string& path, std::string_view data) {
    return writeFileAtomically(path, std::span<const std::string_view>(&data, 1));
}

Status writeFileAtomically(const std::string& path, std::span<const std::string_view> parts) {
    // An unnamed file in the target's folder needs one directory entry instead of two and
    // vanishes by itself when the process dies; file systems without them (or without /proc)
    // take the named temporary file.
    std::string folder(folderPart(path));
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return writeThroughTemporaryName(path, parts);
    }
    Status written = writeAll(fd, parts, path);
    Naming named = written ? nameUnnamed(fd, path) : Naming::failed;
    if (written && named == Naming::failed) {
        written = systemFailure("cannot write", path);
    }
    if (::close(fd) != 0 && written) {
        written = systemFailure("cannot write", path);
    }
    return named == Naming::unsupported ? writeThroughTemporaryName(path, parts) : written;
}

Status writeNewFile(const std::string& path, std::string_view data,
                    std::optional<struct stat>* created) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno == EEXIST ? writeFileAtomically(path, data)
                               : systemFailure("cannot write", path);
    }
    Status written = writeAll(fd, std::span<const std::string_view>(&data, 1), path);
    // Closing moves none of the times: the status now is the file's as it stays.
    if (struct stat status{}; created && written && ::fstat(fd, &status) == 0) {
        *created = status;
    }
    if (::close(fd) != 0 && written) {
        written = systemFailure("cannot write", path);
    }
    if (!written) {
        ::unlink(path.c_str());
        if (created) {
            created->reset();
        }
    }
    return written;
}

Result<std::string> readPlainFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return systemFailure("cannot open", path);
    }
    struct stat status {};
    std::size_t size = ::fstat(fd, &status) == 0 && status.st_size > 0
                           ? static_cast<std::size_t>(status.st_size)
                           : 65535;
    std::string text;
    if (!readRestInto(fd, text, size)) {
        Status failed = systemFailure("cannot read", path);
        ::close(fd);
        return failed;
    }
    ::close(fd);
    return text;
}

} // namespace twk
