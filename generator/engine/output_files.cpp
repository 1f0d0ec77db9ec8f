#include "generator/engine/output_files.h"

#include "common/atomic_file.h"
#include "common/ordered_work.h"
#include "common/temporary_names.h"
#include "generator/engine/file_error.h"
#include "generator/engine/tarnmill.h"
#include "generator/engine/value_syntax.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace twk::engine {
namespace {

constexpr std::size_t comparePiece = 16384;
// Room for a whole page of usual size from the start, so the bytes grow without copies.
constexpr std::size_t pageRoom = 16384;
// The pages of a variant of a large site.
constexpr std::size_t expectedNames = 4096;

std::string_view fileNameOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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

// Whether path is a regular file (not a link) that holds exactly bytes.
bool holdsExactly(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    bool same = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                static_cast<std::uint64_t>(status.st_size) == bytes.size();
    std::array<char, comparePiece> piece;
    for (std::size_t at = 0; same && at < bytes.size();) {
        std::size_t wanted = std::min(comparePiece, bytes.size() - at);
        same = readPiece(fd, piece.data(), wanted) == wanted &&
               std::memcmp(piece.data(), bytes.data() + at, wanted) == 0;
        at += wanted;
    }
    ::close(fd);
    return same;
}

// A complete new file in the place of path, by rename.
void replaceFile(const std::string& path, std::string_view bytes) {
    if (Status written = writeFileAtomically(path, bytes); !written) {
        throw FileError(written.error());
    }
}

// Removes the real folders among the entries of a folder whose names match.
void removeMatchingFolders(const std::string& folder, bool (*matches)(std::string_view)) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (!matches(entries->path().filename().native())) {
            continue;
        }
        std::error_code ignored;
        if (entries->symlink_status(ignored).type() == std::filesystem::file_type::directory) {
            std::filesystem::remove_all(entries->path(), ignored);
        }
    }
}

bool hasHtmExtension(std::string_view name) {
    return name.size() > 4 && CaseFoldedEqual()(name.substr(name.size() - 4), ".htm");
}

// Whether the entry of the open folder is a folder: by its type, or where the type does not
// tell, by its status (following links, or not).
bool entryIsFolder(DIR* folder, const dirent& entry, bool followLinks) {
    if (entry.d_type != DT_UNKNOWN && (entry.d_type != DT_LNK || !followLinks)) {
        return entry.d_type == DT_DIR;
    }
    struct stat status {};
    return ::fstatat(::dirfd(folder), entry.d_name, &status,
                     followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode);
}

// The names sweptPages gives for folder, read with readdir (the variant folders hold thousands
// of pages); none when the folder cannot be opened. With removeTemporaries, the temporary
// files that killed writers left there are removed on the way.
std::optional<std::vector<std::string>> listVariantFolder(const std::string& folder,
                                                          bool removeTemporaries) {
    DIR* entries = ::opendir(folder.c_str());
    if (!entries) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(entries)) {
        std::string_view name = entry->d_name;
        if (removeTemporaries && !temporaryFileTarget(name).empty()) {
            if (!entryIsFolder(entries, *entry, false)) {
                ::unlinkat(::dirfd(entries), entry->d_name, 0);
            }
        } else if (hasHtmExtension(name) && !entryIsFolder(entries, *entry, true)) {
            names.emplace_back(name);
        }
    }
    ::closedir(entries);
    return names;
}

} // namespace

// --- Names without regard to letter case

std::size_t CaseFoldedHash::operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037ull; // FNV-1a
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>(asciiLower(c))) * 1099511628211ull;
    }
    return hash;
}

bool CaseFoldedEqual::operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

// --- GeneratedFiles

bool GeneratedFiles::add(int variant, std::string_view fileName) {
    Names& names = entries_[variant];
    if (names.empty()) {
        names.reserve(expectedNames); // so that the register seldom grows
    }
    if (names.find(fileName) != names.end()) {
        return false;
    }
    names.emplace(fileName);
    return true;
}

bool GeneratedFiles::contains(int variant, std::string_view fileName) const {
    auto names = entries_.find(variant);
    return names != entries_.end() && names->second.find(fileName) != names->second.end();
}

// --- NamesOnDisk

bool NamesOnDisk::mayExist(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? "" : path.substr(0, slash + 1);
    auto listed = folders_.find(folder);
    if (listed == folders_.end()) {
        std::string name(folder);
        DIR* entries = ::opendir(name.empty() ? "." : name.c_str());
        if (!entries) {
            return true;
        }
        listed = folders_.try_emplace(std::move(name)).first;
        while (const dirent* entry = ::readdir(entries)) {
            listed->second.emplace(entry->d_name);
        }
        ::closedir(entries);
    }
    return listed->second.find(path.substr(folder.size())) != listed->second.end();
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
    return folder == "_twg" ? 0 : folder == "_twm" ? 2 : 1;
}

void genFileOpen(Tarnmill& run, const std::string& finalPath, GenFileContext& context) {
    context.bytes = run.state().fileWriters.spareBuffer();
    context.bytes.reserve(pageRoom);
    context.finalPath = finalPath;
    context.open = true;
    context.discarded = false;
    context.pieces.clear();
    if (!run.state().generatedFiles.add(variantOfPath(finalPath), fileNameOf(finalPath))) {
        run.trace(traceMessage::openedTwice, {finalPath});
        context.discarded = true;
    }
}

void tempFileClose(Tarnmill& run, GenFileContext& context) {
    if (!context.open) {
        return;
    }
    context.open = false;
    if (context.discarded) {
        // The bytes are dropped whatever they are: they are compared with the file as the
        // earlier page of that name left it only for the message.
        if (!run.tracing()) {
            return;
        }
        run.state().fileWriters.waitForAll();
    }
    bool mayExist = context.discarded || run.state().namesOnDisk.mayExist(context.finalPath);
    if (mayExist && holdsExactly(context.finalPath, context.bytes)) {
        run.trace(traceMessage::notModified, {context.finalPath});
        if (context.discarded) {
            run.trace(traceMessage::temporaryIgnored, {context.finalPath});
        } else {
            run.state().record.noteOutput(context.finalPath, std::move(context.pieces));
        }
        return;
    }
    if (context.discarded) {
        run.trace(traceMessage::temporaryIgnored, {context.finalPath});
        return;
    }
    run.trace(traceMessage::modified, {context.finalPath});
    if (mayExist) {
        run.state().record.noteOutput(context.finalPath, std::move(context.pieces));
        run.state().fileWriters.replace(context.finalPath, std::move(context.bytes));
    } else {
        auto created = std::make_shared<CreatedFile>();
        run.state().record.noteOutput(context.finalPath, std::move(context.pieces), created);
        run.state().fileWriters.create(context.finalPath, std::move(context.bytes), created);
    }
}

void finishOutputFiles(Tarnmill& run) {
    run.state().fileWriters.finish();
}

bool writeWhenChanged(Tarnmill& run, const std::string& path, std::string_view bytes) {
    run.state().record.noteOutput(path);
    if (holdsExactly(path, bytes)) {
        return false;
    }
    replaceFile(path, bytes);
    return true;
}

OutputListing removeLeftovers(const std::string& siteFolder) {
    removeTemporaryFiles(siteFolder + "html/");
    // The variant folders hold thousands of pages each: they are read at once.
    static constexpr std::array<const char*, 3> variantFolders{"html/_twg/", "html/_twt/",
                                                               "html/_twm/"};
    OutputListing listing;
    makeInOrder<std::optional<std::vector<std::string>>>(
        variantFolders.size(), variantFolders.size(), variantFolders.size(),
        [&](std::size_t index) {
            std::optional<std::vector<std::string>> pages =
                listVariantFolder(siteFolder + variantFolders[index], true);
            if (pages) {
                std::sort(pages->begin(), pages->end());
            }
            return pages;
        },
        [&](std::size_t index, std::optional<std::vector<std::string>>& pages) {
            if (pages) {
                listing.emplace(siteFolder + variantFolders[index], std::move(*pages));
            }
        });
    // The site folder holds the designer's files too: only the record's temporaries are ours.
    removeTemporaryFiles(siteFolder,
                         [](std::string_view target) { return target == RunRecord::fileName; });
    removeMatchingFolders(siteFolder, isTemporaryFolderName);
    return listing;
}

namespace {

// Deletes the pages of the folder at path that the register does not hold for variant (the
// folder's pages are given, as sweptPages names them) and notes the pages left.
void sweepFolder(Tarnmill& run, const std::string& path, int variant, std::string_view message,
                 std::vector<std::string> pages) {
    std::vector<std::string> kept;
    for (std::string& name : pages) {
        std::error_code ignored;
        if (run.state().generatedFiles.contains(variant, name)) {
            kept.push_back(std::move(name));
        } else if (std::filesystem::remove(path + name, ignored)) {
            run.trace(message, {name});
        } else {
            kept.push_back(std::move(name));
        }
    }
    run.state().record.noteSweptFolder(path, std::move(kept));
}

} // namespace

void sweepStaleFiles(Tarnmill& run, const std::string& htmlFolder) {
    struct VariantFolder {
        const char* name;
        int variant;
        std::string_view message;
        bool optional; // swept only where the folder is (sites without that variant lack it)
    };
    static constexpr std::array<VariantFolder, 3> folders{{
        {"_twt", 1, traceMessage::removedScriptVariant, false},
        {"_twg", 0, traceMessage::removedGenericVariant, false},
        {"_twm", 2, traceMessage::removedModernVariant, true},
    }};
    // The folders hold thousands of pages each: they are read at once, and swept in order.
    makeInOrder<std::optional<std::vector<std::string>>>(
        folders.size(), folders.size(), folders.size(),
        [&](std::size_t index) -> std::optional<std::vector<std::string>> {
            std::string path = htmlFolder + folders[index].name + "/";
            std::error_code missing;
            if (folders[index].optional && !std::filesystem::is_directory(path, missing)) {
                return std::nullopt;
            }
            return sweptPages(path);
        },
        [&](std::size_t index, std::optional<std::vector<std::string>>& pages) {
            const VariantFolder& folder = folders[index];
            if (pages) {
                sweepFolder(run, htmlFolder + folder.name + "/", folder.variant, folder.message,
                            std::move(*pages));
            }
        });
    run.state().generatedFiles.clear();
}

std::vector<std::string> sweptPages(const std::string& folder) {
    return listVariantFolder(folder, false).value_or(std::vector<std::string>());
}

} // namespace twk::engine
