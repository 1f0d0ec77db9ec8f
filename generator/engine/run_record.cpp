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

constexpr std::string_view recordMark = "kvtwg run record 3";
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
using FileIdentity = RunRecord::FileIdentity;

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
    void fail() { good_ = false; }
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

// The input as it reads now, and the path it is found at: a name looked up is found under
// its own spelling when that opens (as pathIgnoringCase finds it), else as pathIgnoringCase
// finds it.
std::pair<std::string, InputText> inputNow(const RunRecord::Input& input) {
    if (!input.lookedUp) {
        return {input.name, readInputText(input.name, input.limit)};
    }
    std::string exact = input.folder + input.name;
    InputText text = readInputText(exact, input.limit);
    if (text.outcome != InputText::Outcome::missing) {
        return {std::move(exact), std::move(text)};
    }
    std::string path = pathIgnoringCase(input.folder, input.name);
    return {path, path == exact ? std::move(text) : readInputText(path, input.limit)};
}

bool sameText(const RunRecord::Input& input, const InputText& now) {
    return static_cast<int>(now.outcome) == input.outcome && now.text.size() == input.length &&
           contentHash(now.text) == input.hash;
}

void writeInput(FieldWriter& fields, const RunRecord::Input& input) {
    fields.number(static_cast<std::uint64_t>(input.role));
    fields.number(input.lookedUp ? 1 : 0);
    fields.text(input.folder);
    fields.text(input.name);
    fields.number(input.limit);
    fields.text(input.path);
    fields.number(static_cast<std::uint64_t>(input.outcome));
    fields.number(input.length);
    fields.number(input.hash);
}

RunRecord::Input readInput(FieldReader& fields) {
    RunRecord::Input input;
    std::uint64_t role = fields.number();
    input.role = role == 1 ? InputRole::pageText : InputRole::global;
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

// The style texts of a classic piece, in their order in TranslationStyles.
std::vector<std::string*> styleTexts(TranslationStyles& styles) {
    return {&styles.mainClass,      &styles.paragraphClass,  &styles.headline1Class,
            &styles.headline2Class, &styles.smallPrintClass, &styles.anchorClass,
            &styles.subAnchorClass, &styles.userFilesPrefix};
}

// The pieces refer to their page text by its index among the inputs, and to the styles of
// classic pieces by their index in a table (thousands of pieces share a few styles).
class PieceWriter {
  public:
    explicit PieceWriter(const std::vector<RunRecord::Input>& inputs) {
        for (std::size_t index = 0; index < inputs.size(); ++index) {
            if (inputs[index].role == InputRole::pageText) {
                textIndexes_.try_emplace(inputs[index].path, index);
            }
        }
    }

    // False when a piece names a text that is not among the inputs.
    bool write(FieldWriter& fields, const std::vector<TextPiece>& pieces) {
        fields.number(pieces.size());
        for (const TextPiece& piece : pieces) {
            auto text = textIndexes_.find(piece.textPath);
            if (text == textIndexes_.end()) {
                return false;
            }
            fields.number(static_cast<std::uint64_t>(piece.form));
            fields.number(text->second);
            fields.number(piece.offset);
            fields.number(piece.length);
            if (piece.form == TextPiece::Form::classic) {
                fields.number(styleIndex(piece.styles));
                fields.number(piece.imagesCounted ? 1 : 0);
                fields.number(static_cast<std::uint64_t>(piece.images));
            } else {
                fields.text(piece.firstImage);
                fields.number(piece.headlined ? 1 : 0);
                fields.number(piece.imageSources.size());
                for (const std::string& source : piece.imageSources) {
                    fields.text(source);
                }
            }
        }
        return true;
    }

    void writeStyles(FieldWriter& fields) const {
        fields.number(styles_.size());
        for (TranslationStyles styles : styles_) {
            for (std::string* text : styleTexts(styles)) {
                fields.text(*text);
            }
        }
    }

  private:
    std::uint64_t styleIndex(const TranslationStyles& styles) {
        auto known = std::find(styles_.begin(), styles_.end(), styles);
        if (known == styles_.end()) {
            styles_.push_back(styles);
            return styles_.size() - 1;
        }
        return static_cast<std::uint64_t>(known - styles_.begin());
    }

    std::map<std::string, std::size_t> textIndexes_;
    std::vector<TranslationStyles> styles_;
};

std::vector<TextPiece> readPieces(FieldReader& fields, const std::vector<RunRecord::Input>& inputs,
                                  const std::vector<TranslationStyles>& styles) {
    std::vector<TextPiece> pieces;
    std::uint64_t count = fields.number();
    for (std::uint64_t index = 0; fields.good() && index < count; ++index) {
        TextPiece piece;
        std::uint64_t form = fields.number();
        std::uint64_t text = fields.number();
        if (form > 1 || text >= inputs.size() || inputs[text].role != InputRole::pageText) {
            fields.fail();
            break;
        }
        piece.form = form == 0 ? TextPiece::Form::classic : TextPiece::Form::modern;
        piece.textPath = inputs[text].path;
        piece.offset = fields.number();
        piece.length = fields.number();
        if (piece.form == TextPiece::Form::classic) {
            std::uint64_t style = fields.number();
            if (style >= styles.size()) {
                fields.fail();
                break;
            }
            piece.styles = styles[style];
            piece.imagesCounted = fields.number() != 0;
            piece.images = static_cast<int>(fields.number());
        } else {
            piece.firstImage = fields.text();
            piece.headlined = fields.number() != 0;
            std::uint64_t sources = fields.number();
            for (std::uint64_t source = 0; fields.good() && source < sources; ++source) {
                piece.imageSources.push_back(fields.text());
            }
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The running generator: followed to the file it names.
int statFollowingLinks(const char* path, struct stat* status) {
    return ::stat(path, status);
}

// The recorded folders are the swept ones, each once, and hold the same pages now.
bool sweptFoldersHold(const std::vector<std::pair<std::string, std::vector<std::string>>>& recorded,
                      std::vector<std::string> sweptFolders) {
    if (recorded.size() != sweptFolders.size()) {
        return false;
    }
    for (const auto& [folder, pages] : recorded) {
        auto known = std::find(sweptFolders.begin(), sweptFolders.end(), folder);
        if (known == sweptFolders.end() || sortedPages(folder) != pages) {
            return false;
        }
        sweptFolders.erase(known);
    }
    return true;
}

} // namespace

RunRecord::RunRecord() : stat_(::lstat) {}

void RunRecord::noteInput(const std::string& folder, const std::string& name, std::size_t limit,
                          const std::string& path, const InputText& input, InputRole role) {
    Input noted{role,
                !folder.empty(),
                folder,
                name,
                limit,
                path,
                static_cast<int>(input.outcome),
                input.text.size(),
                contentHash(input.text)};
    // The variants read the same texts: each is checked once.
    std::string key = std::to_string(static_cast<int>(role)) + '\n' + folder + '\n' + name + '\n' +
                      std::to_string(noted.limit) + '\n' + path + '\n' +
                      std::to_string(noted.outcome) + '\n' + std::to_string(noted.length) + '\n' +
                      std::to_string(noted.hash);
    if (notedInputs_.insert(std::move(key)).second) {
        inputs_.push_back(std::move(noted));
    }
}

void RunRecord::noteFile(const std::string& path) {
    noteInput({}, path, std::string::npos, path, readInputText(path));
}

void RunRecord::noteOutput(const std::string& path, std::vector<TextPiece> pieces) {
    pieces_.insert_or_assign(path, std::move(pieces));
}

void RunRecord::noteSweptFolder(const std::string& folder, std::vector<std::string> pages) {
    std::sort(pages.begin(), pages.end());
    sweptFolders_.emplace_back(folder, std::move(pages));
}

bool RunRecord::read(const std::string& siteFolder, const std::string& descriptionName) {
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
        inputs_.push_back(readInput(fields));
    }
    std::vector<TranslationStyles> styles(fields.number());
    for (TranslationStyles& style : styles) {
        for (std::string* text : styleTexts(style)) {
            *text = fields.text();
        }
    }
    count = fields.number();
    for (std::uint64_t index = 0; fields.good() && index < count; ++index) {
        std::string path = fields.text();
        identities_[path] = fields.identity();
        pieces_[path] = readPieces(fields, inputs_, styles);
    }
    count = fields.number();
    for (std::uint64_t index = 0; fields.good() && index < count; ++index) {
        std::string folder = fields.text();
        std::vector<std::string> pages(fields.number());
        for (std::string& page : pages) {
            page = fields.text();
        }
        sweptFolders_.emplace_back(std::move(folder), std::move(pages));
    }
    return fields.atEnd();
}

RunRecord::Check RunRecord::checkLast(const std::string& siteFolder,
                                      const std::string& descriptionName,
                                      const std::vector<std::string>& sweptFolders) {
    Check check;
    if (!read(siteFolder, descriptionName)) {
        return check;
    }
    for (const Input& input : inputs_) {
        if (input.role == InputRole::pageText && check.changedTexts.count(input.path)) {
            continue;
        }
        auto [path, now] = inputNow(input);
        if (path != input.path) {
            return check;
        }
        if (sameText(input, now)) {
            continue;
        }
        // A page text may change its content, but not whether it can be read.
        if (input.role != InputRole::pageText || static_cast<int>(now.outcome) != input.outcome) {
            return check;
        }
        check.changedTexts.emplace(path, std::move(now));
    }
    for (const auto& [path, identity] : identities_) {
        if (!sameFile(path, stat_, identity)) {
            return check;
        }
    }
    if (!sweptFoldersHold(sweptFolders_, sweptFolders)) {
        return check;
    }
    check.outcome = check.changedTexts.empty() ? Check::Outcome::nothing : Check::Outcome::texts;
    return check;
}

bool RunRecord::holds(const std::string& siteFolder, const std::string& descriptionName,
                      const std::vector<std::string>& sweptFolders) {
    return checkLast(siteFolder, descriptionName, sweptFolders).outcome == Check::Outcome::nothing;
}

void RunRecord::replaceOutput(const std::string& path, std::vector<TextPiece> pieces) {
    identities_.erase(path);
    pieces_[path] = std::move(pieces);
}

void RunRecord::replaceText(const std::string& path, const InputText& input) {
    for (Input& known : inputs_) {
        if (known.role == InputRole::pageText && known.path == path) {
            known.length = input.text.size();
            known.hash = contentHash(input.text);
        }
    }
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
        writeInput(fields, input);
    }
    // The styles table comes before the outputs that refer to it, so it is written last into
    // a record of its own and the two are joined.
    PieceWriter pieceWriter(inputs_);
    FieldWriter outputs;
    outputs.number(pieces_.size());
    for (const auto& [path, pieces] : pieces_) {
        auto recorded = identities_.find(path);
        std::optional<FileIdentity> file = recorded != identities_.end()
                                               ? std::optional(recorded->second)
                                               : recordedIdentityOf(path, stat_, recordTime);
        if (!file) {
            return;
        }
        outputs.text(path);
        outputs.identity(*file);
        if (!pieceWriter.write(outputs, pieces)) {
            return;
        }
    }
    pieceWriter.writeStyles(fields);
    outputs.number(sweptFolders_.size());
    for (const auto& [folder, pages] : sweptFolders_) {
        outputs.text(folder);
        outputs.number(pages.size());
        for (const std::string& name : pages) {
            outputs.text(name);
        }
    }
    (void)writeFileAtomically(recordPath(siteFolder), fields.result() + outputs.result());
}

} // namespace twk::engine
