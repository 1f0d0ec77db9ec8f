#pragma once

// Reading from a file descriptor until the buffer is full or the file ends, through any
// interrupting signal.

#include <cstddef>
#include <sys/types.h>

namespace twk {

// Reads into buffer until size bytes are there or the file ends; a signal that interrupts a
// read does not end it. Returns the count read (less than size only at the end of the file),
// or -1 with errno set when a read fails.
ssize_t readUpTo(int fd, char* buffer, std::size_t size);

} // namespace twk
