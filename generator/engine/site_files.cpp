#include "generator/engine/site_files.h"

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

std::string pathIgnoringCase(const std::string& folder, const std::string& name) {
    std::string exact = folder + name;
    std::error_code error;
    if (std::filesystem::exists(exact, error)) {
        return exact;
    }
    std::string wanted = asciiLowerCase(name);
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string entry = entries->path().filename().string();
        if (asciiLowerCase(entry) == wanted) {
            return folder + entry;
        }
    }
    return exact;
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
    if (struct stat status{}; ::fstat(fd, &status) == 0) {
        input.stamp = stampOf(status);
        input.stampTime = before;
    }
    char piece[16384];
    while (input.text.size() < limit) {
        std::size_t wanted = std::min(sizeof piece, limit - input.text.size());
        ssize_t got = ::read(fd, piece, wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            input.outcome = InputText::Outcome::unreadable;
            input.text.clear();
            input.stamp.reset();
            break;
        }
        if (got == 0) {
            break;
        }
        input.text.append(piece, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return input;
}

} // namespace twk::engine
