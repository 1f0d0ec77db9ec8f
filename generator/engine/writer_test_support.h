#pragma once

// Test support: an engine run on a site folder of its own, with the variant folders and the
// page text folder, whose trace messages are collected.

#include "common/folder_test_support.h"
#include "generator/engine/output_files.h"
#include "generator/engine/reader_test_support.h"
#include "generator/engine/style_sheet.h"
#include "generator/engine/tree_walk.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace twk::engine {

class WriterTest : public ReaderTest {
  protected:
    WriterTest() {
        for (const char* folder : {"html/_twg", "html/_twt", "html/userfiles", "twp"}) {
            std::filesystem::create_directories(dir.path() / folder);
        }
        useSite(run);
    }

    // Points a run at the fixture's site folder, writing the generic variant.
    void useSite(Tarnmill& other) const {
        other.state().siteFolder = dir.path().string() + "/";
        other.state().outputFolder = site("html/_twg/");
    }

    std::string site(const std::string& relative) const { return dir.file(relative); }

    void writeSiteFile(const std::string& relative, std::string_view bytes) const {
        std::ofstream(site(relative), std::ios::binary) << bytes;
    }

    // Reads a file of the site once the run's writers have put the files ended so far in place.
    std::string readSiteFile(const std::string& relative) {
        finishOutputFiles(run);
        std::ifstream in(site(relative), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Reads the STYLE objects and computes the style of every object, parents first.
    void computeStyles() {
        readStyles(run);
        walkInPassOrder(run.root(), [&](ParsedObj& object) { computeStyle(run, object); });
    }

    TestDir dir;
};

} // namespace twk::engine
