#include "generator/engine/run_record.h"

#include "common/atomic_file.h"
#include "generator/engine/output_files.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace twk::engine {
namespace {

constexpr std::string_view recordMark = "kvtwg run record 2";
// The running generator: a rebuilt or updated one may write other bytes.
constexpr const char* generatorPath = "/proc/self/exe";

// FNV-1a: inputs are compared by content, and a change is never on purpose a collision.
std::uint64_t contentHash(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// Time stamps finer than this tell two changes apart only when they are further apart than
// the file system's clock step and the lag of the coarse clock it reads (a few milliseconds).
constexpr std::uint64_t fineGranularity = 50'000'000; // nanoseconds

// What tells one file on disk from another and from its own earlier states: any write,
// rename or permission change moves the change time, which nobody can set back. Where the
// times cannot tell a later change (see timesCanTell), the content hash does.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
    std::uint64_t changed = 0;
    std::uint64_t hashed = 0; // 1 when hash holds the content hash
    std::uint64_t hash = 0;

    bool operator==(const FileIdentity&) const = default;
};

std::uint64_t nanoseconds(const timespec& time) {
    return static_cast<std::uint64_t>(time.tv_sec) * 1000000000ull +
           static_cast<std::uint64_t>(time.tv_nsec);
}

std::uint64_t now() {
    timespec time{};
    ::clock_gettime(CLOCK_REALTIME, &time);
    return nanoseconds(time);
}

// Whether a change of the file after recordTime would move its times: not when the file
// system keeps whole seconds only (no nanoseconds in either time), nor when the file changed
// within the clock step before recordTime, so that a later change may get the same time.
bool timesCanTell(const FileIdentity& file, std::uint64_t recordTime) {
    bool wholeSeconds = file.modified % 1000000000ull == 0 && file.changed % 1000000000ull == 0;
    return !wholeSeconds && file.changed + fineGranularity < recordTime;
}

// The identity of a regular file (without its hash); none for anything else. Links are
// followed only for the generator itself.
std::optional<FileIdentity> identityOf(const std::string& path, RunRecord::StatFunction stat) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino),
                        static_cast<std::uint64_t>(status.st_size), nanoseconds(status.st_mtim),
                        nanoseconds(status.st_ctim)};
}

// The identity with the content hash where the times cannot tell; none when the file is no
// regular file or cannot be read.
std::optional<FileIdentity> recordedIdentityOf(const std::string& path,
                                               RunRecord::StatFunction stat,
                                               std::uint64_t recordTime) {
    std::optional<FileIdentity> file = identityOf(path, stat);
    if (file && !timesCanTell(*file, recordTime)) {
        Result<std::string> content = readPlainFile(path);
        if (!content) {
            return std::nullopt;
        }
        file->hashed = 1;
        file->hash = contentHash(content.value());
    }
    return file;
}

// The file still is the recorded one: same identity, and the same content where the record
// took its hash.
bool sameFile(const std::string& path, RunRecord::StatFunction stat, const FileIdentity& recorded) {
    std::optional<FileIdentity> file = identityOf(path, stat);
    if (!file || recorded.hashed > 1) {
        return false;
    }
    if (recorded.hashed == 1) {
        Result<std::string> content = readPlainFile(path);
        if (!content) {
            return false;
        }
        file->hashed = 1;
        file->hash = contentHash(content.value());
    }
    return *file == recorded;
}

std::string recordPath(const std::string& siteFolder) {
    return siteFolder + RunRecord::fileName;
}

// The record's fields, each ended by a line break: numbers in decimal, texts as their length,
// ":" and their bytes (so that any byte may stand in a name).
class FieldWriter {
  public:
    void number(std::uint64_t value) {
        digits(value);
        text_ += '\n';
    }
    void text(std::string_view value) {
        digits(value.size());
        text_ += ':';
        text_.append(value);
        text_ += '\n';
    }
    void identity(const FileIdentity& file) {
        for (std::uint64_t value : {file.device, file.inode, file.size, file.modified, file.changed,
                                    file.hashed, file.hash}) {
            number(value);
        }
    }
    const std::string& result() const { return text_; }

  private:
    void digits(std::uint64_t value) {
        char buffer[24];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        text_.append(buffer, end);
    }

    std::string text_;
};

// Reads the fields back; after the first malformed field every further one reads as failed.
class FieldReader {
  public:
    explicit FieldReader(std::string_view record) : rest_(record) {}

    bool good() const { return good_; }
    bool atEnd() const { return good_ && rest_.empty(); }

    std::uint64_t number() {
        std::uint64_t value = 0;
        std::size_t end = digits(value);
        good_ = good_ && end < rest_.size() && rest_[end] == '\n';
        return advance(end + 1) ? value : 0;
    }
    std::string text() {
        std::uint64_t length = 0;
        std::size_t end = digits(length);
        good_ = good_ && end < rest_.size() && rest_[end] == ':' &&
                length < rest_.size() - end - 1 && rest_[end + 1 + length] == '\n';
        if (!good_) {
            return {};
        }
        std::string value(rest_.substr(end + 1, length));
        advance(end + 2 + length);
        return value;
    }
    FileIdentity identity() {
        FileIdentity file;
        for (std::uint64_t* value : {&file.device, &file.inode, &file.size, &file.modified,
                                     &file.changed, &file.hashed, &file.hash}) {
            *value = number();
        }
        return file;
    }

  private:
    std::size_t digits(std::uint64_t& value) {
        if (!good_) {
            return 0;
        }
        auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        good_ = error == std::errc() && end != rest_.data();
        return static_cast<std::size_t>(end - rest_.data());
    }
    bool advance(std::size_t count) {
        if (good_) {
            rest_.remove_prefix(count);
        }
        return good_;
    }

    std::string_view rest_;
    bool good_ = true;
};

std::vector<std::string> sortedPages(const std::string& folder) {
    std::vector<std::string> names = sweptPages(folder);
    std::sort(names.begin(), names.end());
    return names;
}

bool inputHolds(const RunRecord::Input& input) {
    std::string path = input.lookedUp ? pathIgnoringCase(input.folder, input.name) : input.name;
    if (path != input.path) {
        return false;
    }
    InputText now = readInputText(path, input.limit);
    return static_cast<int>(now.outcome) == input.outcome && now.text.size() == input.length &&
           contentHash(now.text) == input.hash;
}

RunRecord::Input readInput(FieldReader& fields) {
    RunRecord::Input input;
    input.lookedUp = fields.number() != 0;
    input.folder = fields.text();
    input.name = fields.text();
    input.limit = fields.number();
    input.path = fields.text();
    input.outcome = static_cast<int>(fields.number());
    input.length = fields.number();
    input.hash = fields.number();
    return input;
}

bool outputsHold(FieldReader& fields, RunRecord::StatFunction stat) {
    std::uint64_t count = fields.number();
    for (std::uint64_t index = 0; fields.good() && index < count; ++index) {
        std::string path = fields.text();
        FileIdentity recorded = fields.identity();
        if (!fields.good() || !sameFile(path, stat, recorded)) {
            return false;
        }
    }
    return fields.good();
}

// The recorded folders are the swept ones, each once, and hold the same pages now.
bool sweptFoldersHold(FieldReader& fields, std::vector<std::string> sweptFolders) {
    if (fields.number() != sweptFolders.size()) {
        return false;
    }
    while (!sweptFolders.empty()) {
        auto folder = std::find(sweptFolders.begin(), sweptFolders.end(), fields.text());
        if (!fields.good() || folder == sweptFolders.end()) {
            return false;
        }
        std::vector<std::string> names = sortedPages(*folder);
        sweptFolders.erase(folder);
        if (fields.number() != names.size()) {
            return false;
        }
        for (const std::string& name : names) {
            if (fields.text() != name) {
                return false;
            }
        }
    }
    return fields.atEnd();
}

// The running generator: followed to the file it names.
int statFollowingLinks(const char* path, struct stat* status) {
    return ::stat(path, status);
}

} // namespace

RunRecord::RunRecord() : stat_(::lstat) {}

void RunRecord::noteInput(const std::string& folder, const std::string& name, std::size_t limit,
                          const std::string& path, const InputText& input) {
    inputs_.push_back({!folder.empty(), folder, name, limit, path, static_cast<int>(input.outcome),
                       input.text.size(), contentHash(input.text)});
}

void RunRecord::noteFile(const std::string& path) {
    noteInput({}, path, std::string::npos, path, readInputText(path));
}

void RunRecord::noteOutput(const std::string& path) {
    outputs_.insert(path);
}

void RunRecord::noteSweptFolder(const std::string& folder, std::vector<std::string> pages) {
    std::sort(pages.begin(), pages.end());
    sweptFolders_.emplace_back(folder, std::move(pages));
}

bool RunRecord::holds(const std::string& siteFolder, const std::string& descriptionName,
                      const std::vector<std::string>& sweptFolders) const {
    Result<std::string> record = readPlainFile(recordPath(siteFolder));
    if (!record) {
        return false;
    }
    FieldReader fields(record.value());
    if (fields.text() != recordMark) {
        return false;
    }
    FileIdentity generator = fields.identity();
    if (!fields.good() || !sameFile(generatorPath, statFollowingLinks, generator) ||
        fields.text() != descriptionName) {
        return false;
    }
    std::uint64_t count = fields.number();
    for (std::uint64_t index = 0; fields.good() && index < count; ++index) {
        if (Input input = readInput(fields); !fields.good() || !inputHolds(input)) {
            return false;
        }
    }
    return outputsHold(fields, stat_) && sweptFoldersHold(fields, sweptFolders);
}

void RunRecord::forget(const std::string& siteFolder) {
    ::unlink(recordPath(siteFolder).c_str());
}

void RunRecord::save(const std::string& siteFolder, const std::string& descriptionName) const {
    if (missedOutput_) {
        return;
    }
    // The record's own time: every output is in place, so a later change comes after it.
    std::uint64_t recordTime = now();
    std::optional<FileIdentity> generator =
        recordedIdentityOf(generatorPath, statFollowingLinks, recordTime);
    if (!generator) {
        return;
    }
    FieldWriter fields;
    fields.text(recordMark);
    fields.identity(*generator);
    fields.text(descriptionName);
    fields.number(inputs_.size());
    for (const Input& input : inputs_) {
        fields.number(input.lookedUp ? 1 : 0);
        fields.text(input.folder);
        fields.text(input.name);
        fields.number(input.limit);
        fields.text(input.path);
        fields.number(static_cast<std::uint64_t>(input.outcome));
        fields.number(input.length);
        fields.number(input.hash);
    }
    fields.number(outputs_.size());
    for (const std::string& path : outputs_) {
        std::optional<FileIdentity> file = recordedIdentityOf(path, stat_, recordTime);
        if (!file) {
            return;
        }
        fields.text(path);
        fields.identity(*file);
    }
    fields.number(sweptFolders_.size());
    for (const auto& [folder, pages] : sweptFolders_) {
        fields.text(folder);
        fields.number(pages.size());
        for (const std::string& name : pages) {
            fields.text(name);
        }
    }
    (void)writeFileAtomically(recordPath(siteFolder), fields.result());
}

} // namespace twk::engine
