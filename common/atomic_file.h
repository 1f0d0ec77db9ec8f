#pragma once

#include "common/status.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace twk {

// Writes data to path so that path either keeps its old content or holds all of data: the
// bytes go to a file beside path that nobody else can open (unnamed where the file system
// allows, else exclusively created under a temporary name), which then takes the place of
// path; an existing path is replaced by rename. The temporary file never outlives the call.
Status writeFileAtomically(const std::string& path, std::string_view data);
// The same for data given as parts, one after the other.
Status writeFileAtomically(const std::string& path, std::span<const std::string_view> parts);

// Creates path holding data, for a name that is free: a file that cannot be written whole is
// removed again, so a complete file is there or none (a process killed while it writes may
// leave a short one, which its next run must check). Where the name is taken by now (a file
// or a link), path is replaced as writeFileAtomically does. created, when given, receives the
// status of the file made in place as it was closed (nothing when path was replaced).
Status writeNewFile(const std::string& path, std::string_view data,
                    std::optional<struct stat>* created = nullptr);

// As writeFileAtomically, except that a regular file at path (not a link, and with no other
// name) that already holds exactly data is left as it is, with its times: readers that go
// by the times see no change.
Status writeFileUnlessSame(const std::string& path, std::string_view data);

// Reads a whole plain file.
Result<std::string> readPlainFile(const std::string& path);

} // namespace twk
