/*
 * Writes the bytes to a temporary file and renames it over the target. Create, write, close and
 * rename run in that order; the first failure supplies the returned reason, and the temporary file
 * is then unlinked.
 */
#include "twimg/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace twk::twimg {
namespace {

constexpr int createAttempts = 100;

// Reads errno, so call it straight after the failing call, before another can change it.
std::string systemError(const char* action, const std::string& path) {
    return std::string(action) + " '" + path + "': " + std::strerror(errno);
}

// Creates a new file with an unpredictable name beside path. The mode lets the process's
// umask decide the permissions, as for any ordinary new file.
int createTemporary(const std::string& path, std::string& temporary) {
    std::filesystem::path target(path);
    std::random_device random;
    for (int attempt = 0; attempt < createAttempts; ++attempt) {
        temporary = (target.parent_path() /
                     ("." + target.filename().string() + "." + std::to_string(random())))
                        .string();
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name earns another try; other errors go straight back with errno set.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return false;
        }
        // A write may take fewer bytes than asked: if 4 of 10 go out, the next turn sends the
        // remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

} // namespace

std::string replaceFile(const std::string& path, std::string_view bytes) {
    std::string temporary;
    int fd = createTemporary(path, temporary);
    if (fd < 0) {
        return systemError("cannot create", path);
    }
    std::string error;
    if (!writeAll(fd, bytes)) {
        error = systemError("cannot write", path);
    }
    // Closes even after a failed write, so the descriptor is not leaked, but keeps the earlier
    // reason.
    if (::close(fd) != 0 && error.empty()) {
        error = systemError("cannot write", path);
    }
    if (error.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = systemError("cannot replace", path);
    }
    if (!error.empty()) {
        ::unlink(temporary.c_str());
    }
    return error;
}

} // namespace twk::twimg
