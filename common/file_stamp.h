#pragma once

// What tells one file on disk from another and from its own earlier states, and when those
// times can be trusted to show a later change. Records that skip work when their files did
// not change keep these stamps.

#include <cstdint>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace twk {

// Any write, rename or permission change moves the change time, which nobody can set back.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::uint64_t modified = 0; // nanoseconds
    std::uint64_t changed = 0;  // nanoseconds

    bool operator==(const FileStamp&) const = default;
};

// A file as the writer that created it left it: its stamp as it was closed and the content
// hash of the bytes written; no stamp when the file could not be created so.
struct CreatedFile {
    std::optional<FileStamp> stamp;
    std::uint64_t hash = 0;
};

// The current time in nanoseconds, on the clock the file times come from.
std::uint64_t timeNow();

// The stamp of the regular file that status describes; none for anything else.
std::optional<FileStamp> stampOf(const struct stat& status);
// The stamp of the folder that status describes; none for anything else. Its times move
// whenever an entry is added to it, removed from it or renamed in it.
std::optional<FileStamp> folderStampOf(const struct stat& status);

// Whether a change of the file after time would move its times: not when the file system
// keeps whole seconds only (no nanoseconds in either time), nor when the file changed within
// the clock step before time, so that a later change may get the same times. Where they
// cannot tell, only the content can.
bool timesCanTell(const FileStamp& file, std::uint64_t time);

// A hash of a file's content, for files whose times cannot tell a change: a change is never
// on purpose a collision.
std::uint64_t contentHash(std::string_view bytes);

} // namespace twk
