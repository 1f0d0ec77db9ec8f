#pragma once

// The record of a complete run, kept in the site folder: the generator that ran, every input
// it read (with the name it looked the input up by), and every output file it left with its
// identity on disk. A run for which the record still holds in every point has nothing to do:
// the same generator makes the same bytes from the same inputs, and the outputs are still
// the very files that run left.

#include "generator/engine/site_files.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace twk::engine {

class RunRecord {
  public:
    RunRecord();

    static constexpr const char* fileName = ".kvtwg.record";

    // Notes an input as it was read: with folder, name was looked up there ignoring letter
    // case (pathIgnoringCase) and found at path; without, name is the path itself.
    void noteInput(const std::string& folder, const std::string& name, std::size_t limit,
                   const std::string& path, const InputText& input);
    // Reads the whole file at path and notes it as it is now.
    void noteFile(const std::string& path);
    // Notes an output file of the run (written or kept unchanged).
    void noteOutput(const std::string& path);
    // Notes the pages that the sweep left in folder (as sweptPages names them).
    void noteSweptFolder(const std::string& folder, std::vector<std::string> pages);

    // Whether the record that the last complete run of descriptionName left in siteFolder
    // still holds: the same generator, every input the same, every output file the same file
    // with the same size and times (and the same content where the times cannot tell), and
    // no page in the swept folders besides the outputs.
    bool holds(const std::string& siteFolder, const std::string& descriptionName,
               const std::vector<std::string>& sweptFolders) const;
    // Removes the record of siteFolder: from here on its outputs may change.
    static void forget(const std::string& siteFolder);
    // An output the run should have made was not made (a failed copy): no record is saved.
    void noteMissedOutput() { missedOutput_ = true; }
    // Writes the record of this run, once it is complete (files in place, sweep done).
    // Writes none when an output is not a regular file or one was missed; a record that
    // cannot be written only means that the next run does everything.
    void save(const std::string& siteFolder, const std::string& descriptionName) const;

    // How the status of output files is read (lstat; tests give file systems of other
    // time stamp resolutions).
    using StatFunction = int (*)(const char* path, struct stat* status);
    void useStat(StatFunction stat) { stat_ = stat; }

    struct Input {
        bool lookedUp = false;
        std::string folder;
        std::string name;
        std::uint64_t limit = 0;
        std::string path;
        int outcome = 0;
        std::uint64_t length = 0;
        std::uint64_t hash = 0;
    };

  private:
    StatFunction stat_;
    bool missedOutput_ = false;
    std::vector<Input> inputs_;
    std::set<std::string> outputs_;
    std::vector<std::pair<std::string, std::vector<std::string>>> sweptFolders_;
};

} // namespace twk::engine
