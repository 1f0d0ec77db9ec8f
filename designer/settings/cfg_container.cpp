/*
 * Holds settings as sections of named values, reads them from a scrambled file of
 * "section.name=value" lines and writes them back. Load picks the path, reads the file up to a
 * size limit and adds each line; Save builds the text again from the lists and replaces the file
 * at that path. Sections and entries each live in a list with an index of iterators beside it, and
 * the two must change together. New items go to the front, so a load into an empty container
 * followed by a save reverses the order of the lines. The settings store also carries custom
 * colours, the program version and a protected FTP password.
 */
#include "designer/settings/cfg_container.h"

#include "common/atomic_file.h"
#include "common/scrambled_file.h"
#include "common/text_forms.h"
#include "common/version.h"
#include "designer/shell/file_utils.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace twk {
namespace {

constexpr std::string_view colourSection = "colors";
// general.version: the version of the program working on the site.
constexpr std::string_view versionSection = "general";
constexpr std::string_view versionEntry = "version";
constexpr CfgColour white = 0xFFFFFF;

// A line break inside a value would end its line in the file: "a\nb.c=d" would come back as the
// value "a" plus a new entry c in section b.
std::string withoutLineBreaks(std::string_view value) {
    std::string out(value);
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }),
              out.end());
    return out;
}

// Room for "c", two digits and the terminator, so the index must stay below 100; 7 gives "c07".
std::string colourEntryName(std::size_t index) {
    char name[4];
    std::snprintf(name, sizeof name, "c%02zu", index);
    return name;
}

// Takes both cases; -1 marks a character that is no hexadecimal digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Six hexadecimal digits red, green, blue; none when the text does not start with them.
std::optional<CfgColour> parseColour(std::string_view text) {
    if (text.size() < 6) {
        return std::nullopt;
    }
    CfgColour colour = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        int digit = hexDigit(text[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        // Each digit moves the earlier ones up by four bits, so "ff8000" becomes 0xFF8000 with red
        // in the top byte.
        colour = colour << 4 | static_cast<CfgColour>(digit);
    }
    return colour;
}

// Reads at most limit bytes of a scrambled file.
Result<std::string> readHead(const std::string& path, std::size_t limit) {
    ScrambledFile file;
    if (Status opened = file.open(path, ScrambledFile::Mode::read); !opened) {
        return opened;
    }
    std::string text(limit, '\0');
    std::size_t filled = 0;
    // A read may return fewer bytes than asked for, so it repeats until the limit or the end of
    // the file, which shows as a read of 0 bytes. A longer file is cut at the limit without an
    // error, while a failed read drops what was already read.
    while (filled < limit) {
        Result<std::size_t> got = file.read(text.data() + filled, limit - filled);
        if (!got) {
            return Status::failure(got.error());
        }
        if (got.value() == 0) {
            break;
        }
        filled += got.value();
    }
    text.resize(filled);
    return text;
}

} // namespace

// The index holds iterators into entries_, so that container must keep them valid when others are
// added or removed.
CfgEntry* CfgSection::find(std::string_view name) {
    auto found = index_.find(name);
    return found == index_.end() ? nullptr : &*found->second;
}

// The name must not exist yet. The index keeps its first iterator for a name, so a second entry
// would be written to the file but never found; callers look with find() first.
CfgEntry& CfgSection::prepend(std::string_view name, std::string value) {
    entries_.push_front(CfgEntry{std::string(name), std::move(value)});
    index_.emplace(std::string(name), entries_.begin());
    return entries_.front();
}

bool CfgSection::remove(std::string_view name) {
    auto found = index_.find(name);
    if (found == index_.end()) {
        return false;
    }
    // The entry goes first, because its iterator is read from the index node that the next line
    // destroys.
    entries_.erase(found->second);
    index_.erase(found);
    return true;
}

CCfgContainter::CCfgContainter(std::string path) : CCfgContainter(Kind::standAlone, path) {}

// fileName_ stays as given, while Load replaces path_ with that name inside a folder. Until then
// Save writes to the path passed in here.
CCfgContainter::CCfgContainter(Kind kind, std::string path)
    : kind_(kind), fileName_(path), path_(std::move(path)) {
    customColours_.fill(white);
}

// Only this kind gets a protector, which Save needs to seal the FTP password.
CCfgContainter CCfgContainter::settingsStore(std::string keyFolder) {
    CCfgContainter store(Kind::settingsStore, std::string(settingsFileName));
    store.protector_.emplace(std::move(keyFolder));
    return store;
}

CCfgContainter CCfgContainter::editorStore() {
    return CCfgContainter(Kind::editorStore, std::string(editorFileName));
}

CfgSection* CCfgContainter::findSection(std::string_view name) {
    // Shares the const lookup. Casting const away is allowed because this method runs only on a
    // container that is not const.
    return const_cast<CfgSection*>(std::as_const(*this).section(name));
}

const CfgSection* CCfgContainter::section(std::string_view name) const {
    auto found = sectionIndex_.find(name);
    return found == sectionIndex_.end() ? nullptr : &*found->second;
}

CfgSection& CCfgContainter::sectionForWriting(std::string_view name) {
    if (CfgSection* existing = findSection(name)) {
        return *existing;
    }
    sections_.emplace_front(std::string(name));
    sectionIndex_.emplace(std::string(name), sections_.begin());
    return sections_.front();
}

// Null when the section or the entry is missing. The pointer leads into the stored entry, so it
// must not be used after Remove, and a later Set changes the text it shows.
const std::string* CCfgContainter::Get(std::string_view section, std::string_view name) const {
    auto found = sectionIndex_.find(section);
    if (found == sectionIndex_.end()) {
        return nullptr;
    }
    CfgEntry* entry = found->second->find(name);
    return entry ? &entry->value : nullptr;
}

// An entry that exists with an empty value counts as present and keeps it; the default is stored
// only when the name is missing.
const std::string& CCfgContainter::GetOrCreate(std::string_view section, std::string_view name,
                                               std::string_view defaultValue) {
    CfgSection& owner = sectionForWriting(section);
    if (CfgEntry* entry = owner.find(name)) {
        return entry->value;
    }
    return owner.prepend(name, std::string(defaultValue)).value;
}

// An existing entry keeps its place in the file. The cleaned copy is made before the assignment,
// so value may view the entry's own text.
void CCfgContainter::Set(std::string_view section, std::string_view name, std::string_view value) {
    CfgSection& owner = sectionForWriting(section);
    if (CfgEntry* entry = owner.find(name)) {
        entry->value = withoutLineBreaks(value);
    } else {
        owner.prepend(name, withoutLineBreaks(value));
    }
}

void CCfgContainter::Set(std::string_view section, std::string_view name,
                         std::optional<std::string_view> value, std::string_view fallback) {
    // The fallback replaces only an absent value; a present empty string is stored as it is.
    Set(section, name, value.value_or(fallback));
}

// A section that loses its last entry stays in the list but adds no line to the file.
bool CCfgContainter::Remove(std::string_view section, std::string_view name) {
    CfgSection* owner = findSection(section);
    return owner != nullptr && owner->remove(name);
}

// The first value wins, so a repeated line in a file has no effect.
void CCfgContainter::Add(std::string_view section, std::string_view name, std::string_view value) {
    CfgSection& owner = sectionForWriting(section);
    if (owner.find(name) == nullptr) {
        owner.prepend(name, std::string(value));
    }
}

std::optional<std::string> CCfgContainter::GetTitle(std::string_view section,
                                                    std::string_view name) const {
    const std::string* value = Get(section, name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return titleEscape(*value);
}

// Splits at the first "." and then the first "=": "site.title=A.b=c" gives section "site", name
// "title" and value "A.b=c". A line without a dot ends up with an empty name and is dropped.
void CCfgContainter::addFileText(std::string_view text) {
    std::size_t pos = 0;
    const std::size_t end = text.size();
    // Stops in front of the stop character without consuming it, or at the end of the text.
    auto runTo = [&](std::string_view stops) {
        std::size_t start = pos;
        while (pos < end && stops.find(text[pos]) == std::string_view::npos) {
            ++pos;
        }
        return text.substr(start, pos - start);
    };
    while (pos < end) {
        std::string_view section = runTo(".\n");
        if (pos < end && text[pos] == '.') {
            ++pos;
        }
        std::string_view name = runTo("=\n");
        bool hasValue = pos < end && text[pos] == '=';
        if (hasValue) {
            ++pos;
        } else if (!name.empty() && name.back() == '\r') {
            // A line without "=" ends its name at the line end, CR included.
            name.remove_suffix(1);
        }
        std::string_view value = runTo("\r\n");
        // Takes a whole run of line ends, which skips blank lines and moves on even when nothing
        // else was read.
        while (pos < end && (text[pos] == '\r' || text[pos] == '\n')) {
            ++pos;
        }
        if (section.empty() || name.empty()) {
            continue;
        }
        // Overlong parts are cut, not refused. Two names that agree up to the limit become the
        // same entry, and the first one stays.
        Add(section.substr(0, CfgLimits::maxNameBytes), name.substr(0, CfgLimits::maxNameBytes),
            value.substr(0, CfgLimits::maxValueBytes));
    }
}

Status CCfgContainter::Load(std::string_view folder) {
    // Set before reading, so even after a failed Load a Save goes to this folder. Entries already
    // in memory are not cleared, and they win over the file's.
    path_ = inFolder(folder, fileName_);
    std::size_t limit =
        kind_ == Kind::editorStore ? CfgLimits::maxEditorFileBytes : CfgLimits::maxFileBytes;
    Result<std::string> text = readHead(path_, limit);
    if (!text) {
        return Status::failure(text.error());
    }
    addFileText(text.value());
    if (kind_ == Kind::settingsStore) {
        readCustomColours();
        // The wizard and the generator line of every page show the version of the program
        // that works on the site, not of the one that made it.
        Set(versionSection, versionEntry, programVersion);
    }
    return Status::success();
}

std::string CCfgContainter::fileText() const {
    return fileTextWithout(nullptr);
}

std::string CCfgContainter::fileTextWithout(const std::string* leftOut) const {
    std::string text;
    for (const CfgSection& owner : sections_) {
        for (const CfgEntry& entry : owner.entries()) {
            // Compares addresses, not text, so another entry with an equal value is still written.
            // Null matches no entry and leaves nothing out.
            if (&entry.value == leftOut) {
                continue;
            }
            text += owner.name();
            text += '.';
            text += entry.name;
            text += '=';
            text += entry.value;
            text += "\r\n";
        }
    }
    return text;
}

// Colours and password go into the entries first, because the text is built from those.
Status CCfgContainter::Save() {
    Status passwordProtected = Status::success();
    if (kind_ == Kind::settingsStore) {
        writeCustomColours();
        passwordProtected = protectFtpPassword();
    }
    // Never write a password in the clear: when it cannot be protected, the file goes without it.
    std::string text =
        fileTextWithout(passwordProtected ? nullptr : Get(passwordSection, passwordEntry));
    // A write error is reported ahead of a protection error. When only the protection failed, the
    // file has been written without the password and the caller still gets the failure, while the
    // entry stays in memory.
    if (Status written = writeFileAtomically(path_, scrambleText(text)); !written) {
        return written;
    }
    return passwordProtected;
}

// A missing or unreadable colour repeats the one before it: with c00 as "ff0000" and no c01, both
// become red. Before the first valid one, white is used.
void CCfgContainter::readCustomColours() {
    CfgColour previous = white;
    for (std::size_t i = 0; i < customColours_.size(); ++i) {
        const std::string* value = Get(colourSection, colourEntryName(i));
        std::optional<CfgColour> colour = value ? parseColour(*value) : std::nullopt;
        customColours_[i] = colour.value_or(previous);
        previous = customColours_[i];
    }
}

void CCfgContainter::writeCustomColours() {
    for (std::size_t i = 0; i < customColours_.size(); ++i) {
        // Six digits and the terminator fit. The form matches parseColour, so 0xFF8000 is written
        // as "ff8000" and read back unchanged.
        char value[8];
        CfgColour c = customColours_[i];
        std::snprintf(value, sizeof value, "%02x%02x%02x", (c >> 16) & 0xFF, (c >> 8) & 0xFF,
                      c & 0xFF);
        Set(colourSection, colourEntryName(i), value);
    }
}

Status CCfgContainter::protectFtpPassword() {
    const std::string* stored = Get(passwordSection, passwordEntry);
    // Nothing to do without a protector or a password. The last test keeps a second Save from
    // sealing a sealed value again.
    if (!protector_ || stored == nullptr || stored->empty() ||
        PasswordProtector::isProtected(*stored)) {
        return Status::success();
    }
    Result<std::string> sealed = protector_->protect(*stored);
    if (!sealed) {
        return Status::failure("the FTP password was not saved: " + sealed.error());
    }
    // The sealed form replaces the clear one in memory too, so Get returns the sealed text after a
    // Save.
    Set(passwordSection, passwordEntry, sealed.value());
    return Status::success();
}

} // namespace twk
