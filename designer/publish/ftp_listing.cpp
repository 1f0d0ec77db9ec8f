/*
 * Turns the text reply of a remote folder listing into RemoteEntry values. parseListing cuts the
 * reply into lines and hands each to parseListingLine, which picks a parser by format; for LIST
 * replies the first character of the line then decides between the DOS and the Unix layout. The
 * parsers work on string_view slices and copy only the name into the entry. A line that yields no
 * entry is dropped without an error, so one odd line does not lose the rest of the listing.
 */
#include "designer/publish/ftp_listing.h"

#include "designer/publish/sync_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace twk {
namespace {

// Text that does not start with a number gives 0, as from_chars then leaves size untouched; so
// does a number too large for 64 bits.
std::int64_t parseSize(std::string_view text) {
    std::int64_t size = 0;
    std::from_chars(text.data(), text.data() + text.size(), size);
    return size;
}

bool isCurrentOrParent(std::string_view name) {
    return name == "." || name == "..";
}

// "type=dir;size=0;modify=20240101000000; name": facts up to the first blank, then the name.
std::optional<RemoteEntry> parseMlsdLine(std::string_view line) {
    // Only the first blank separates, so a name keeps its own blanks: "type=dir; my pics" gives
    // "my pics".
    std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank + 1 >= line.size()) {
        return std::nullopt;
    }
    RemoteEntry entry;
    entry.name = std::string(line.substr(blank + 1));
    std::string_view facts = line.substr(0, blank);
    while (!facts.empty()) {
        std::size_t end = std::min(facts.find(';'), facts.size());
        std::string_view fact = facts.substr(0, end);
        // The clamp matters for a last fact without ';': for "type=dir" end is 8, and removing 9
        // characters from 8 would be undefined.
        facts.remove_prefix(std::min(end + 1, facts.size()));
        std::size_t equals = fact.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        // Fact names and type values are compared without regard to case, so "Type=Dir" is a
        // folder as well.
        std::string key = asciiLowerCase(fact.substr(0, equals));
        std::string_view value = fact.substr(equals + 1);
        if (key == "type") {
            std::string type = asciiLowerCase(value);
            if (type == "cdir" || type == "pdir") {
                return std::nullopt;
            }
            // Every other type counts as a file, for example the link type "OS.unix=slink:/x",
            // whose value is all that follows the first '='.
            entry.isFolder = type == "dir";
        } else if (key == "size") {
            entry.size = parseSize(value);
            entry.sizeKnown = true;
        }
    }
    return entry;
}

// Splits off the next blank-separated field of line.
std::string_view nextField(std::string_view& line) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    // Without a further blank the field runs to the end of line, which leaves line empty; later
    // calls then return empty fields.
    std::size_t end = std::min(line.find(' ', start), line.size());
    std::string_view field = line.substr(start, end - start);
    line.remove_prefix(end);
    return field;
}

// The rest of line after the blanks that separate it from the field before.
std::string_view restAfterBlanks(std::string_view line) {
    std::size_t start = line.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

// "drwxr-xr-x 2 user group 4096 Jan 01 10:00 name", a link as "name -> target".
std::optional<RemoteEntry> parseUnixLine(std::string_view line) {
    std::string_view mode = nextField(line);
    for (int skipped = 0; skipped < 3; ++skipped) { // links, owner, group
        nextField(line);
    }
    std::string_view size = nextField(line);
    for (int skipped = 0; skipped < 3; ++skipped) { // month, day, time or year
        nextField(line);
    }
    std::string_view name = restAfterBlanks(line);
    // A line with too few fields, such as "-rw-r--r-- 1 o g", runs out before the name and is no
    // entry.
    if (mode.empty() || name.empty()) {
        return std::nullopt;
    }
    if (mode[0] == 'l') {
        // Without " -> " find returns npos and substr keeps the whole name. A link is never a
        // folder here, since its mode starts with 'l'.
        name = name.substr(0, name.find(" -> "));
    }
    return RemoteEntry{std::string(name), mode[0] == 'd', parseSize(size), !size.empty()};
}

// "01-31-24  10:00AM       <DIR>          name" or "... 1234 name".
std::optional<RemoteEntry> parseDosLine(std::string_view line) {
    nextField(line); // date
    nextField(line); // time
    std::string_view sizeOrDir = nextField(line);
    std::string_view name = restAfterBlanks(line);
    if (name.empty()) {
        return std::nullopt;
    }
    bool folder = sizeOrDir == "<DIR>";
    return RemoteEntry{std::string(name), folder, folder ? 0 : parseSize(sizeOrDir), !folder};
}

std::optional<RemoteEntry> parseListLine(std::string_view line) {
    if (line.empty() || line.starts_with("total ")) {
        return std::nullopt;
    }
    // DOS lines begin with the date, Unix lines with the mode letters. The cast is needed because
    // isdigit is undefined for negative char values.
    if (std::isdigit(static_cast<unsigned char>(line[0]))) {
        return parseDosLine(line);
    }
    return parseUnixLine(line);
}

} // namespace

std::optional<RemoteEntry> parseListingLine(std::string_view line, ListingFormat format) {
    std::optional<RemoteEntry> entry =
        format == ListingFormat::mlsd ? parseMlsdLine(line) : parseListLine(line);
    // Checked for both formats: a LIST reply names these folders like ordinary ones, and they must
    // not be walked into or removed.
    if (entry && isCurrentOrParent(entry->name)) {
        return std::nullopt;
    }
    return entry;
}

std::vector<RemoteEntry> parseListing(std::string_view text, ListingFormat format) {
    std::vector<RemoteEntry> entries;
    while (!text.empty()) {
        std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // A CR left in place would become the last character of the name.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (std::optional<RemoteEntry> entry = parseListingLine(line, format)) {
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

} // namespace twk
