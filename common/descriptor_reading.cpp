/*
 * Fills buffers from a descriptor with repeated reads, since one read may return less than asked
 * for. The string version builds on the buffer version and takes a short count as the end of the
 * file.
 */
#include "common/descriptor_reading.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace twk {

ssize_t readUpTo(int fd, char* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        ssize_t got = ::read(fd, buffer + filled, size - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(filled);
}

bool readRestInto(int fd, std::string& text, std::size_t sizeHint, std::size_t limit) {
    std::size_t start = text.size();
    // The extra byte lets one pass see the end: with a hint of 1000, getting 1000 of 1001 bytes
    // ends the loop.
    std::size_t room = std::max<std::size_t>(sizeHint, 511) + 1;
    for (;;) {
        std::size_t done = text.size();
        // wanted never exceeds what is left of limit, so this subtraction can't wrap.
        std::size_t wanted = std::min(room, limit - (done - start));
        if (wanted == 0) {
            return true;
        }
        text.resize(done + wanted);
        ssize_t got = readUpTo(fd, text.data() + done, wanted);
        if (got < 0) {
            text.resize(start);
            return false;
        }
        text.resize(done + static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < wanted) {
            return true;
        }
        room = std::max<std::size_t>(room, 65536);
    }
}

} // namespace twk
