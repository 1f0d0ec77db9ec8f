/*
 * Copies, deletes and mirrors files and folders. A failed step goes through report(), which shows
 * the message and returns it as a Status, so callers pass that Status up without a second box. A
 * copy is written to a temporary file beside the target and then renamed over it. Deletion
 * recurses through removeTree, deleteEntry and removeFolder; mirrorTree recurses on its own and
 * uses copyFile and the deletions for single entries. Folder listings mark links as non-folders,
 * which keeps both recursions from descending into them.
 */
#include "designer/shell/file_utils.h"
#include "common/temporary_names.h"
#include "common/text_forms.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace twk {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t copyBlockSize = 4096;

// The request gets a copy of text, which is moved only afterwards, so the box and the Status carry
// the same words.
Status report(Prompter& prompter, std::string text) {
    prompter.message(
        {text, std::string(fileMessageCaption), MessageIcon::error, MessageButtons::ok});
    return Status::failure(std::move(text));
}

Status cannotRead(Prompter& prompter, const std::string& path) {
    return report(prompter, "File '" + path + "' can not be read.");
}

Status cannotWrite(Prompter& prompter, const std::string& path) {
    return report(prompter, "File '" + path + "' can not be written to.");
}

Status cannotDelete(Prompter& prompter, const std::string& path) {
    return report(prompter, "File '" + path +
                                "' can not be deleted.\n\nFile may be read-only or already "
                                "opened by another application.");
}

// lstat looks at the entry itself and not at what it names; a path that is missing or cannot be
// examined counts as no link.
bool isLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

struct FolderEntry {
    std::string name;
    bool isFolder; // a real folder, not a link to one
};

// The entries of a folder sorted by name, or none when it cannot be listed.
std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            return std::nullopt;
        }
        std::error_code statusError;
        // symlink_status does not follow links, so a link to a folder gets false here and is later
        // unlinked instead of descended into.
        bool isFolder = it->symlink_status(statusError).type() == fs::file_type::directory;
        entries.push_back({it->path().filename().string(), isFolder});
    }
    // The system lists entries in no fixed order; sorting makes the order of messages, and the
    // entry at which a removal stops, repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

// write may take only part of the data: if 1000 of 4096 bytes are taken, the next call gets the
// other 3096. An interrupted call is repeated, and a result of 0 counts as failure, so the loop
// cannot spin without progress.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Tells copyFile which path its message has to name: the source for reading, the target for
// writing.
enum class CopyFailure { none, reading, writing };

// Ends at a read of 0 bytes, the end of the file, so an empty source succeeds without a write.
CopyFailure copyContent(int in, int out) {
    char block[copyBlockSize];
    for (;;) {
        ssize_t got = ::read(in, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return CopyFailure::reading;
        }
        if (got == 0) {
            return CopyFailure::none;
        }
        if (!writeAll(out, block, static_cast<std::size_t>(got))) {
            return CopyFailure::writing;
        }
    }
}

// Deletes one folder entry: a folder with everything below it, anything else directly.
Status deleteEntry(Prompter& prompter, const std::string& path, bool isFolder) {
    return isFolder ? removeFolder(prompter, path) : removeFile(prompter, path);
}

// A path beside target for the copy being written.
std::string temporaryBeside(const std::string& target) {
    fs::path path(target);
    return (path.parent_path() / temporaryFileName(path.filename().string())).string();
}

// An exclusively created temporary file beside target, or -1.
int createBeside(const std::string& target, std::string& temporary) {
    int fd = -1;
    // O_EXCL makes open fail when anything stands at the name, even a link, so no existing file is
    // opened. Only that case asks for a name again; any other error ends the loop with -1.
    do {
        temporary = temporaryBeside(target);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EEXIST);
    return fd;
}

// A link in the source is copied only as the regular file it names, and only when that file
// lies inside the mirrored tree: nothing from outside is ever copied in.
bool linkStaysInside(const std::string& link, const fs::path& root) {
    std::error_code error;
    // canonical resolves every link on the way, so the comparison with root, itself canonical, is
    // between real locations. It fails on a broken link.
    const fs::path resolved = fs::canonical(link, error);
    if (error || !fs::is_regular_file(resolved, error)) {
        return false;
    }
    // Compares whole path components: with root /site, /site/a.txt matches to the end of root and
    // is inside, while /site2/a.txt differs at "site". A comparison of plain text would take both
    // as inside.
    const auto [rootEnd, unused] =
        std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return rootEnd == root.end();
}

// What stays the same during one mirrorFolder call. root remains the top folder while the
// recursion goes down, so a link in one subfolder may name a file in another.
struct MirrorRun {
    Prompter& prompter;
    fs::path root; // the canonical top source folder
    bool keepTimes;
};

Status mirrorTree(MirrorRun& run, const std::string& source, const std::string& target);

// Copies one source file, or the file a link inside the tree names.
Status mirrorFile(MirrorRun& run, const std::string& from, const std::string& to) {
    // Links to folders arrive here too, since listFolder does not mark them as folders;
    // linkStaysInside refuses them because they name no regular file.
    if (isLink(from) && !linkStaysInside(from, run.root)) {
        return cannotRead(run.prompter, from);
    }
    return copyFile(run.prompter, from, to, run.keepTimes);
}

// Prepares and lists the target, copies or descends for each source entry, then deletes what only
// the target has. A failure while preparing or listing ends this folder at once; later ones are
// noted in failed and the work goes on.
Status mirrorTree(MirrorRun& run, const std::string& source, const std::string& target) {
    // Has to come before the target is listed: a link standing there is removed first, or the
    // copies and deletions below would act on the folder it names.
    if (!makeRealFolder(target)) {
        return cannotWrite(run.prompter, target);
    }
    std::optional<std::vector<FolderEntry>> sourceEntries = listFolder(source);
    if (!sourceEntries) {
        return cannotRead(run.prompter, source);
    }
    std::optional<std::vector<FolderEntry>> targetEntries = listFolder(target);
    if (!targetEntries) {
        return cannotWrite(run.prompter, target);
    }
    std::map<std::string, bool> leftOver; // target entries source does not have: name, folder
    for (const FolderEntry& entry : *targetEntries) {
        leftOver.emplace(entry.name, entry.isFolder);
    }

    bool failed = false;
    for (const FolderEntry& entry : *sourceEntries) {
        std::string from = inFolder(source, entry.name);
        std::string to = inFolder(target, entry.name);
        if (auto existing = leftOver.find(entry.name); existing != leftOver.end()) {
            bool otherKind = existing->second != entry.isFolder;
            // Erased whether or not the replacement works, so the loop over leftOver does not
            // delete an entry that source has.
            leftOver.erase(existing);
            // Since the kinds differ, the target's kind is !entry.isFolder. A link in the target
            // counts as a non-folder, so it is unlinked here when source has a folder of that
            // name.
            if (otherKind && !deleteEntry(run.prompter, to, !entry.isFolder)) {
                failed = true;
                continue;
            }
        }
        Status done = entry.isFolder ? mirrorTree(run, from, to) : mirrorFile(run, from, to);
        failed = failed || !done;
    }
    for (const auto& [name, isFolder] : leftOver) {
        // The deletion stands left of ||, so it runs even when failed is already true; in the
        // other order one failure would leave all later entries in place.
        failed = !deleteEntry(run.prompter, inFolder(target, name), isFolder) || failed;
    }
    return failed ? Status::failure("the folder '" + target + "' is not an exact copy of '" +
                                    source + "'")
                  : Status::success();
}

} // namespace

bool isReadableFile(const std::string& path) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        return false;
    }
    // Opening the file lets the system decide whether this process may read it, instead of working
    // that out from the mode bits.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) {
        return true;
    }
    std::error_code ignored;
    // Compares the files behind the paths, so a hard link or a link to the same file counts as the
    // same. When either path is missing the result is false.
    return fs::equivalent(a, b, ignored);
}

bool makeRealFolder(const std::string& path) {
    // The link has to go first, because mkdir would fail with EEXIST on it and the check below
    // would then refuse it.
    if (isLink(path) && ::unlink(path.c_str()) != 0) {
        return false;
    }
    if (::mkdir(path.c_str(), 0777) == 0) {
        return true;
    }
    struct stat info {};
    // EEXIST says only that something stands there, so its kind is checked. errno is tested before
    // lstat can change it. A missing parent gives another error and thus false, as mkdir makes a
    // single level.
    return errno == EEXIST && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Status copyFile(Prompter& prompter, const std::string& source, const std::string& target,
                bool keepTimes) {
    // Without this, copying onto a hard link of the source would put a separate file in its place.
    if (sameFile(source, target)) {
        return Status::success();
    }
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Opening a folder for reading succeeds, so the kind is checked on the open descriptor.
    if (in < 0 || ::fstat(in, &info) != 0 || S_ISDIR(info.st_mode)) {
        if (in >= 0) {
            ::close(in);
        }
        return cannotRead(prompter, source);
    }
    // The copy replaces the target by rename, so a link standing there is replaced, never
    // written through.
    std::string temporary;
    // The temporary file is made in the target's folder because rename cannot move a file to
    // another file system.
    int out = createBeside(target, temporary);
    if (out < 0) {
        ::close(in);
        return cannotWrite(prompter, target);
    }
    CopyFailure failure = copyContent(in, out);
    ::close(in);
    // Done after the last write, which would otherwise change the modification time again. The
    // mask 07777 drops the file type from st_mode, so 0100644 becomes 0644.
    if (failure == CopyFailure::none && keepTimes) {
        const timespec times[2] = {info.st_atim, info.st_mtim};
        ::futimens(out, times);
        ::fchmod(out, info.st_mode & 07777);
    }
    // close stands first in the condition, so it runs after a failed copy too. It can report a
    // late write error, which turns success into a writing failure; an earlier failure keeps its
    // kind.
    if (::close(out) != 0 && failure == CopyFailure::none) {
        failure = CopyFailure::writing;
    }
    // Reached with a complete, closed file, so the target changes in one step from its old content
    // to the whole new one.
    if (failure == CopyFailure::none && ::rename(temporary.c_str(), target.c_str()) != 0) {
        failure = CopyFailure::writing;
    }
    if (failure == CopyFailure::none) {
        return Status::success();
    }
    // A half-written copy is worse than none.
    ::unlink(temporary.c_str());
    return failure == CopyFailure::reading ? cannotRead(prompter, source)
                                           : cannotWrite(prompter, target);
}

Status removeTree(Prompter& prompter, const std::string& folder) {
    if (isLink(folder)) {
        return Status::success();
    }
    std::optional<std::vector<FolderEntry>> entries = listFolder(folder);
    if (!entries) {
        std::error_code ignored;
        // A listing fails for a missing folder and for a locked one alike; this tells them apart,
        // and only the missing one counts as emptied.
        if (!fs::exists(fs::symlink_status(folder, ignored))) {
            return Status::success();
        }
        return cannotDelete(prompter, folder);
    }
    for (const FolderEntry& entry : *entries) {
        // A subfolder goes through removeFolder, which calls removeTree again. The failure is
        // returned unchanged, because its message was shown where it happened.
        if (Status deleted = deleteEntry(prompter, inFolder(folder, entry.name), entry.isFolder);
            !deleted) {
            return deleted;
        }
    }
    return Status::success();
}

Status removeFile(Prompter& prompter, const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return cannotDelete(prompter, path);
    }
    return Status::success();
}

Status removeFolder(Prompter& prompter, const std::string& folder) {
    // Needed before the two steps below: removeTree leaves a link as it is, and rmdir fails on
    // one.
    if (isLink(folder)) {
        return removeFile(prompter, folder);
    }
    if (Status emptied = removeTree(prompter, folder); !emptied) {
        return emptied;
    }
    if (::rmdir(folder.c_str()) != 0 && errno != ENOENT) {
        return cannotDelete(prompter, folder);
    }
    return Status::success();
}

Status mirrorFolder(Prompter& prompter, const std::string& source, const std::string& target,
                    bool keepTimes) {
    std::error_code error;
    // canonical fills error while run is being built, so run is used only after the check. A
    // missing source therefore fails before the target is touched.
    MirrorRun run{prompter, fs::canonical(source, error), keepTimes};
    if (error) {
        return cannotRead(prompter, source);
    }
    return mirrorTree(run, source, target);
}

// The dot is looked for in the last component only, so "folder.d/README" has no extension. A
// leading dot counts as well: ".hidden" gives an empty stem and the extension ".hidden".
FileNameParts fileNameParts(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    std::string name =
        asciiLowerCase(slash == std::string_view::npos ? path : path.substr(slash + 1));
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) {
        return {name, name, ""};
    }
    return {name, name.substr(0, dot), name.substr(dot)};
}

std::string inFolder(std::string_view folder, std::string_view relative) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += relative;
    return path;
}

// Both separators count on any platform: "a\b/x.txt" gives "x.txt", and "dir/" or "dir/.." gives
// an empty string, which the caller has to handle.
std::string singleFileName(const std::string& name) {
    std::size_t cut = name.find_last_of("/\\");
    std::string single = cut == std::string::npos ? name : name.substr(cut + 1);
    return single == "." || single == ".." ? std::string() : single;
}

} // namespace twk
