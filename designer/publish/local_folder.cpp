#include "designer/publish/local_folder.h"

#include <algorithm>
#include <sys/stat.h>

namespace twk {

Result<std::vector<LocalEntry>> listLocalFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return Status::failure(error.message());
    }
    std::vector<LocalEntry> listed;
    for (const std::filesystem::directory_entry& entry : entries) {
        struct stat linkInfo {};
        struct stat info {};
        if (::lstat(entry.path().c_str(), &linkInfo) != 0 ||
            ::stat(entry.path().c_str(), &info) != 0) {
            continue;
        }
        bool folderEntry = S_ISDIR(linkInfo.st_mode);
        if (!folderEntry && !S_ISREG(info.st_mode)) {
            continue;
        }
        listed.push_back({entry.path().filename().string(), folderEntry,
                          static_cast<std::int64_t>(info.st_size),
                          static_cast<std::int64_t>(info.st_mtime)});
    }
    std::sort(listed.begin(), listed.end(),
              [](const LocalEntry& a, const LocalEntry& b) { return a.name < b.name; });
    return listed;
}

} // namespace twk
