/*
 * Reads and writes files through a descriptor while XORing each byte with a rolling key. The key
 * depends on how many bytes have passed since open, so key_ has to move in step with the file
 * position, and the class offers no seek. Opening resets both. Failed system calls come back as a
 * Status with the path and the system's reason, and calls on a closed file fail before they reach
 * the system.
 */
#include "common/scrambled_file.h"

#include "common/descriptor_reading.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace twk {

void ScrambleKey::apply(char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>(static_cast<std::uint8_t>(data[i]) ^ key_);
        // The keys run 0xA7, 0xE4, 0x21: the third sum, 0x121, wraps to one byte.
        key_ = static_cast<std::uint8_t>(key_ + keyStep);
    }
}

std::string scrambleText(std::string_view text) {
    std::string out(text);
    ScrambleKey key;
    key.apply(out.data(), out.size());
    return out;
}

ScrambledFile::~ScrambledFile() {
    // The result is dropped here; a writer that must know whether closing worked calls close
    // itself.
    close();
}

// Takes the reason from errno, so nothing that may change errno can come between the failed call
// and this one.
Status ScrambledFile::failure(const char* action) const {
    return Status::failure(std::string(action) + " '" + path_ + "': " + std::strerror(errno));
}

Status ScrambledFile::open(const std::string& path, Mode mode) {
    // Lets one object open file after file without leaking the earlier descriptor.
    close();
    path_ = path;
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::read:
        flags |= O_RDONLY;
        break;
    case Mode::write:
        flags |= O_WRONLY | O_TRUNC;
        break;
    case Mode::create:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    }
    fd_ = ::open(path.c_str(), flags, 0644);
    if (fd_ < 0) {
        return failure("cannot open");
    }
    key_ = ScrambleKey();
    return Status::success();
}

Result<std::size_t> ScrambledFile::read(char* buffer, std::size_t size) {
    if (fd_ < 0) {
        return Status::failure("file not open");
    }
    ssize_t got = readUpTo(fd_, buffer, size);
    if (got < 0) {
        return failure("cannot read");
    }
    // Only the bytes received are descrambled; going over the whole buffer would push the key
    // ahead of the file position after a short read.
    key_.apply(buffer, static_cast<std::size_t>(got));
    return static_cast<std::size_t>(got);
}

Result<std::string> ScrambledFile::readAll() {
    std::string text;
    std::vector<char> chunk(65536);
    for (;;) {
        Result<std::size_t> got = read(chunk.data(), chunk.size());
        if (!got) {
            return Status::failure(got.error());
        }
        if (got.value() == 0) {
            return text;
        }
        text.append(chunk.data(), got.value());
    }
}

Status ScrambledFile::write(std::string_view data) {
    if (fd_ < 0) {
        return Status::failure("file not open");
    }
    std::string chunk;
    while (!data.empty()) {
        // A copy, because apply works in place and data belongs to the caller. 100000 bytes go out
        // as 48000, 48000 and 4000.
        chunk.assign(data.substr(0, maxWriteChunk));
        data.remove_prefix(chunk.size());
        // Done once, before the write loop: a partial or interrupted write continues from the
        // scrambled copy without moving the key again.
        key_.apply(chunk.data(), chunk.size());
        std::size_t done = 0;
        while (done < chunk.size()) {
            ssize_t put = ::write(fd_, chunk.data() + done, chunk.size() - done);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put < 0) {
                return failure("cannot write");
            }
            done += static_cast<std::size_t>(put);
        }
    }
    return Status::success();
}

Result<std::uint64_t> ScrambledFile::length() const {
    struct stat info;
    if (fd_ < 0) {
        return Status::failure("file not open");
    }
    if (::fstat(fd_, &info) != 0) {
        return failure("cannot stat");
    }
    return static_cast<std::uint64_t>(info.st_size);
}

Status ScrambledFile::close() {
    if (fd_ < 0) {
        return Status::success();
    }
    int rc = ::close(fd_);
    // Cleared before the result is checked, so a failed close is not repeated by the destructor on
    // a number the system may have reused.
    fd_ = -1;
    if (rc != 0) {
        return failure("cannot close");
    }
    return Status::success();
}

Result<std::string> readScrambledFile(const std::string& path) {
    ScrambledFile file;
    if (Status opened = file.open(path, ScrambledFile::Mode::read); !opened) {
        return opened;
    }
    return file.readAll();
}

} // namespace twk
