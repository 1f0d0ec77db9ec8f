#pragma once

// Reading the site's input texts (page texts, meta texts) by name, with their stamps.

#include "common/file_stamp.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace twk::engine {

// The path of name in folder as it is spelled on disk: the exact name when it exists, else
// the first entry whose name differs from it only in letter case, else the exact name.
std::string pathIgnoringCase(const std::string& folder, const std::string& name);

// The outcome of reading an input text.
struct InputText {
    enum class Outcome { read, missing, unreadable };
    Outcome outcome = Outcome::missing;
    std::string text;
    // Of a regular file that was read: its stamp before the reading and the time taken just
    // before that (a later change of the file gets a later stamp, see RunRecord).
    std::optional<FileStamp> stamp;
    std::uint64_t stampTime = 0;
    // Of a text that its folder was searched for (its own spelling was not there): the
    // folder's stamp before the search, where its times can tell a later change of the entries.
    std::optional<FileStamp> searchedFolder;
};

// A name from the site description made a single file name: every "/" and backslash becomes
// "_", so that the name cannot reach into another folder.
std::string singleFileName(std::string_view name);

// Reads at most limit bytes of a file.
InputText readInputText(const std::string& path, std::size_t limit = std::string::npos);

// A text of a folder read, and the path it was found at.
struct FoundText {
    std::string path;
    InputText input;
};
// Reads name in folder at the path pathIgnoringCase gives: under its own spelling when that
// is there (most names), else after a search of the folder.
FoundText readIgnoringCase(const std::string& folder, const std::string& name,
                           std::size_t limit = std::string::npos);

} // namespace twk::engine
