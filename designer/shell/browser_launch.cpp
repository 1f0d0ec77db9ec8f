/*
 * Builds and starts the command that shows a file or an address in the web browser.
 * openInBrowser() hands $BROWSER to browserCommand(), which tries its entries from left to right
 * through locate() and falls back to xdg-open when none of them can be run.
 */
#include "designer/shell/browser_launch.h"

#include "designer/shell/product_constants.h"
#include "designer/shell/site_folder.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace twk {
namespace {

constexpr std::string_view fallbackOpener = "xdg-open";

// An entry with a "/" is taken as a path (relative ones against the current folder); other
// entries are looked up like every program we start.
std::optional<std::string> locate(std::string_view entry) {
    if (entry.empty()) {
        return std::nullopt;
    }
    if (entry.find('/') == std::string_view::npos) {
        return findProgram(entry);
    }
    std::string path(entry);
    // X_OK also holds for a folder that may be searched, so the check for a regular file is needed
    // as well.
    if (::access(path.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(path)) {
        return path;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<std::string>> browserCommand(const char* browserList,
                                                       const std::string& target) {
    std::string_view rest = browserList ? browserList : "";
    while (!rest.empty()) {
        std::size_t colon = rest.find(':');
        if (std::optional<std::string> program = locate(rest.substr(0, colon))) {
            return std::vector<std::string>{*program, target};
        }
        // The list "a:b" shrinks to "b" and then to nothing, which ends the loop. Without a colon,
        // the substr() above has already taken the whole rest.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    if (std::optional<std::string> opener = findProgram(fallbackOpener)) {
        return std::vector<std::string>{*opener, target};
    }
    return std::nullopt;
}

bool openInBrowser(ProcessRunner& runner, const std::string& target) {
    std::optional<std::vector<std::string>> command =
        browserCommand(std::getenv("BROWSER"), target);
    return command && runner.start(command->front(), *command, "").ok();
}

std::string helpPagePath() {
    return inSiteFolder(product::helpPage);
}

} // namespace twk
