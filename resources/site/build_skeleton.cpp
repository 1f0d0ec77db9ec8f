// Turns the readable site skeleton into the one that ships: copies every file, gives the text
// formats CR LF line ends and the program version in place of "@PROJECT_VERSION@", scrambles
// the formats that are read through the scrambled file class. It ships no empty folder.
//
//   twk_build_skeleton SOURCE_DIR OUTPUT_DIR

#include "common/atomic_file.h"
#include "common/scrambled_file.h"
#include "common/version.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

enum class Treatment { copy, lineEnds, lineEndsAndScramble };

struct Rule {
    std::string_view extension;
    Treatment treatment;
};

// By file name extension; every other file is copied as it is.
constexpr Rule rules[] = {
    {".pcg", Treatment::lineEndsAndScramble}, // framework templates
    {".pcc", Treatment::lineEndsAndScramble}, // framework descriptions
    {".ttp", Treatment::lineEndsAndScramble}, // templates
    {".cfg", Treatment::lineEndsAndScramble}, // the default settings
    {".twp", Treatment::lineEnds},            // page texts
    {".bcg", Treatment::lineEnds},            // bullet sets
};

// The folder the pictures are drawn into besides the folders of the readable skeleton. The
// folders a site starts with empty are not shipped: the programs make them.
constexpr std::string_view drawnFolders[] = {"html/userfiles"};

Treatment treatmentOf(const fs::path& file) {
    for (const Rule& rule : rules) {
        if (file.extension() == rule.extension) {
            return rule.treatment;
        }
    }
    return Treatment::copy;
}

// Every bare LF becomes CR LF; existing CR LF pairs stay.
std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            out += '\r';
        }
        out += text[i];
    }
    return out;
}

constexpr std::string_view versionMarker = "@PROJECT_VERSION@";

std::string withVersion(std::string text) {
    for (std::size_t at = text.find(versionMarker); at != std::string::npos;
         at = text.find(versionMarker, at)) {
        text.replace(at, versionMarker.size(), twk::programVersion);
        at += twk::programVersion.size();
    }
    return text;
}

bool convertFile(const fs::path& source, const fs::path& target) {
    twk::Result<std::string> text = twk::readPlainFile(source.string());
    if (!text) {
        std::cerr << "twk_build_skeleton: " << text.error() << "\n";
        return false;
    }
    std::string bytes = text.value();
    Treatment treatment = treatmentOf(source);
    if (treatment != Treatment::copy) {
        bytes = withVersion(withCrLf(bytes));
    }
    if (treatment == Treatment::lineEndsAndScramble) {
        bytes = twk::scrambleText(bytes);
    }
    twk::Status written = twk::writeFileAtomically(target.string(), bytes);
    if (!written) {
        std::cerr << "twk_build_skeleton: " << written.error() << "\n";
    }
    return written.ok();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: twk_build_skeleton SOURCE_DIR OUTPUT_DIR\n";
        return 2;
    }
    fs::path source = argv[1];
    fs::path output = argv[2];
    std::error_code error;
    for (std::string_view folder : drawnFolders) {
        fs::create_directories(output / folder, error);
    }
    bool ok = true;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source, error)) {
        fs::path target = output / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(target, error);
        } else if (entry.path().filename() != ".gitkeep") {
            ok = convertFile(entry.path(), target) && ok;
        }
    }
    if (error) {
        std::cerr << "twk_build_skeleton: " << error.message() << "\n";
        return 1;
    }
    return ok ? 0 : 1;
}
