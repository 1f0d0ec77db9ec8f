#pragma once

// Reading from a file descriptor until the buffer is full or the file ends, through any
// interrupting signal.

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace twk {

// Reads into buffer until size bytes are there or the file ends; a signal that interrupts a
// read does not end it. Returns the count read (less than size only at the end of the file),
// or -1 with errno set when a read fails.
ssize_t readUpTo(int fd, char* buffer, std::size_t size);

// Appends what is left of the file to text, at most limit bytes in all, reading in place into
// room for sizeHint bytes and one more (so a file of that size takes one read), then in larger
// steps while it grows. False, with text as it was, when a read fails.
bool readRestInto(int fd, std::string& text, std::size_t sizeHint,
                  std::size_t limit = std::string::npos);

} // namespace twk
