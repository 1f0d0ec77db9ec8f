#pragma once

// The output file manager: every page is collected in memory and replaces the output file
// only when its bytes changed, so unchanged pages keep their modification time. A changed
// file is replaced by rename, so it is always complete and a link in its place is replaced,
// never written through; a page whose name was not in its folder is created in place (see
// FileWriters::create).
// The register of the files written in a run lets the sweep remove the pages that the run
// no longer produces.

#include "generator/engine/text_piece.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace twk::engine {

class Tarnmill;

// Hashing and comparing file names without regard to ASCII letter case, also for lookups
// by string_view.
struct CaseFoldedHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
};
struct CaseFoldedEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// The files opened through genFileOpen in one run: file name and variant, names compared
// without regard to letter case.
class GeneratedFiles {
  public:
    // Adds the pair; false when it was there already.
    bool add(int variant, std::string_view fileName);
    bool contains(int variant, std::string_view fileName) const;
    void clear() { entries_.clear(); }

  private:
    using Names = std::unordered_set<std::string, CaseFoldedHash, CaseFoldedEqual>;

    std::map<int, Names> entries_; // by variant
};

// The names in the output folders when the run first wrote into each: a page whose name was
// not there has no file to compare with, so the attempt to open one is saved.
class NamesOnDisk {
  public:
    // False only when path's folder was listed and held no such name then.
    bool mayExist(std::string_view path);

  private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    using Names = std::unordered_set<std::string, TextHash, std::equal_to<>>;

    std::unordered_map<std::string, Names, TextHash, std::equal_to<>> folders_;
};

// One output file while it is written: its bytes stay in memory until tempFileClose.
class GenFileContext {
  public:
    GenFileContext() = default;
    GenFileContext(const GenFileContext&) = delete;
    GenFileContext& operator=(const GenFileContext&) = delete;

    void write(std::string_view text) { bytes.append(text); }
    void write(const ValueText& text) {
        for (const ValueSpan& span : text.spans()) {
            pieces.values.push_back({bytes.size() + span.offset, span.length, span.key, span.html});
        }
        pieces.valuesLost = pieces.valuesLost || text.lostValues();
        bytes.append(text.text());
    }

    std::string bytes;      // everything written so far
    std::string finalPath;  // as given to genFileOpen
    bool open = false;      // from genFileOpen to tempFileClose
    bool discarded = false; // the file was opened before in this run
    OutputPieces pieces;    // where page texts, names and titles stand in bytes
};

// Starts an output file: fills the context and registers the file.
void genFileOpen(Tarnmill& run, const std::string& finalPath, GenFileContext& context);

// Ends an output file: the final file is replaced by the bytes written when they differ
// from it (and the file was not written before in this run). The replacement happens on the
// run's file writers; finishOutputFiles reports a file that could not be replaced.
void tempFileClose(Tarnmill& run, GenFileContext& context);

// Waits until every output file ended so far is in place. Throws FileError when one could
// not be replaced.
void finishOutputFiles(Tarnmill& run);

// Puts bytes at path unless path is a regular file that holds exactly them: through an
// exclusive temporary file beside it and a rename, at once. Returns whether the file was
// replaced.
// Throws FileError when it cannot be.
bool writeWhenChanged(Tarnmill& run, const std::string& path, std::string_view bytes);

// The pages of each variant folder of a site that is there (as sweptPages names them, sorted),
// by the folder's path.
using OutputListing = std::map<std::string, std::vector<std::string>>;

// Removes what runs that were killed left behind: the temporary files of the writers in the
// output folders, those of the run record in the site folder and the private temporary
// folders of earlier versions there. Only names of those patterns are touched. Returns the
// pages of the variant folders, read on the way.
OutputListing removeLeftovers(const std::string& siteFolder);

// Deletes every ".htm" file of the variant folders in htmlFolder ("_twt/", "_twg/", and
// "_twm/" where it is) that the register does not hold, then empties the register.
void sweepStaleFiles(Tarnmill& run, const std::string& htmlFolder);

// The names of the entries of folder that the sweep looks at: everything but folders whose
// name ends in ".htm" in any letter case.
std::vector<std::string> sweptPages(const std::string& folder);

// The variant of a final path: 0 when the folder that holds the file is named "_twg", 2 when
// it is "_twm", else 1.
int variantOfPath(std::string_view finalPath);

} // namespace twk::engine
