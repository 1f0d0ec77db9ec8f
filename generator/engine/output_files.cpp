#include "generator/engine/output_files.h"

#include "common/atomic_file.h"
#include "common/random_name.h"
#include "generator/engine/file_error.h"
#include "generator/engine/tarnmill.h"
#include "generator/engine/value_syntax.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace twk::engine {
namespace {

constexpr std::size_t comparePiece = 16384;
constexpr std::size_t flushThreshold = 65536;

[[noreturn]] void failOn(const std::string& action, const std::string& path) {
    throw FileError(action + " '" + path + "': " + std::strerror(errno));
}

std::string fileNameOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Reads up to size bytes, fewer only at the end of the file.
std::size_t readPiece(int fd, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, buffer + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// Whether the final file holds exactly the bytes of the temporary file.
bool sameContent(const std::string& temporaryPath, const std::string& finalPath,
                 std::uint64_t length) {
    int finalFd = ::open(finalPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (finalFd < 0) {
        return false;
    }
    struct stat finalStat {};
    bool same = ::fstat(finalFd, &finalStat) == 0 && S_ISREG(finalStat.st_mode) &&
                static_cast<std::uint64_t>(finalStat.st_size) == length;
    int temporaryFd = same ? ::open(temporaryPath.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (same && temporaryFd < 0) {
        same = false;
    }
    std::array<char, comparePiece> temporaryPiece;
    std::array<char, comparePiece> finalPiece;
    while (same) {
        std::size_t got = readPiece(temporaryFd, temporaryPiece.data(), comparePiece);
        if (got == 0) {
            break;
        }
        same = readPiece(finalFd, finalPiece.data(), got) == got &&
               std::memcmp(temporaryPiece.data(), finalPiece.data(), got) == 0;
    }
    if (temporaryFd >= 0) {
        ::close(temporaryFd);
    }
    ::close(finalFd);
    return same;
}

// Puts the complete temporary file in the place of the final file. A rename is atomic; when
// the two lie on different file systems the bytes go through an exclusive temporary file
// beside the final one, which is renamed in turn.
void replaceFinalFile(Tarnmill& run, const GenFileContext& context) {
    if (::rename(context.temporaryPath.c_str(), context.finalPath.c_str()) == 0) {
        return;
    }
    if (errno != EXDEV) {
        failOn("cannot create", context.finalPath);
    }
    Result<std::string> bytes = readPlainFile(context.temporaryPath);
    if (!bytes) {
        run.trace(traceMessage::outputOpenError, {context.temporaryPath});
        return;
    }
    if (Status written = writeFileAtomically(context.finalPath, bytes.value()); !written) {
        throw FileError(written.error());
    }
}

bool hasHtmExtension(const std::string& name) {
    return name.size() > 4 &&
           asciiLowerCase(std::string_view(name).substr(name.size() - 4)) == ".htm";
}

} // namespace

// --- GeneratedFiles

std::string GeneratedFiles::key(int variant, std::string_view fileName) {
    return std::to_string(variant) + ":" + asciiLowerCase(fileName);
}

bool GeneratedFiles::add(int variant, std::string_view fileName) {
    return entries_.insert(key(variant, fileName)).second;
}

bool GeneratedFiles::contains(int variant, std::string_view fileName) const {
    return entries_.count(key(variant, fileName)) != 0;
}

// --- TemporaryFolder

const std::string& TemporaryFolder::path(const std::string& parent) {
    if (path_.empty()) {
        std::string pattern = parent + ".kvtwg-" + "XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            failOn("cannot create a temporary folder in", parent.empty() ? "." : parent);
        }
        path_ = pattern;
    }
    return path_;
}

int TemporaryFolder::createFile(const std::string& parent, const std::string& fileName,
                                std::string& filePath) {
    const std::string& folder = path(parent);
    int fd = -1;
    do {
        filePath = folder + "/" + fileName + "." + randomHexSuffix();
        fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0) {
        failOn("cannot create the temporary file for", fileName);
    }
    return fd;
}

void TemporaryFolder::remove() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        path_.clear();
    }
}

// --- GenFileContext

GenFileContext::~GenFileContext() {
    if (fd >= 0) {
        ::close(fd);
    }
    if (!temporaryPath.empty()) {
        ::unlink(temporaryPath.c_str());
    }
}

void GenFileContext::write(std::string_view text) {
    pending_.append(text);
    if (pending_.size() >= flushThreshold) {
        flush();
    }
}

void GenFileContext::flush() {
    std::string_view rest = pending_;
    while (!rest.empty()) {
        ssize_t put = ::write(fd, rest.data(), rest.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            failOn("cannot write the temporary file of", finalPath);
        }
        rest.remove_prefix(static_cast<std::size_t>(put));
    }
    pending_.clear();
}

void GenFileContext::closeFile() {
    flush();
    int closing = fd;
    fd = -1;
    if (::close(closing) != 0) {
        failOn("cannot write the temporary file of", finalPath);
    }
}

// --- The manager

int variantOfPath(std::string_view finalPath) {
    std::size_t slash = finalPath.rfind('/');
    if (slash == std::string_view::npos) {
        return 1;
    }
    std::string_view folder = finalPath.substr(0, slash);
    std::size_t before = folder.rfind('/');
    folder = before == std::string_view::npos ? folder : folder.substr(before + 1);
    return folder == "_twg" ? 0 : 1;
}

void genFileOpen(Tarnmill& run, const std::string& finalPath, GenFileContext& context) {
    std::string fileName = fileNameOf(finalPath);
    int variant = variantOfPath(finalPath);
    context.discarded = false;
    context.fd = run.state().temporaryFolder.createFile(
        run.state().siteFolder, std::to_string(variant) + fileName, context.temporaryPath);
    context.finalPath = finalPath;
    if (!run.state().generatedFiles.add(variant, fileName)) {
        run.trace(traceMessage::openedTwice, {finalPath});
        context.discarded = true;
    }
}

void tempFileClose(Tarnmill& run, GenFileContext& context) {
    if (context.fd < 0) {
        return;
    }
    std::uint64_t length = 0;
    struct stat temporaryStat {};
    context.closeFile();
    if (::stat(context.temporaryPath.c_str(), &temporaryStat) == 0) {
        length = static_cast<std::uint64_t>(temporaryStat.st_size);
    }
    bool modified = true;
    if (sameContent(context.temporaryPath, context.finalPath, length)) {
        run.trace(traceMessage::notModified, {context.finalPath});
        modified = false;
    }
    if (context.discarded) {
        run.trace(traceMessage::temporaryIgnored, {context.finalPath});
    } else if (modified) {
        run.trace(traceMessage::modified, {context.finalPath});
        replaceFinalFile(run, context);
    }
    ::unlink(context.temporaryPath.c_str()); // nothing is left after a rename
    context.temporaryPath.clear();
}

void sweepStaleFiles(Tarnmill& run, const std::string& htmlFolder) {
    struct VariantFolder {
        const char* name;
        int variant;
        std::string_view message;
    };
    static constexpr std::array<VariantFolder, 2> folders{{
        {"_twt", 1, traceMessage::removedScriptVariant},
        {"_twg", 0, traceMessage::removedGenericVariant},
    }};
    for (const VariantFolder& folder : folders) {
        std::error_code error;
        std::filesystem::directory_iterator entries(htmlFolder + folder.name, error);
        for (; !error && entries != std::filesystem::directory_iterator();
             entries.increment(error)) {
            std::string name = entries->path().filename().string();
            std::error_code ignored;
            if (entries->is_directory(ignored) || !hasHtmExtension(name) ||
                run.state().generatedFiles.contains(folder.variant, name)) {
                continue;
            }
            if (std::filesystem::remove(entries->path(), ignored)) {
                run.trace(folder.message, {name});
            }
        }
    }
    run.state().generatedFiles.clear();
}

} // namespace twk::engine
