#pragma once

// The files the site description writer reads and writes, each with what identifies it on
// disk: its stamp, and its content hash where the stamp cannot tell a later change (see
// common/file_stamp.h). A record of them shows, later, whether a new write would find every
// file as this one left it.

#include "common/file_stamp.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace twk {

// How the status of a file is read, in the form of fstatat (tests give file systems of other
// time stamp resolutions).
using StatFunction = int (*)(int folder, const char* path, struct stat* status, int flags);
int systemStat(int folder, const char* path, struct stat* status, int flags);

struct NotedFile {
    enum class Kind : char {
        input = 'i',  // a regular file that was read, links followed
        output = 'o', // a regular file that was written or kept, links not followed
        folder = 'd', // a folder that must be there, links followed
    };
    Kind kind = Kind::input;
    std::string path; // relative to the site folder
    FileStamp stamp;  // of a file
    bool hashed = false;
    std::uint64_t hash = 0;

    bool operator==(const NotedFile&) const = default;
};

class DescriptionFiles {
  public:
    explicit DescriptionFiles(std::string siteFolder, StatFunction stat = systemStat);

    // A file about to be read: its identity is taken now, before its content.
    void input(const std::string& path);
    // A file written, or found holding its bytes already: its identity is taken by files().
    void output(const std::string& path);
    // A folder made, or found there.
    void folder(const std::string& path);
    // Something the writer needed could not be read or written, and it went on without it.
    void missed() { complete_ = false; }

    // Every file noted once, in the order first noted, with the outputs as they are now; none
    // when one is not of its kind, could not be read or lies outside the site folder, or
    // something was missed.
    std::optional<std::vector<NotedFile>> files() const;

  private:
    void note(NotedFile::Kind kind, const std::string& path);

    std::string siteFolder_;
    std::string prefix_; // of every path inside the site folder
    StatFunction stat_;
    bool complete_ = true;
    std::vector<NotedFile> files_;
};

// Whether the file of siteFolder is still as noted: of the same kind, with the same stamp
// and, where the content was hashed, the same content.
bool stillHolds(const std::string& siteFolder, const NotedFile& file,
                StatFunction stat = systemStat);

} // namespace twk
