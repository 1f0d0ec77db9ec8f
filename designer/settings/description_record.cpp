/*
 * Avoids rewriting the site description when nothing it depends on has changed. After a successful
 * write, a record is stored in the site folder with the stamp and version of the running program,
 * the origin of the settings and the identity of each noted file. The next update reads that
 * record and skips the write only if all of these still match. A missing, damaged or outdated
 * record leads to a new write, so losing one costs time but not correctness.
 */
#include "designer/settings/description_record.h"

#include "common/atomic_file.h"
#include "common/record_fields.h"
#include "common/version.h"
#include "designer/settings/site_description_writer.h"
#include "designer/shell/file_utils.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace twk {
namespace {

// The marks frame the record: readRecord refuses a text that does not begin with the first and
// finish with the second. A change to the field layout needs a new first mark, or old records
// would be read by the wrong layout.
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

// stat follows the link, so the stamp is that of the executable file. None when its status cannot
// be read or gives no stamp.
std::optional<FileStamp> programStamp() {
    struct stat status {};
    return ::stat(programPath, &status) == 0 ? stampOf(status) : std::nullopt;
}

// A path a record may name: one inside the site folder, as the writer's files all are.
bool insideSite(std::string_view path) {
    if (path.empty() || path.front() == '/') {
        return false;
    }
    // Checks each part between slashes: "a/../b" is refused at its second part, while "a/..b"
    // passes because only a part equal to ".." can climb out.
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The kinds that readRecord accepts; one left out here would make it refuse records that name it.
constexpr NotedFile::Kind kinds[] = {NotedFile::Kind::input, NotedFile::Kind::output,
                                     NotedFile::Kind::folder};

// The order of the fields must match readRecord exactly. The store hash is written as a flag and a
// number, so that no hash and a hash of 0 stay different.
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
    // Stopping at the first bad field keeps a damaged, huge count from running the loop on.
    for (std::uint64_t index = 0; fields.good() && index < count; ++index) {
        NotedFile file;
        std::uint64_t kind = fields.number();
        auto known = std::find_if(std::begin(kinds), std::end(kinds), [&](NotedFile::Kind k) {
            return static_cast<std::uint64_t>(k) == kind;
        });
        file.path = fields.text();
        // The path is later joined to the site folder and looked up there, so it must not lead
        // outside.
        if (known == std::end(kinds) || !insideSite(file.path)) {
            return std::nullopt;
        }
        file.kind = *known;
        file.stamp = fields.stamp();
        file.hashed = fields.number() == 1;
        file.hash = fields.number();
        record.files.push_back(std::move(file));
    }
    // Checks the fields before it too: a cut text lacks the end mark, and extra text after the
    // mark is refused as well.
    if (fields.text() != endMark || !fields.good() || !fields.atEnd()) {
        return std::nullopt;
    }
    return record;
}

void saveRecord(const std::string& siteFolder, const SettingsOrigin& origin,
                const DescriptionFiles& files) {
    // Outputs are identified at this moment, so this must run after the writer has finished with
    // them.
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

// Hashes the text that Save would write, so the order of sections and entries counts as well as
// their values.
SettingsOrigin SettingsOrigin::inMemory(const CCfgContainter& store) {
    return {contentHash(store.fileText())};
}

bool descriptionIsCurrent(const std::string& siteFolder, const SettingsOrigin& origin,
                          StatFunction stat) {
    Result<std::string> text = readPlainFile(recordPath(siteFolder));
    std::optional<Record> record = text ? readRecord(text.value()) : std::nullopt;
    // An unreadable program stamp is none, which never equals the recorded one, so the description
    // then counts as outdated.
    if (!record || record->program != programStamp() || record->version != programVersion ||
        record->origin != origin) {
        return false;
    }
    // Comes last because it needs the status, and sometimes the content, of the recorded files; it
    // stops at the first that differs.
    return std::all_of(record->files.begin(), record->files.end(),
                       [&](const NotedFile& file) { return stillHolds(siteFolder, file, stat); });
}

Status writeRecordedDescription(CCfgContainter& store, const std::string& siteFolder,
                                const SettingsOrigin& origin, DescriptionFiles& files) {
    // The old record goes before any file is touched. If the write fails or is interrupted, no
    // record is left to vouch for half-written files.
    std::remove(recordPath(siteFolder).c_str());
    Status written = writeSiteDescription(store, siteFolder, &files);
    if (written) {
        saveRecord(siteFolder, origin, files);
    }
    return written;
}

Status updateSiteDescription(CCfgContainter& store, const std::string& siteFolder) {
    // Taken before the write, because the writer receives a store it may change; the record should
    // describe the settings the write began with.
    SettingsOrigin origin = SettingsOrigin::inMemory(store);
    if (descriptionIsCurrent(siteFolder, origin)) {
        return Status::success();
    }
    DescriptionFiles files(siteFolder);
    return writeRecordedDescription(store, siteFolder, origin, files);
}

} // namespace twk
