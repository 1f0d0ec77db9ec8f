#pragma once

#include "common/status.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace twk {

struct LocalEntry {
    std::string name;
    bool isFolder = false;
    std::int64_t size = 0;
    std::int64_t modified = 0; // seconds since 1970-01-01 UTC
};

// The regular files and folders of a local folder, sorted by name. Anything else (devices,
// sockets, links to folders) is left out, as are "." and "..". A link to a regular file
// counts as that file when the file lies inside the folder within (a site may come from
// someone else: a planted link must not publish a file from elsewhere on the machine).
Result<std::vector<LocalEntry>> listLocalFolder(const std::filesystem::path& folder,
                                                const std::filesystem::path& within);

} // namespace twk
