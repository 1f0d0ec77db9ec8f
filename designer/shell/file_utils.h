#pragma once

// The designer's shared file routines: file copy, tree removal, folder mirror and file name
// parts. Each routine shows its own failure in a message box (caption "TWK", error icon)
// through the Prompter and returns the failure; the caller decides whether to go on. Paths
// are relative to the current folder unless absolute; no routine changes the current folder.
// The name forms (legal-name conversion, quote stripping, ASCII filtering) are in
// common/text_forms.h.

#include "common/status.h"
#include "designer/shell/prompter.h"

#include <string>
#include <string_view>

namespace twk {

// Caption of the file routines' message boxes.
constexpr std::string_view fileMessageCaption = "TWK";

// Whether two paths name one file as this file system sees it: the same text, or two
// existing paths of one file (so "Photo.JPG" and "photo.jpg" are one file only where the file
// system ignores letter case).
bool sameFile(const std::string& a, const std::string& b);

// Whether path is a regular file (links followed) that this process can open for reading.
bool isReadableFile(const std::string& path);

// Copies source to target in blocks of 4096 bytes. The copy is written beside target and
// replaces it by rename, so a link standing at target is replaced, not written through.
// Nothing is done when both name the same file (sameFile). With keepTimes the target gets the
// source's access and modification times and permission bits.
// Messages: "File '<source>' can not be read." and "File '<target>' can not be written to."
Status copyFile(Prompter& prompter, const std::string& source, const std::string& target,
                bool keepTimes);

// Empties folder depth first (the folder itself stays). Stops at the first entry that cannot be
// deleted with "File '<folder>/<name>' can not be deleted.\n\nFile may be read-only or already
// opened by another application." A folder that does not exist is already empty. Symbolic
// links are removed as links; what they point to is never touched, and a folder that is itself
// a link is no tree to empty.
Status removeTree(Prompter& prompter, const std::string& folder);

// Deletes one file; a file that does not exist is not an error. Failure shows the message of
// the tree removal.
Status removeFile(Prompter& prompter, const std::string& path);

// Removes folder with everything below it (tree removal, then the folder itself); a folder
// that does not exist is not an error. A link in the folder's place is removed as a link.
Status removeFolder(Prompter& prompter, const std::string& folder);

// Makes target an exact copy of source: creates target when missing, copies every file (with
// copyFile), mirrors every subfolder, and deletes every target entry that source does not
// have. A target entry of the other kind (a file where source has a folder, or the reverse)
// is replaced. A link in the target is replaced, never written through. A link in the source
// is copied as the file it names only when that file lies inside source; any other link (to a
// folder, to something outside, or broken) fails with "File '<link>' can not be read."
// Goes on after failures and reports failure when any step failed.
Status mirrorFolder(Prompter& prompter, const std::string& source, const std::string& target,
                    bool keepTimes);

// Makes path a real folder: a link standing there is removed first (never followed), then
// the folder is created unless it exists. False when path is no folder afterwards.
bool makeRealFolder(const std::string& path);

struct FileNameParts {
    std::string name;      // with extension, e.g. "photo.jpg"
    std::string stem;      // without extension, e.g. "photo"
    std::string extension; // with its dot, e.g. ".jpg"; empty when there is none
};

// The last component of path split at its last dot, each part in lower case.
FileNameParts fileNameParts(std::string_view path);

// relative inside folder: folder + "/" + relative, or relative alone when folder is empty (the
// current folder).
std::string inFolder(std::string_view folder, std::string_view relative);

// A name from a file a user may receive as a single file name: the part after the last "/" or
// backslash; empty when nothing usable is left ("", ".", "..").
std::string singleFileName(const std::string& name);

} // namespace twk
