/*
 * Opens a file, checks that it is a regular one and maps it whole, handing the mapping to an
 * object that alone owns it. Moving passes the ownership on and leaves the source empty, so each
 * mapping is unmapped once. Errors come back as text with the path and the system's reason.
 */
#include "common/mapped_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace twk {

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        // The old mapping must go before its address is overwritten; the self-check above keeps an
        // object from unmapping what it is about to keep.
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    release();
}

void MappedFile::release() {
    if (data_) {
        ::munmap(const_cast<char*>(data_), size_);
    }
    data_ = nullptr;
    size_ = 0;
}

Result<MappedFile> MappedFile::open(const std::string& path) {
    auto failure = [&](const char* action) {
        return Status::failure(std::string(action) + " '" + path + "': " + std::strerror(errno));
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return failure("cannot open");
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        errno = errno == 0 ? EINVAL : errno;
        // The message is built before close, which may change errno.
        Status failed = failure("cannot read");
        ::close(fd);
        return failed;
    }
    MappedFile file;
    // mmap refuses a length of zero, so an empty file stays an unmapped object with empty bytes.
    if (status.st_size > 0) {
        void* data = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ,
                            MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (data == MAP_FAILED) {
            Status failed = failure("cannot read");
            ::close(fd);
            return failed;
        }
        file.data_ = static_cast<const char*>(data);
        file.size_ = static_cast<std::size_t>(status.st_size);
    }
    ::close(fd);
    return file;
}

} // namespace twk
