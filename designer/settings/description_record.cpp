#include "designer/settings/description_record.h"

#include "common/atomic_file.h"
#include "common/version.h"
#include "designer/settings/site_description_writer.h"
#include "designer/shell/file_utils.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sys/stat.h>

namespace twk {
namespace {

constexpr std::string_view recordMark = "kvtw_def record 1";
constexpr std::string_view endMark = "end";
// The running program: a rebuilt or updated one may write other bytes.
constexpr const char* programPath = "/proc/self/exe";

struct Record {
    FileStamp program;
    std::string version;
    SettingsOrigin origin;
    std::vector<NotedFile> files;
};

std::string recordPath(const std::string& siteFolder) {
    return inFolder(siteFolder, descriptionRecordName);
}

std::optional<FileStamp> programStamp() {
    struct stat status {};
    return ::stat(programPath, &status) == 0 ? stampOf(status) : std::nullopt;
}

// The record's fields, each ended by a line break: numbers in decimal, texts as their length,
// ":" and their bytes (so that any byte may stand in a path).
class FieldWriter {
  public:
    void number(std::uint64_t value) { text_ += std::to_string(value) + '\n'; }
    void text(std::string_view value) {
        text_ += std::to_string(value.size()) + ':';
        text_ += value;
        text_ += '\n';
    }
    void stamp(const FileStamp& file) {
        for (std::uint64_t value :
             {file.device, file.inode, file.size, file.modified, file.changed}) {
            number(value);
        }
    }
    const std::string& result() const { return text_; }

  private:
    std::string text_;
};

// Reads what FieldWriter wrote; once a field does not read, every later one fails too.
class FieldReader {
  public:
    explicit FieldReader(std::string_view text) : rest_(text) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return rest_.empty(); }
    std::uint64_t number() { return digits('\n'); }
    std::string text() {
        std::uint64_t size = digits(':');
        ok_ = ok_ && size < rest_.size() && rest_[size] == '\n';
        if (!ok_) {
            rest_ = {};
            return {};
        }
        std::string value(rest_.substr(0, size));
        rest_.remove_prefix(size + 1);
        return value;
    }
    FileStamp stamp() {
        FileStamp file;
        for (std::uint64_t* value :
             {&file.device, &file.inode, &file.size, &file.modified, &file.changed}) {
            *value = number();
        }
        return file;
    }

  private:
    // The decimal number at the front, ended by mark: both are taken away.
    std::uint64_t digits(char mark) {
        std::uint64_t value = 0;
        const char* last = rest_.data() + rest_.size();
        auto [end, error] = std::from_chars(rest_.data(), last, value);
        ok_ = ok_ && error == std::errc() && end != last && *end == mark;
        rest_.remove_prefix(ok_ ? static_cast<std::size_t>(end - rest_.data()) + 1 : rest_.size());
        return ok_ ? value : 0;
    }

    std::string_view rest_;
    bool ok_ = true;
};

// A path a record may name: one inside the site folder, as the writer's files all are.
bool insideSite(std::string_view path) {
    if (path.empty() || path.front() == '/') {
        return false;
    }
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

constexpr NotedFile::Kind kinds[] = {NotedFile::Kind::input, NotedFile::Kind::output,
                                     NotedFile::Kind::folder};

std::string recordText(const Record& record) {
    FieldWriter fields;
    fields.text(recordMark);
    fields.stamp(record.program);
    fields.text(record.version);
    fields.number(record.origin.storeHash ? 1 : 0);
    fields.number(record.origin.storeHash.value_or(0));
    fields.number(record.files.size());
    for (const NotedFile& file : record.files) {
        fields.number(static_cast<std::uint64_t>(file.kind));
        fields.text(file.path);
        fields.stamp(file.stamp);
        fields.number(file.hashed ? 1 : 0);
        fields.number(file.hash);
    }
    fields.text(endMark);
    return fields.result();
}

std::optional<Record> readRecord(std::string_view text) {
    FieldReader fields(text);
    if (fields.text() != recordMark) {
        return std::nullopt;
    }
    Record record;
    record.program = fields.stamp();
    record.version = fields.text();
    bool fromStore = fields.number() == 1;
    std::uint64_t storeHash = fields.number();
    record.origin.storeHash = fromStore ? std::optional(storeHash) : std::nullopt;
    std::uint64_t count = fields.number();
    for (std::uint64_t index = 0; fields.ok() && index < count; ++index) {
        NotedFile file;
        std::uint64_t kind = fields.number();
        auto known = std::find_if(std::begin(kinds), std::end(kinds), [&](NotedFile::Kind k) {
            return static_cast<std::uint64_t>(k) == kind;
        });
        file.path = fields.text();
        if (known == std::end(kinds) || !insideSite(file.path)) {
            return std::nullopt;
        }
        file.kind = *known;
        file.stamp = fields.stamp();
        file.hashed = fields.number() == 1;
        file.hash = fields.number();
        record.files.push_back(std::move(file));
    }
    if (fields.text() != endMark || !fields.ok() || !fields.atEnd()) {
        return std::nullopt;
    }
    return record;
}

void saveRecord(const std::string& siteFolder, const SettingsOrigin& origin,
                const DescriptionFiles& files) {
    std::optional<std::vector<NotedFile>> noted = files.files();
    std::optional<FileStamp> program = programStamp();
    // A program replaced a moment ago might be replaced again with the same stamp.
    if (!noted || !program || !timesCanTell(*program, timeNow())) {
        return;
    }
    Record record{*program, std::string(programVersion), origin, std::move(*noted)};
    (void)writeFileAtomically(recordPath(siteFolder), recordText(record));
}

} // namespace

SettingsOrigin SettingsOrigin::inMemory(const CCfgContainter& store) {
    return {contentHash(store.fileText())};
}

bool descriptionIsCurrent(const std::string& siteFolder, const SettingsOrigin& origin,
                          StatFunction stat) {
    Result<std::string> text = readPlainFile(recordPath(siteFolder));
    std::optional<Record> record = text ? readRecord(text.value()) : std::nullopt;
    if (!record || record->program != programStamp() || record->version != programVersion ||
        record->origin != origin) {
        return false;
    }
    return std::all_of(record->files.begin(), record->files.end(),
                       [&](const NotedFile& file) { return stillHolds(siteFolder, file, stat); });
}

Status writeRecordedDescription(CCfgContainter& store, const std::string& siteFolder,
                                const SettingsOrigin& origin, DescriptionFiles& files) {
    std::remove(recordPath(siteFolder).c_str());
    Status written = writeSiteDescription(store, siteFolder, &files);
    if (written) {
        saveRecord(siteFolder, origin, files);
    }
    return written;
}

Status updateSiteDescription(CCfgContainter& store, const std::string& siteFolder) {
    SettingsOrigin origin = SettingsOrigin::inMemory(store);
    if (descriptionIsCurrent(siteFolder, origin)) {
        return Status::success();
    }
    DescriptionFiles files(siteFolder);
    return writeRecordedDescription(store, siteFolder, origin, files);
}

} // namespace twk
