#include "generator/engine/run_record.h"

#include "common/atomic_file.h"
#include "common/mapped_file.h"
#include "common/ordered_work.h"
#include "common/record_fields.h"
#include "common/scrambled_file.h"
#include "common/text_forms.h"
#include "generator/engine/output_files.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <unordered_map>

namespace twk::engine {
namespace {

constexpr std::string_view recordMark = "kvtwg run record 7";
// The running generator: a rebuilt or updated one may write other bytes.
const std::string generatorPath = "/proc/self/exe";

// Where the times cannot tell a later change of a file (see timesCanTell), the content hash
// does.
using FileIdentity = RunRecord::FileIdentity;

// A file by the folder it is in (an open folder, or AT_FDCWD) and its name there, and by its
// path.
struct FileAt {
    int folder = AT_FDCWD;
    const char* name = nullptr;
    const std::string& path;

    explicit FileAt(const std::string& path) : name(path.c_str()), path(path) {}
    FileAt(int folder, const char* name, const std::string& path)
        : folder(folder), name(name), path(path) {}
};

// The identity of a regular file (without its hash); none for anything else. Links are
// followed only for the generator itself.
std::optional<FileIdentity> identityOf(const FileAt& file, RunRecord::StatFunction stat) {
    struct stat status {};
    if (stat(file.folder, file.name, &status) != 0) {
        return std::nullopt;
    }
    std::optional<FileStamp> stamp = stampOf(status);
    return stamp ? std::optional(FileIdentity{*stamp}) : std::nullopt;
}

// The identity with the content hash where the times cannot tell; none when the file is no
// regular file or cannot be read.
std::optional<FileIdentity> recordedIdentityOf(const std::string& path,
                                               RunRecord::StatFunction stat,
                                               std::uint64_t recordTime) {
    std::optional<FileIdentity> file = identityOf(FileAt(path), stat);
    if (file && !timesCanTell(file->stamp, recordTime)) {
        Result<std::string> content = readPlainFile(path);
        if (!content) {
            return std::nullopt;
        }
        file->hashed = 1;
        file->hash = contentHash(content.value());
    }
    return file;
}

// The identity of a file as its writer left it, with the hash of the bytes it wrote where the
// times cannot tell.
FileIdentity createdIdentity(const CreatedFile& file, std::uint64_t recordTime) {
    FileIdentity identity{*file.stamp};
    if (!timesCanTell(*file.stamp, recordTime)) {
        identity.hashed = 1;
        identity.hash = file.hash;
    }
    return identity;
}

// The file still is the recorded one: same identity, and the same content where the record
// took its hash.
bool sameFile(const FileAt& at, RunRecord::StatFunction stat, const FileIdentity& recorded) {
    std::optional<FileIdentity> file = identityOf(at, stat);
    if (!file || recorded.hashed > 1) {
        return false;
    }
    if (recorded.hashed == 1) {
        Result<std::string> content = readPlainFile(at.path);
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

void writeIdentity(FieldWriter& fields, const FileIdentity& file) {
    fields.stamp(file.stamp);
    fields.number(file.hashed);
    fields.number(file.hash);
}

FileIdentity readIdentity(FieldReader& fields) {
    FileIdentity file{fields.stamp()};
    file.hashed = fields.number();
    file.hash = fields.number();
    return file;
}

// An output entry of a record read: the output's path, its identity and its piece fields.
struct RecordedOutput {
    std::string_view path;
    FileIdentity identity;
    std::string_view pieces;

    static RecordedOutput of(std::string_view entry) {
        FieldReader fields(entry);
        std::string_view path = fields.textView();
        FileIdentity identity = readIdentity(fields);
        return {path, identity, fields.textView()};
    }
};

std::string_view pathOf(std::string_view entry) {
    return FieldReader(entry).textView();
}

// The stamps of the text as read that can tell a later change.
void takeStamps(RunRecord::Input& noted, const InputText& input) {
    noted.stamped = input.stamp && timesCanTell(*input.stamp, input.stampTime);
    noted.stamp = noted.stamped ? *input.stamp : FileStamp{};
    noted.folderStamped = noted.lookedUp && input.searchedFolder;
    noted.folderStamp = noted.folderStamped ? *input.searchedFolder : FileStamp{};
}

// The input as it reads now, and the path it is found at.
FoundText inputNow(const RunRecord::Input& input) {
    if (!input.lookedUp) {
        return {input.name, readInputText(input.name, input.limit)};
    }
    return readIgnoringCase(input.folder, input.name, input.limit);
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
    fields.number(input.stamped ? 1 : 0);
    fields.stamp(input.stamp);
    fields.number(input.folderStamped ? 1 : 0);
    fields.stamp(input.folderStamp);
}

// The fewest bytes an input's fields take in a record: two for each of its 21 fields.
constexpr std::size_t minimumInputBytes = 42;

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
    input.stamped = fields.number() != 0;
    input.stamp = fields.stamp();
    input.folderStamped = fields.number() != 0;
    input.folderStamp = fields.stamp();
    return input;
}

// The style texts of a classic piece, in their order in TranslationStyles.
std::vector<std::string*> styleTexts(TranslationStyles& styles) {
    return {&styles.mainClass,      &styles.paragraphClass,  &styles.headline1Class,
            &styles.headline2Class, &styles.smallPrintClass, &styles.anchorClass,
            &styles.subAnchorClass, &styles.userFilesPrefix};
}

// The pieces refer to their page text by its index among the inputs, to the styles of
// classic pieces by their index in a table (thousands of pieces share a few styles), and to
// names and titles by their index among the description values (twice it, and one more for
// a value that stands as UTF-8 HTML); the place of a name or title counts from the end of
// the one before it, and its length is that of its text in its form.
void writeTextPiece(FieldWriter& fields, const TextPiece& piece, std::size_t text,
                    std::uint64_t style) {
    fields.number(static_cast<std::uint64_t>(piece.form));
    fields.number(text);
    fields.number(piece.offset);
    fields.number(piece.length);
    if (piece.form == TextPiece::Form::classic) {
        fields.number(style);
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

void writeStyles(FieldWriter& fields, const std::vector<TranslationStyles>& table) {
    fields.number(table.size());
    for (TranslationStyles styles : table) {
        for (std::string* text : styleTexts(styles)) {
            fields.text(*text);
        }
    }
}

// Reads the fields of a piece after its form and text: the styles of a classic piece are
// looked up in styles, or only checked against their count when styles is null.
void readPieceRest(FieldReader& fields, TextPiece& piece, std::size_t styleCount,
                   const std::vector<TranslationStyles>* styles) {
    piece.offset = fields.number();
    piece.length = fields.number();
    if (piece.form == TextPiece::Form::classic) {
        std::uint64_t style = fields.number();
        if (style >= styleCount) {
            fields.fail();
            return;
        }
        if (styles) {
            piece.styles = (*styles)[style];
        }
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
}

// What the record says of the pieces of one output, and how much of it is read.
struct PieceFormat {
    const std::vector<RunRecord::Input>& inputs;
    std::size_t styleCount;
    const std::vector<TranslationStyles>* styles; // null: styles are not copied into pieces
    const std::vector<std::array<std::size_t, 2>>& valueLengths; // plain, as HTML
};

// Goes through the pieces that pieceFields wrote into recorded, calling text(piece, text
// index) for each text piece, complete when format.styles is given, and value(offset,
// length, value index, html) for each name or title (unless value is null: then they are not
// read); false when they do not fit the format.
template <typename Text, typename Value>
bool forEachPiece(std::string_view recorded, const PieceFormat& format, const Text& text,
                  const Value& value) {
    FieldReader fields(recorded);
    std::uint64_t count = fields.number();
    for (std::uint64_t index = 0; fields.good() && index < count; ++index) {
        TextPiece piece;
        std::uint64_t form = fields.number();
        std::uint64_t input = fields.number();
        if (form > 1 || input >= format.inputs.size() ||
            format.inputs[input].role != InputRole::pageText) {
            return false;
        }
        piece.form = form == 0 ? TextPiece::Form::classic : TextPiece::Form::modern;
        readPieceRest(fields, piece, format.styleCount, format.styles);
        if (fields.good()) {
            text(std::move(piece), input);
        }
    }
    if constexpr (std::is_null_pointer_v<Value>) {
        return fields.good();
    }
    count = fields.number();
    std::size_t end = 0;
    for (std::uint64_t index = 0; fields.good() && index < count; ++index) {
        std::size_t offset = end + fields.number();
        std::uint64_t known = fields.number();
        if (known / 2 >= format.valueLengths.size()) {
            return false;
        }
        bool html = known % 2 == 1;
        std::size_t length = format.valueLengths[known / 2][html ? 1 : 0];
        if constexpr (!std::is_null_pointer_v<Value>) {
            if (fields.good()) {
                value(offset, length, known / 2, html);
            }
        }
        end = offset + length;
    }
    return fields.atEnd();
}

// The pieces that pieceFields wrote into recorded; none when they do not fit the inputs,
// styles and values.
std::optional<OutputPieces> readPieces(std::string_view recorded,
                                       const std::vector<RunRecord::Input>& inputs,
                                       const std::vector<TranslationStyles>& styles,
                                       const DescriptionValues& values,
                                       const std::vector<std::array<std::size_t, 2>>& lengths) {
    OutputPieces pieces;
    bool fit = forEachPiece(
        recorded, {inputs, styles.size(), &styles, lengths},
        [&](TextPiece piece, std::uint64_t text) {
            piece.textPath = inputs[text].path;
            pieces.texts.push_back(std::move(piece));
        },
        [&](std::size_t offset, std::size_t length, std::uint64_t value, bool html) {
            pieces.values.push_back({offset, length, values.values[value].first, html});
        });
    return fit ? std::optional(std::move(pieces)) : std::nullopt;
}

// The running generator: followed to the file it names.
int statFollowingLinks(int folder, const char* name, struct stat* status) {
    return ::fstatat(folder, name, status, 0);
}

int statOfLink(int folder, const char* name, struct stat* status) {
    return ::fstatat(folder, name, status, AT_SYMLINK_NOFOLLOW);
}

// An output folder opened for the status of its files, one at a time.
class OpenFolder {
  public:
    OpenFolder() = default;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder() { close(); }

    // The file at path, relative to its folder (opened when it is another than the last).
    FileAt at(const std::string& path) {
        std::size_t slash = path.rfind('/');
        if (slash == std::string::npos) {
            return FileAt(path);
        }
        std::string_view folder(path.data(), slash + 1);
        if (folder != name_) {
            close();
            name_ = folder;
            fd_ = ::open(name_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        return fd_ < 0 ? FileAt(path) : FileAt(fd_, path.c_str() + slash + 1, path);
    }

  private:
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = -1;
    }

    std::string name_;
    int fd_ = -1;
};

// The entries of the folder searched for the input are the ones it had then, so a search now
// finds what it found.
bool sameFolder(const RunRecord::Input& input) {
    struct stat status {};
    if (!input.folderStamped || ::stat(input.folder.c_str(), &status) != 0) {
        return false;
    }
    std::optional<FileStamp> stamp = folderStampOf(status);
    return stamp && *stamp == input.folderStamp;
}

// The input is the very file that was read, unchanged since, at the path it was found at
// (or still missing): the stamps tell, without reading it. Links are followed, as when it
// was read.
bool sameStamp(const RunRecord::Input& input, OpenFolder& folder) {
    if (input.folderStamped) {
        if (!sameFolder(input)) {
            return false;
        }
        if (input.outcome == static_cast<int>(InputText::Outcome::missing)) {
            return true;
        }
    } else if ((input.lookedUp ? input.folder + input.name : input.name) != input.path) {
        return false;
    }
    if (!input.stamped) {
        return false;
    }
    FileAt file = folder.at(input.path);
    struct stat status {};
    if (::fstatat(file.folder, file.name, &status, 0) != 0) {
        return false;
    }
    std::optional<FileStamp> stamp = stampOf(status);
    return stamp && *stamp == input.stamp;
}

// The recorded folders are the ones there now, each holding the same pages.
bool sweptFoldersHold(const std::vector<std::pair<std::string, std::vector<std::string>>>& recorded,
                      const OutputListing& listing) {
    if (recorded.size() != listing.size()) {
        return false;
    }
    return std::all_of(recorded.begin(), recorded.end(), [&](const auto& folder) {
        auto now = listing.find(folder.first);
        return now != listing.end() && now->second == folder.second;
    });
}

// The first page the record names in each swept folder is there.
bool firstPagesThere(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& recorded) {
    return std::all_of(recorded.begin(), recorded.end(), [](const auto& folder) {
        struct stat status {};
        return folder.second.empty() ||
               ::lstat((folder.first + folder.second.front()).c_str(), &status) == 0;
    });
}

// About the bytes an output entry takes in a record besides its path and pieces.
constexpr std::size_t identityRoom = 160;
// The inputs and outputs are checked on up to one thread per core, at most this many: the time
// goes to the system's work for the status of each file, which runs on every core at once.
constexpr std::size_t maxCheckThreads = 8;
constexpr std::size_t filesPerThread = 256;

// Calls check(first, end) for shares of [0, count) on up to one thread per core (at most
// maxCheckThreads, this one among them) and waits for all of them.
template <typename Check> void inShares(std::size_t count, const Check& check) {
    std::size_t threads =
        std::min(workerThreads(maxCheckThreads), std::max<std::size_t>(1, count / filesPerThread));
    std::size_t share = (count + threads - 1) / threads;
    std::vector<std::thread> helpers;
    for (std::size_t thread = 1; thread < threads; ++thread) {
        helpers.emplace_back(check, thread * share, std::min(count, (thread + 1) * share));
    }
    check(0, std::min(count, share));
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

// The parts of a record as it is written: its bytes as views, one after the other, of the
// fields made for it and of the bytes it keeps from the record read; views that follow each
// other in memory are joined.
class RecordParts {
  public:
    // The fields made here, which go after the parts so far: the same writer all along, which
    // keep empties.
    FieldWriter& fields() { return made_; }
    // Bytes of the record read, after the fields made so far.
    void keep(std::string_view bytes) {
        takeFields();
        add(bytes);
    }
    const std::vector<std::string_view>& views() {
        takeFields();
        return views_;
    }

  private:
    void add(std::string_view part) {
        if (!views_.empty() && views_.back().data() + views_.back().size() == part.data()) {
            views_.back() =
                std::string_view(views_.back().data(), views_.back().size() + part.size());
        } else if (!part.empty()) {
            views_.push_back(part);
        }
    }
    void takeFields() {
        if (!made_.result().empty()) {
            add(std::string_view(taken_.emplace_back(made_.take())));
        }
        made_ = FieldWriter(); // what take leaves, made plain
    }

    FieldWriter made_;
    std::deque<std::string> taken_; // stays in place as it grows
    std::vector<std::string_view> views_;
};

} // namespace

RunRecord::RunRecord() : stat_(statOfLink) {}

RunRecord::Input RunRecord::inputOf(const std::string& folder, const std::string& name,
                                    std::size_t limit, const std::string& path,
                                    const InputText& input, InputRole role) {
    Input noted{.role = role,
                .lookedUp = !folder.empty(),
                .folder = folder,
                .name = name,
                .limit = limit,
                .path = path,
                .outcome = static_cast<int>(input.outcome),
                .length = input.text.size(),
                .hash = contentHash(input.text)};
    takeStamps(noted, input);
    return noted;
}

void RunRecord::noteInput(const std::string& folder, const std::string& name, std::size_t limit,
                          const std::string& path, const InputText& input, InputRole role) {
    noteInput(inputOf(folder, name, limit, path, input, role));
}

void RunRecord::noteInput(Input noted) {
    notes_.post([this, noted = std::move(noted)]() mutable { addInput(std::move(noted)); });
}

void RunRecord::noteInputs(std::vector<Input> noted) {
    notes_.post([this, noted = std::move(noted)]() mutable {
        for (Input& input : noted) {
            addInput(std::move(input));
        }
    });
}

void RunRecord::addInput(Input noted) {
    // The variants read the same texts: each is checked once.
    std::string key = std::to_string(static_cast<int>(noted.role)) + '\n' + noted.folder + '\n' +
                      noted.name + '\n' + std::to_string(noted.limit) + '\n' + noted.path + '\n' +
                      std::to_string(noted.outcome) + '\n' + std::to_string(noted.length) + '\n' +
                      std::to_string(noted.hash);
    if (notedInputs_.insert(std::move(key)).second) {
        if (noted.role == InputRole::pageText) {
            textIndexes_.try_emplace(noted.path, inputs_.size());
        }
        inputs_.push_back(std::move(noted));
    }
}

void RunRecord::noteFile(const std::string& path) {
    noteInput({}, path, std::string::npos, path, readInputText(path));
}

void RunRecord::noteOutput(std::string path, OutputPieces pieces,
                           std::shared_ptr<const CreatedFile> created) {
    notes_.post([this, path = std::move(path), pieces = std::move(pieces),
                 created = std::move(created)]() mutable {
        valuesLost_ = valuesLost_ || pieces.valuesLost;
        outputs_.insert_or_assign(path, Output{pieceFields(pieces), std::move(created)});
    });
}

void RunRecord::loseValues() {
    notes_.post([this] {
        valuesLost_ = true;
        valuesReplaced_ = true;
    });
}

void RunRecord::noteMissedOutput() {
    notes_.post([this] { missedOutput_ = true; });
}

std::string RunRecord::pieceFields(const OutputPieces& pieces) {
    FieldWriter fields;
    fields.number(pieces.texts.size());
    for (const TextPiece& piece : pieces.texts) {
        auto text = textIndexes_.find(piece.textPath);
        if (text == textIndexes_.end()) {
            unrecordable_ = true; // a page text the run did not note
            return {};
        }
        writeTextPiece(fields, piece, text->second,
                       piece.form == TextPiece::Form::classic ? styleIndex(piece.styles) : 0);
    }
    std::vector<std::pair<const ValueSpan*, std::size_t>> spans;
    for (const ValueSpan& span : pieces.values) {
        auto value = valueIndexes_.find(span.key);
        if (value != valueIndexes_.end() &&
            valueLengths_[value->second][span.html ? 1 : 0] == span.length) {
            spans.emplace_back(&span, value->second * 2 + (span.html ? 1 : 0));
        } else {
            valuesLost_ = true; // a name of another file than the description
        }
    }
    std::sort(spans.begin(), spans.end(),
              [](const auto& a, const auto& b) { return a.first->offset < b.first->offset; });
    fields.number(spans.size());
    std::size_t end = 0;
    for (const auto& [span, index] : spans) {
        fields.number(span->offset - end);
        fields.number(index);
        end = span->offset + span->length;
    }
    return fields.result();
}

std::uint64_t RunRecord::styleIndex(const TranslationStyles& styles) {
    auto known = std::find(styles_.begin(), styles_.end(), styles);
    if (known == styles_.end()) {
        styles_.push_back(styles);
        return styles_.size() - 1;
    }
    return static_cast<std::uint64_t>(known - styles_.begin());
}

void RunRecord::indexValues() {
    valueIndexes_.clear();
    valueLengths_.clear();
    for (std::size_t index = 0; index < values_.values.size(); ++index) {
        const auto& [key, text] = values_.values[index];
        valueIndexes_.try_emplace(key, index);
        valueLengths_.push_back({text.size(), valueForm(text, true).size()});
    }
}

void RunRecord::noteDescriptionValues(DescriptionValues values, std::vector<std::string> names) {
    notes_.post([this, values = std::move(values), names = std::move(names)]() mutable {
        addDescriptionValues(std::move(values), names);
    });
}

void RunRecord::addDescriptionValues(DescriptionValues values,
                                     const std::vector<std::string>& names) {
    values_ = std::move(values);
    valuesNoted_ = true;
    valuesReplaced_ = true;
    indexValues();
    objectNameHashes_.clear();
    for (const std::string& name : names) {
        objectNameHashes_.push_back(contentHash(name));
    }
    std::sort(objectNameHashes_.begin(), objectNameHashes_.end());
}

void RunRecord::noteSweptFolder(std::string folder, std::vector<std::string> pages) {
    notes_.post([this, folder = std::move(folder), pages = std::move(pages)]() mutable {
        std::sort(pages.begin(), pages.end());
        sweptFolders_.emplace_back(std::move(folder), std::move(pages));
    });
}

bool RunRecord::read(const std::string& siteFolder, const std::string& descriptionName,
                     const std::function<bool()>& sweptFoldersRead) {
    Result<MappedFile> record = MappedFile::open(recordPath(siteFolder));
    if (!record) {
        return false;
    }
    recordFile_ = std::move(record.value());
    FieldReader fields(recordFile_.bytes());
    if (fields.textView() != recordMark) {
        return false;
    }
    FileIdentity generator = readIdentity(fields);
    if (!fields.good() || !sameFile(FileAt(generatorPath), statFollowingLinks, generator) ||
        fields.textView() != descriptionName) {
        return false;
    }
    std::uint64_t count = fields.count();
    for (std::uint64_t index = 0; fields.good() && index < count; ++index) {
        std::string folder = fields.text();
        std::vector<std::string> pages(fields.count());
        for (std::string& page : pages) {
            page = fields.text();
        }
        sweptFolders_.emplace_back(std::move(folder), std::move(pages));
    }
    if (!fields.good() || !sweptFoldersRead()) {
        return false;
    }
    count = fields.count();
    // Room for them at once (a fresh page costs more than the reading of its fields), as many as
    // the rest of the record can hold.
    inputs_.reserve(std::min<std::uint64_t>(count, fields.rest().size() / minimumInputBytes));
    for (std::uint64_t index = 0; fields.good() && index < count; ++index) {
        std::string_view start = fields.rest();
        inputs_.push_back(readInput(fields));
        inputs_.back().recordedEntry = start.substr(0, start.size() - fields.rest().size());
        if (inputs_.back().role == InputRole::pageText) {
            textIndexes_.try_emplace(inputs_.back().path, index);
        }
    }
    recordedValues_ = fields.textView();
    std::uint64_t styles = fields.count();
    for (std::uint64_t index = 0; fields.good() && index < styles; ++index) {
        for (std::string* text : styleTexts(styles_.emplace_back())) {
            *text = fields.text();
        }
    }
    std::uint64_t outputs = fields.count();
    std::string_view lastPath;
    for (std::uint64_t index = 0; fields.good() && index < outputs; ++index) {
        std::string_view start = fields.rest();
        std::string_view path = fields.textView();
        readIdentity(fields);
        fields.textView();
        // The record lists the outputs in order, each once.
        if (!fields.good() || (!recordedOutputs_.empty() && !(lastPath < path))) {
            return false;
        }
        lastPath = path;
        recordedOutputs_.push_back(start.substr(0, start.size() - fields.rest().size()));
    }
    return fields.atEnd();
}

std::optional<std::string_view> RunRecord::outputPieces(std::string_view path) const {
    if (auto noted = outputs_.find(path); noted != outputs_.end()) {
        return noted->second.pieces;
    }
    auto recorded = findRecorded(path);
    if (recorded == recordedOutputs_.end()) {
        return std::nullopt;
    }
    return RecordedOutput::of(*recorded).pieces;
}

std::vector<std::string_view>::const_iterator RunRecord::findRecorded(std::string_view path) const {
    auto recorded = std::lower_bound(
        recordedOutputs_.begin(), recordedOutputs_.end(), path,
        [](std::string_view entry, std::string_view wanted) { return pathOf(entry) < wanted; });
    return recorded != recordedOutputs_.end() && pathOf(*recorded) == path ? recorded
                                                                           : recordedOutputs_.end();
}

template <typename Visit> void RunRecord::forEachOutput(const Visit& visit) const {
    auto recorded = recordedOutputs_.begin();
    for (const auto& [path, output] : outputs_) {
        for (; recorded != recordedOutputs_.end() && pathOf(*recorded) <= path; ++recorded) {
            if (pathOf(*recorded) != path) {
                visit(pathOf(*recorded), nullptr, *recorded);
            }
        }
        visit(std::string_view(path), &output, std::string_view());
    }
    for (; recorded != recordedOutputs_.end(); ++recorded) {
        visit(pathOf(*recorded), nullptr, *recorded);
    }
}

std::size_t RunRecord::outputCount() const {
    std::size_t count = recordedOutputs_.size() + outputs_.size();
    for (auto noted = outputs_.begin(); !recordedOutputs_.empty() && noted != outputs_.end();
         ++noted) {
        count -= findRecorded(noted->first) != recordedOutputs_.end() ? 1 : 0;
    }
    return count;
}

// The values section: whether the run lost track of a name or title, the description
// values, and the hashes of the object names.
std::string RunRecord::valuesFields() const {
    FieldWriter fields;
    fields.number(valuesLost_ || !valuesNoted_ ? 1 : 0);
    fields.number(values_.skeletonHash);
    fields.number(values_.ambiguous ? 1 : 0);
    fields.number(values_.values.size());
    for (const auto& [key, text] : values_.values) {
        fields.text(key);
        fields.text(text);
    }
    fields.number(objectNameHashes_.size());
    for (std::uint64_t hash : objectNameHashes_) {
        fields.number(hash);
    }
    return fields.result();
}

bool RunRecord::readValues() {
    if (valuesNoted_) {
        return true;
    }
    FieldReader fields(recordedValues_);
    valuesLost_ = fields.number() != 0;
    values_.skeletonHash = fields.number();
    values_.ambiguous = fields.number() != 0;
    std::uint64_t count = fields.count();
    for (std::uint64_t index = 0; fields.good() && index < count; ++index) {
        std::string key = fields.text();
        values_.values.emplace_back(std::move(key), fields.text());
    }
    count = fields.count();
    for (std::uint64_t index = 0; fields.good() && index < count; ++index) {
        objectNameHashes_.push_back(fields.number());
    }
    valuesNoted_ =
        fields.atEnd() && std::is_sorted(objectNameHashes_.begin(), objectNameHashes_.end());
    indexValues();
    return valuesNoted_;
}

std::optional<std::map<std::size_t, std::string>>
RunRecord::changedValues(const std::string& path, const std::string& descriptionName,
                         const InputText& now) {
    if (path != descriptionName || now.outcome != InputText::Outcome::read || !readValues() ||
        valuesLost_ || values_.ambiguous) {
        return std::nullopt;
    }
    DescriptionValues values = DescriptionValues::of(scrambleText(now.text));
    if (values.skeletonHash != values_.skeletonHash ||
        values.values.size() != values_.values.size()) {
        return std::nullopt;
    }
    std::map<std::size_t, std::string> changed;
    for (std::size_t index = 0; index < values.values.size(); ++index) {
        auto& [key, text] = values.values[index];
        if (key != values_.values[index].first) {
            return std::nullopt;
        }
        if (text == values_.values[index].second) {
            continue;
        }
        // A text that names an object would make the tree depend on it.
        if (std::binary_search(objectNameHashes_.begin(), objectNameHashes_.end(),
                               contentHash(asciiUpperCase(text)))) {
            return std::nullopt;
        }
        changed.emplace(index, std::move(text));
    }
    return changed;
}

// Every input's stamp (by index, into stampsHold) and every output file, on shares of a few
// threads at once; false as soon as an output is not the recorded file.
bool RunRecord::filesHold(std::vector<char>& stampsHold) const {
    std::size_t inputs = inputs_.size();
    std::atomic<bool> hold = true;
    inShares(inputs + recordedOutputs_.size(), [&](std::size_t first, std::size_t end) {
        OpenFolder folder;
        for (std::size_t index = first; index < end && hold; ++index) {
            if (index < inputs) {
                stampsHold[index] = sameStamp(inputs_[index], folder) ? 1 : 0;
                continue;
            }
            RecordedOutput output = RecordedOutput::of(recordedOutputs_[index - inputs]);
            std::string path(output.path);
            if (!sameFile(folder.at(path), stat_, output.identity)) {
                hold = false;
            }
        }
    });
    return hold;
}

// Every global input as recorded (or the description with other texts of its names and
// titles only), every page text where it was with the same outcome; the changes go to check.
bool RunRecord::inputsHold(Check& check, const std::string& descriptionName,
                           const std::vector<char>& stampsHold) {
    for (std::size_t index = 0; index < inputs_.size(); ++index) {
        const Input& input = inputs_[index];
        if (stampsHold[index] ||
            (input.role == InputRole::pageText && check.changedTexts.count(input.path))) {
            continue;
        }
        auto [path, now] = inputNow(input);
        if (path != input.path) {
            return false;
        }
        if (sameText(input, now)) {
            continue;
        }
        if (input.role == InputRole::global) {
            // The description may change the texts of its names and titles.
            std::optional<std::map<std::size_t, std::string>> values =
                input.lookedUp ? std::nullopt : changedValues(path, descriptionName, now);
            if (!values) {
                return false;
            }
            check.changedValues = std::move(*values);
            check.description = std::move(now);
            continue;
        }
        // A page text may change its content, but not whether it can be read.
        if (static_cast<int>(now.outcome) != input.outcome) {
            return false;
        }
        check.changedTexts.emplace(path, std::move(now));
    }
    return true;
}

RunRecord::Check RunRecord::checkLast(const std::string& siteFolder,
                                      const std::string& descriptionName,
                                      const std::shared_future<OutputListing>& listing) {
    notes_.wait();
    Check check;
    // Folders that hold other pages now (emptied ones, say) make the cheapest test where they
    // are listed by the time the record names them; else their first pages are looked for,
    // and the files are checked while they are listed.
    auto sweptHold = [&] { return sweptFoldersHold(sweptFolders_, listing.get()); };
    bool listed = false;
    if (!read(siteFolder, descriptionName, [&] {
            listed = listing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            return listed ? sweptHold() : firstPagesThere(sweptFolders_);
        })) {
        return check;
    }
    std::vector<char> stampsHold(inputs_.size(), 0);
    if (!filesHold(stampsHold) || (!listed && !sweptHold()) ||
        !inputsHold(check, descriptionName, stampsHold)) {
        return check;
    }
    if (check.changedTexts.empty() && !check.description) {
        check.outcome = Check::Outcome::nothing;
        return check;
    }
    // The changes are made by the outputs' pieces, which name the values by their index.
    if (readValues()) {
        check.outcome = Check::Outcome::texts;
    }
    return check;
}

OutputPieces RunRecord::piecesOf(const std::string& path) const {
    notes_.wait();
    std::optional<std::string_view> pieces = outputPieces(path);
    if (!pieces) {
        return {};
    }
    return readPieces(*pieces, inputs_, styles_, values_, valueLengths_).value_or(OutputPieces());
}

bool RunRecord::hasOutput(const std::string& path) const {
    notes_.wait();
    return outputPieces(path).has_value();
}

const DescriptionValues& RunRecord::descriptionValues() const {
    notes_.wait();
    return values_;
}

std::vector<std::string>
RunRecord::outputsHolding(const std::map<std::string, InputText>& texts,
                          const std::map<std::size_t, std::string>& values) const {
    notes_.wait();
    std::vector<char> changedText(inputs_.size(), 0);
    for (std::size_t index = 0; index < inputs_.size(); ++index) {
        changedText[index] =
            inputs_[index].role == InputRole::pageText && texts.count(inputs_[index].path) != 0;
    }
    std::vector<char> changedValue(values_.values.size(), 0);
    for (const auto& [index, text] : values) {
        changedValue[index] = 1;
    }
    // The outputs, in order, are looked through on shares of a few threads.
    struct Candidate {
        std::string_view path;
        const Output* noted;
        std::string_view recorded;
    };
    std::vector<Candidate> outputs;
    outputs.reserve(outputCount());
    forEachOutput([&](std::string_view path, const Output* noted, std::string_view recorded) {
        outputs.push_back({path, noted, recorded});
    });
    std::vector<char> holding(outputs.size(), 0);
    inShares(outputs.size(), [&](std::size_t first, std::size_t end) {
        for (std::size_t index = first; index < end; ++index) {
            const Candidate& output = outputs[index];
            bool holds = false;
            std::string_view pieces =
                output.noted ? output.noted->pieces : RecordedOutput::of(output.recorded).pieces;
            // Only which texts and values the pieces hold is read here, and the values only
            // when some changed.
            PieceFormat format{inputs_, styles_.size(), nullptr, valueLengths_};
            auto text = [&](const TextPiece&, std::uint64_t input) {
                holds = holds || changedText[input] != 0;
            };
            if (values.empty()) {
                forEachPiece(pieces, format, text, nullptr);
            } else {
                forEachPiece(pieces, format, text,
                             [&](std::size_t, std::size_t, std::uint64_t value, bool) {
                                 holds = holds || changedValue[value] != 0;
                             });
            }
            holding[index] = holds ? 1 : 0;
        }
    });
    std::vector<std::string> paths;
    for (std::size_t index = 0; index < outputs.size(); ++index) {
        if (holding[index] != 0) {
            paths.emplace_back(outputs[index].path);
        }
    }
    return paths;
}

void RunRecord::replaceOutput(const std::string& path, const OutputPieces& pieces) {
    notes_.wait();
    outputs_.insert_or_assign(path, Output{pieceFields(pieces), nullptr});
}

namespace {

void replaceContent(RunRecord::Input& known, const InputText& input) {
    known.recordedEntry = {};
    known.length = input.text.size();
    known.hash = contentHash(input.text);
    takeStamps(known, input);
}

} // namespace

void RunRecord::replaceText(const std::string& path, const InputText& input) {
    notes_.wait();
    for (Input& known : inputs_) {
        if (known.role == InputRole::pageText && known.path == path) {
            replaceContent(known, input);
        }
    }
}

void RunRecord::replaceDescription(const std::string& path, const InputText& input,
                                   const std::map<std::size_t, std::string>& values) {
    notes_.wait();
    for (Input& known : inputs_) {
        if (known.role == InputRole::global && !known.lookedUp && known.path == path) {
            replaceContent(known, input);
        }
    }
    for (const auto& [index, text] : values) {
        values_.values[index].second = text;
    }
    valuesReplaced_ = true;
    indexValues();
}

void RunRecord::forget(const std::string& siteFolder) {
    ::unlink(recordPath(siteFolder).c_str());
}

void RunRecord::save(const std::string& siteFolder, const std::string& descriptionName) const {
    notes_.wait();
    if (missedOutput_ || unrecordable_) {
        return;
    }
    // The record's own time: every output is in place, so a later change comes after it.
    std::uint64_t recordTime = timeNow();
    std::optional<FileIdentity> generator =
        recordedIdentityOf(generatorPath, statFollowingLinks, recordTime);
    if (!generator) {
        return;
    }
    // What did not change since the record read is written from its bytes.
    RecordParts parts;
    FieldWriter& fields = parts.fields();
    fields.text(recordMark);
    writeIdentity(fields, *generator);
    fields.text(descriptionName);
    fields.number(sweptFolders_.size());
    for (const auto& [folder, pages] : sweptFolders_) {
        fields.text(folder);
        fields.number(pages.size());
        for (const std::string& name : pages) {
            fields.text(name);
        }
    }
    fields.number(inputs_.size());
    for (const Input& input : inputs_) {
        if (input.recordedEntry.empty()) {
            writeInput(fields, input);
        } else {
            parts.keep(input.recordedEntry);
        }
    }
    if (!recordedValues_.empty() && !valuesReplaced_) {
        fields.text(recordedValues_);
    } else {
        fields.text(valuesFields());
    }
    // Pieces kept as a record read them refer to its styles table, which this one begins with.
    writeStyles(fields, styles_);
    fields.number(outputCount());
    // The identities of the outputs noted or replaced, taken on a few threads: thousands.
    std::vector<const std::pair<const std::string, Output>*> written;
    std::size_t writtenRoom = 0; // about the bytes of their entries
    for (const auto& entry : outputs_) {
        written.push_back(&entry);
        writtenRoom += entry.first.size() + entry.second.pieces.size() + identityRoom;
    }
    // A file a writer created is as the writer left it, unless the status is read some other
    // way (tests).
    bool ownStat = stat_ == statOfLink;
    std::vector<std::optional<FileIdentity>> identities(written.size());
    inShares(written.size(), [&](std::size_t first, std::size_t end) {
        for (std::size_t index = first; index < end; ++index) {
            const auto& [path, output] = *written[index];
            identities[index] = ownStat && output.created && output.created->stamp
                                    ? createdIdentity(*output.created, recordTime)
                                    : recordedIdentityOf(path, stat_, recordTime);
        }
    });
    fields.reserve(writtenRoom);
    std::size_t next = 0;
    bool identified = true;
    forEachOutput([&](std::string_view path, const Output* noted, std::string_view recorded) {
        if (!noted) {
            parts.keep(recorded);
            return;
        }
        const std::optional<FileIdentity>& file = identities[next++];
        identified = identified && file;
        if (file) {
            fields.text(path);
            writeIdentity(fields, *file);
            fields.text(noted->pieces);
        }
    });
    if (!identified) {
        return;
    }
    (void)writeFileAtomically(recordPath(siteFolder), parts.views());
}

} // namespace twk::engine
