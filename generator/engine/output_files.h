#pragma once

// The output file manager: every page is written into a temporary file and replaces the
// output file only when its bytes changed, so unchanged pages keep their modification time.
// The register of the files written in a run lets the sweep remove the pages that the run
// no longer produces.

#include <string>
#include <string_view>
#include <unordered_set>

namespace twk::engine {

class Tarnmill;

// The files opened through genFileOpen in one run: file name and variant, names compared
// without regard to letter case.
class GeneratedFiles {
  public:
    // Adds the pair; false when it was there already.
    bool add(int variant, std::string_view fileName);
    bool contains(int variant, std::string_view fileName) const;
    void clear() { entries_.clear(); }

  private:
    static std::string key(int variant, std::string_view fileName);

    std::unordered_set<std::string> entries_;
};

// A folder of the run's own (mode 0700, unpredictable name) beside the site's output, for the
// temporary files; created on first use, removed with everything in it when the run ends.
class TemporaryFolder {
  public:
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() { remove(); }

    // The folder, created inside parent (empty: the current folder) on first use. Throws
    // FileError when it cannot be created.
    const std::string& path(const std::string& parent);
    // Creates a new empty file in the folder, exclusively and under an unpredictable name;
    // returns its descriptor and stores its path. Throws FileError on failure.
    int createFile(const std::string& parent, const std::string& fileName, std::string& filePath);
    void remove();

  private:
    std::string path_;
};

// One output file while it is written.
class GenFileContext {
  public:
    GenFileContext() = default;
    GenFileContext(const GenFileContext&) = delete;
    GenFileContext& operator=(const GenFileContext&) = delete;
    ~GenFileContext();

    // Appends bytes to the temporary file. Throws FileError when they cannot be written.
    void write(std::string_view text);

    int fd = -1;               // the temporary file while it is open
    std::string temporaryPath; // in the run's temporary folder
    std::string finalPath;     // as given to genFileOpen
    bool discarded = false;    // the file was opened before in this run

  private:
    friend void tempFileClose(Tarnmill& run, GenFileContext& context);
    void flush();
    void closeFile();

    std::string pending_; // bytes not yet handed to the system
};

// Starts an output file: fills the context, creates its temporary file and registers it.
// Throws FileError when the temporary file cannot be created.
void genFileOpen(Tarnmill& run, const std::string& finalPath, GenFileContext& context);

// Ends an output file: the final file is replaced by the temporary one when their bytes
// differ (and the file was not written before in this run); the temporary file is gone
// afterwards. Throws FileError when the final file cannot be replaced.
void tempFileClose(Tarnmill& run, GenFileContext& context);

// Deletes every ".htm" file of the two variant folders in htmlFolder ("_twt/", "_twg/") that
// the register does not hold, then empties the register.
void sweepStaleFiles(Tarnmill& run, const std::string& htmlFolder);

// The variant of a final path: 0 when the folder that holds the file is named "_twg".
int variantOfPath(std::string_view finalPath);

} // namespace twk::engine
