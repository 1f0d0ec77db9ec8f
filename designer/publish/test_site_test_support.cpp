// Test double: fakes a user's site folder (the built skeleton, or a really generated site).
#include "designer/publish/test_site_test_support.h"

#include "designer/settings/cfg_container.h"
#include "designer/settings/site_description_writer.h"
#include "designer/shell/process_runner.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace twk {

namespace fs = std::filesystem;

fs::path testBinFolder() {
    // Without TWK_BIN_DIR the result is an empty path, and paths built on it are then relative to
    // the current folder.
    const char* bin = std::getenv("TWK_BIN_DIR");
    return bin ? fs::path(bin) : fs::path();
}

bool copySiteSkeleton(const fs::path& folder) {
    std::error_code error;
    fs::copy(testBinFolder() / "../share/tarnwick/site", folder, fs::copy_options::recursive,
             error);
    return !error;
}

// The order matters: settings are loaded, the description is written from them, and only then does
// the generator run in the site folder. The first failing step ends the sequence with its own
// error.
Status generateTestSite(const fs::path& site) {
    CCfgContainter settings = CCfgContainter::settingsStore();
    if (Status loaded = settings.Load(site.string()); !loaded) {
        return loaded;
    }
    if (Status written = writeSiteDescription(settings, site.string()); !written) {
        return written;
    }
    SpawnProcessRunner runner;
    Result<int> ran = runner.run((testBinFolder() / "kvtwg").string(), {"kvtwg"}, site.string());
    if (!ran) {
        return Status::failure(ran.error());
    }
    // A launch that failed was reported above; here the generator ran, and a nonzero exit code is
    // a failure too.
    return ran.value() == 0 ? Status::success() : Status::failure("kvtwg failed");
}

std::string readBytes(const fs::path& path) {
    // A file that cannot be opened yields an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::map<std::string, std::string> treeOf(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    std::error_code error;
    // An error in the walk ends it without a report, so a folder that does not exist gives an
    // empty map.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string relative = fs::relative(it->path(), folder).generic_string();
        if (it->is_directory()) {
            tree[relative + "/"] = "";
        } else {
            tree[relative] = readBytes(it->path());
        }
    }
    return tree;
}

} // namespace twk
