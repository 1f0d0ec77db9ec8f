#pragma once

// The record of a complete run, kept in the site folder: the generator that ran, every input
// it read (with the name it looked the input up by), and every output file it left with its
// identity on disk and the places in its bytes that hold the translation of a page text. A
// run for which the record still holds in every point has nothing to do: the same generator
// makes the same bytes from the same inputs, and the outputs are still the very files that
// run left. When only the contents of page texts changed, the record tells which outputs hold
// them and where (see text_changes.h); the same holds for the texts of plain names and titles
// when nothing else of the description changed (see value_text.h). An input whose times tell
// any later change is checked by its status alone, and so is every output (on a few threads:
// thousands of them). What a run notes is taken in the order noted on a thread of the
// record's own, so that the run goes on meanwhile.

#include "common/mapped_file.h"
#include "common/ordered_tasks.h"
#include "generator/engine/description_values.h"
#include "generator/engine/site_files.h"
#include "generator/engine/text_piece.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace twk::engine {

// What an input is to the outputs: one that may reach anything (the description, the meta
// texts, images), or a page text, whose content reaches the outputs only as the translations
// noted in their text pieces.
enum class InputRole { global, pageText };

class RunRecord {
  public:
    RunRecord();

    static constexpr const char* fileName = ".kvtwg.record";

    // Notes an input as it was read: with folder, name was looked up there ignoring letter
    // case (pathIgnoringCase) and found at path; without, name is the path itself.
    void noteInput(const std::string& folder, const std::string& name, std::size_t limit,
                   const std::string& path, const InputText& input,
                   InputRole role = InputRole::global);
    struct Input;
    // The note of such an input, made apart from the record (on any thread), and the noting
    // of such notes in their order.
    static Input inputOf(const std::string& folder, const std::string& name, std::size_t limit,
                         const std::string& path, const InputText& input,
                         InputRole role = InputRole::global);
    void noteInputs(std::vector<Input> noted);
    // Reads the whole file at path and notes it as it is now.
    void noteFile(const std::string& path);
    // Notes an output file of the run (written or kept unchanged) with its pieces; created,
    // for a file that a writer creates, is how it left the file (see FileWriters::create).
    void noteOutput(std::string path, OutputPieces pieces = {},
                    std::shared_ptr<const CreatedFile> created = {});
    // Notes the names and titles of the run's description and the names of all its objects.
    void noteDescriptionValues(DescriptionValues values, std::vector<std::string> names);
    // A name or title reached an output at a place that is not known: a rename means a
    // whole run.
    void loseValues();
    // Notes the pages that the sweep left in folder (as sweptPages names them).
    void noteSweptFolder(std::string folder, std::vector<std::string> pages);

    // What the record that the last complete run of descriptionName left in siteFolder says
    // about this run.
    struct Check {
        enum class Outcome {
            wholeRun, // no record, another generator, or something besides page texts changed
            nothing,  // every input and output is as the record says
            texts,    // only the contents of page texts (changedTexts, by path) or the texts
                      // of plain names and titles (changedValues) changed
        };
        Outcome outcome = Outcome::wholeRun;
        std::map<std::string, InputText> changedTexts;
        // By the index of the name or title among the last run's description values: the
        // new text; and the description as it reads now.
        std::map<std::size_t, std::string> changedValues;
        std::optional<InputText> description;
    };
    // Reads the record into this (empty) one and checks it against the site: the same
    // generator, every global input the same, every page text found where it was with the
    // same outcome, every output file the same file with the same size and times (and the same
    // content where the times cannot tell), and the swept folders holding the same pages now
    // (listing: what they hold now, by folder, taken once the record is read).
    Check
    checkLast(const std::string& siteFolder, const std::string& descriptionName,
              const std::shared_future<std::map<std::string, std::vector<std::string>>>& listing);

    // After checkLast: the outputs with a piece of one of texts or of one of values (by
    // index), and the pieces of an output as the last run left them (or as replaceOutput
    // gave them).
    std::vector<std::string> outputsHolding(const std::map<std::string, InputText>& texts,
                                            const std::map<std::size_t, std::string>& values) const;
    OutputPieces piecesOf(const std::string& path) const;
    bool hasOutput(const std::string& path) const;
    // After checkLast with changed values: the description values of the last run.
    const DescriptionValues& descriptionValues() const;
    // After checkLast: the output at path was replaced and holds these pieces now.
    void replaceOutput(const std::string& path, const OutputPieces& pieces);
    // After checkLast: the page text at path now reads as input.
    void replaceText(const std::string& path, const InputText& input);
    // After checkLast: the description now reads as input, its values changed as given.
    void replaceDescription(const std::string& path, const InputText& input,
                            const std::map<std::size_t, std::string>& values);

    // Removes the record of siteFolder: from here on its outputs may change.
    static void forget(const std::string& siteFolder);
    // An output the run should have made was not made (a failed copy): no record is saved.
    void noteMissedOutput();
    // Writes the record of this run, once it is complete (files in place, sweep done).
    // Writes none when an output is not a regular file or one was missed; a record that
    // cannot be written only means that the next run does everything.
    void save(const std::string& siteFolder, const std::string& descriptionName) const;

    // How the status of output files is read, by an open folder (or AT_FDCWD) and a name
    // there (fstatat without following links; tests give file systems of other time stamp
    // resolutions).
    using StatFunction = int (*)(int folder, const char* name, struct stat* status);
    void useStat(StatFunction stat) { stat_ = stat; }
    StatFunction statFunction() const { return stat_; }

    struct Input {
        InputRole role = InputRole::global;
        bool lookedUp = false;
        std::string folder;
        std::string name;
        std::uint64_t limit = 0;
        std::string path;
        int outcome = 0;
        std::uint64_t length = 0;
        std::uint64_t hash = 0;
        // Where the stamp of the file when it was read tells any later change (see
        // run_record.cpp), a file with the same stamp needs no reading.
        bool stamped = false;
        FileStamp stamp{};
        // Where the folder was searched for the name and its stamp then can tell a change of
        // its entries, a folder with the same stamp gives the same outcome and path.
        bool folderStamped = false;
        FileStamp folderStamp{};
        // Its fields in the record read, while it did not change since.
        std::string_view recordedEntry{};
    };

    // A file's stamp and, where the stamp cannot tell later changes, its content hash.
    struct FileIdentity {
        FileStamp stamp;
        std::uint64_t hashed = 0; // 1 when hash holds the content hash
        std::uint64_t hash = 0;

        bool operator==(const FileIdentity&) const = default;
    };

  private:
    // An output noted by this run or replaced since the record read: the fields of its
    // pieces (its identity is taken when the record is saved).
    struct Output {
        std::string pieces;
        std::shared_ptr<const CreatedFile> created; // filled by its writer before the save
    };

    void noteInput(Input noted);
    // What the note functions post, on the notes thread.
    void addInput(Input noted);
    void addDescriptionValues(DescriptionValues values, const std::vector<std::string>& names);

    // Reads the record; sweptFoldersRead is asked, once the swept folders are read, whether
    // to go on.
    bool read(const std::string& siteFolder, const std::string& descriptionName,
              const std::function<bool()>& sweptFoldersRead);
    // The piece fields of the output at path (one noted or replaced, else one of the record
    // read); none when there is no such output.
    std::optional<std::string_view> outputPieces(std::string_view path) const;
    // The entry of the record read for the output at path, or the end.
    std::vector<std::string_view>::const_iterator findRecorded(std::string_view path) const;
    // Calls visit(path, noted, recordedEntry) for every output in the order of their paths:
    // those noted or replaced (noted), and those of the record read that were not replaced
    // (by their entry there).
    template <typename Visit> void forEachOutput(const Visit& visit) const;
    std::size_t outputCount() const;
    bool filesHold(std::vector<char>& stampsHold) const;
    bool inputsHold(Check& check, const std::string& descriptionName,
                    const std::vector<char>& stampsHold);
    // The new texts of the values when the description at path differs from the last run's
    // only in texts of plain names and titles.
    std::optional<std::map<std::size_t, std::string>>
    changedValues(const std::string& path, const std::string& descriptionName,
                  const InputText& now);
    bool readValues();
    void indexValues();
    std::string valuesFields() const;
    // The fields of an output's pieces, which refer to page texts, styles and values by
    // their index.
    std::string pieceFields(const OutputPieces& pieces);
    std::uint64_t styleIndex(const TranslationStyles& styles);

    StatFunction stat_;
    bool missedOutput_ = false;
    std::vector<Input> inputs_;
    std::unordered_set<std::string> notedInputs_; // of inputs_, to skip repeated notes
    MappedFile recordFile_;                       // the record read, which outputs_ refer to
    std::vector<TranslationStyles> styles_;       // the styles table of the record read
    // The names and titles of the description; as the record's bytes until they are needed.
    DescriptionValues values_;
    std::vector<std::uint64_t> objectNameHashes_; // sorted
    bool valuesLost_ = false;
    bool valuesNoted_ = false;  // values_ holds the description values
    bool unrecordable_ = false; // a piece names a page text that is not among the inputs
    // The indexes the pieces refer to, by page text path and by value key.
    std::unordered_map<std::string, std::size_t> textIndexes_;
    std::unordered_map<std::string, std::size_t> valueIndexes_;
    std::vector<std::array<std::size_t, 2>> valueLengths_; // by index: plain, as HTML
    std::string_view recordedValues_;
    bool valuesReplaced_ = false; // values_ is no longer what recordedValues_ holds
    // The entries of the outputs in the record read, in the order of their paths; and the
    // outputs noted by this run or replaced since.
    std::vector<std::string_view> recordedOutputs_;
    std::map<std::string, Output, std::less<>> outputs_;
    std::vector<std::pair<std::string, std::vector<std::string>>> sweptFolders_;
    // Last: it ends first, while the notes it runs still find the record whole.
    mutable OrderedTasks notes_;
};

} // namespace twk::engine
