#include "generator/engine/site_files.h"

#include "common/descriptor_reading.h"
#include "generator/engine/value_syntax.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace twk::engine {
std::string singleFileName(std::string_view name) {
    std::string single(name);
    std::replace_if(
        single.begin(), single.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
    return single;
}

namespace {

// The path of the first entry of folder whose name differs from name only in letter case, else
// the exact name.
std::string searchIgnoringCase(const std::string& folder, const std::string& name) {
    std::string wanted = asciiLowerCase(name);
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string entry = entries->path().filename().string();
        if (asciiLowerCase(entry) == wanted) {
            return folder + entry;
        }
    }
    return folder + name;
}

} // namespace

std::string pathIgnoringCase(const std::string& folder, const std::string& name) {
    std::string exact = folder + name;
    if (struct stat status{}; ::stat(exact.c_str(), &status) == 0) {
        return exact;
    }
    return searchIgnoringCase(folder, name);
}

FoundText readIgnoringCase(const std::string& folder, const std::string& name, std::size_t limit) {
    std::string exact = folder + name;
    InputText text = readInputText(exact, limit);
    if (text.outcome != InputText::Outcome::missing) {
        return {std::move(exact), std::move(text)};
    }
    std::uint64_t before = timeNow();
    std::optional<FileStamp> searched;
    if (struct stat status{}; ::stat(folder.empty() ? "." : folder.c_str(), &status) == 0) {
        searched = folderStampOf(status);
    }
    // Its own spelling did not open: the folder is searched.
    std::string path = searchIgnoringCase(folder, name);
    FoundText found{path, path == exact ? std::move(text) : readInputText(path, limit)};
    if (searched && timesCanTell(*searched, before)) {
        found.input.searchedFolder = searched;
    }
    return found;
}

InputText readInputText(const std::string& path, std::size_t limit) {
    std::uint64_t before = timeNow();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        InputText failed;
        failed.outcome = errno == ENOENT || errno == ENOTDIR ? InputText::Outcome::missing
                                                             : InputText::Outcome::unreadable;
        return failed;
    }
    InputText input;
    input.outcome = InputText::Outcome::read;
    // A regular file is read with room for all of it, so a usual text takes a single read (a
    // file that grows meanwhile has a later stamp than the one taken).
    std::size_t size = 16383;
    if (struct stat status{}; ::fstat(fd, &status) == 0) {
        input.stamp = stampOf(status);
        input.stampTime = before;
        size = input.stamp ? static_cast<std::size_t>(status.st_size) : size;
    }
    if (!readRestInto(fd, input.text, size, limit)) {
        input.outcome = InputText::Outcome::unreadable;
        input.stamp.reset();
    }
    ::close(fd);
    return input;
}

} // namespace twk::engine
