#include "common/file_stamp.h"

#include <cstring>
#include <time.h>

namespace twk {
namespace {

// Time stamps finer than this tell two changes apart only when they are further apart than
// the file system's clock step and the lag of the coarse clock it reads (a few milliseconds).
constexpr std::uint64_t fineGranularity = 50'000'000; // nanoseconds
constexpr std::uint64_t second = 1'000'000'000;

std::uint64_t nanoseconds(const timespec& time) {
    return static_cast<std::uint64_t>(time.tv_sec) * second +
           static_cast<std::uint64_t>(time.tv_nsec);
}

FileStamp stampOfAny(const struct stat& status) {
    return FileStamp{static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino),
                     static_cast<std::uint64_t>(status.st_size), nanoseconds(status.st_mtim),
                     nanoseconds(status.st_ctim)};
}

} // namespace

std::uint64_t timeNow() {
    timespec time{};
    ::clock_gettime(CLOCK_REALTIME, &time);
    return nanoseconds(time);
}

std::optional<FileStamp> stampOf(const struct stat& status) {
    return S_ISREG(status.st_mode) ? std::optional(stampOfAny(status)) : std::nullopt;
}

std::optional<FileStamp> folderStampOf(const struct stat& status) {
    return S_ISDIR(status.st_mode) ? std::optional(stampOfAny(status)) : std::nullopt;
}

bool timesCanTell(const FileStamp& file, std::uint64_t time) {
    bool wholeSeconds = file.modified % second == 0 && file.changed % second == 0;
    return !wholeSeconds && file.changed + fineGranularity < time;
}

// FNV-1a over 8 bytes at a time.
std::uint64_t contentHash(std::string_view bytes) {
    constexpr std::uint64_t prime = 1099511628211ull;
    std::uint64_t hash = 14695981039346656037ull;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = (hash ^ word) * prime;
        hash ^= hash >> 29;
    }
    for (; at < bytes.size(); ++at) {
        hash = (hash ^ static_cast<unsigned char>(bytes[at])) * prime;
    }
    return (hash ^ bytes.size()) * prime;
}

} // namespace twk
