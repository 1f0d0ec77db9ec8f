#include "atomic_file.h"
#include "temporary_names.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace twk {
namespace {

Status systemFailure(const char* action, const std::string& path) {
    return Status::failure(std::string(action) + " '" + path + "': " + std::strerror(errno));
}

Status writeAll(int fd, std::string_view data, const std::string& path) {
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
    return Status::success();
}

// A name beside the target that nobody can guess.
std::string temporaryName(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    return (folder / temporaryFileName(target.filename().string())).string();
}

} // namespace

Status writeFileAtomically(const std::string& path, std::string_view data) {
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
    Status written = writeAll(fd, data, path);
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

Result<std::string> readPlainFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return systemFailure("cannot open", path);
    }
    std::string text;
    char chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Status failed = systemFailure("cannot read", path);
            ::close(fd);
            return failed;
        }
        if (got == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

} // namespace twk
