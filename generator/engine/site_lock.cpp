/*
 * Takes an flock on the lock file when the object is made and gives it up by closing the
 * descriptor. A first attempt does not block, so that the caller can be told before the real wait
 * begins.
 */
#include "generator/engine/site_lock.h"

#include "generator/engine/file_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace twk::engine {
namespace {

bool lock(int fd, int how) {
    int result = 0;
    do {
        result = ::flock(fd, how);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

SiteLock::SiteLock(const std::string& siteFolder, const std::function<void()>& waiting) {
    std::string path = siteFolder + fileName;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd_ < 0) {
        throw FileError("cannot open the lock file '" + path + "': " + std::strerror(errno));
    }
    if (lock(fd_, LOCK_EX | LOCK_NB)) {
        return;
    }
    bool busy = errno == EWOULDBLOCK;
    if (busy && waiting) {
        waiting();
    }
    if (!busy || !lock(fd_, LOCK_EX)) {
        // The cause is copied before close can change errno. A constructor that throws gets no
        // destructor call, so the descriptor is closed here.
        std::string cause = std::strerror(errno);
        ::close(fd_);
        throw FileError("cannot lock '" + path + "': " + cause);
    }
}

SiteLock::~SiteLock() {
    ::close(fd_); // releases the lock
}

} // namespace twk::engine
