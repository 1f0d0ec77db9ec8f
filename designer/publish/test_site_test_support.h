// Test double: fakes a user's site folder (the built skeleton, or a really generated site).
#pragma once

// Site folders for tests: a copy of the built site skeleton, and a generated site made with the
// real writer and the real generator of the build.

#include "common/status.h"

#include <filesystem>
#include <map>
#include <string>

namespace twk {

// The build's program folder (TWK_BIN_DIR of the test run).
std::filesystem::path testBinFolder();

// Copies the built site skeleton into folder (which must exist).
bool copySiteSkeleton(const std::filesystem::path& folder);

// Writes the site description of the site's settings and runs the build's kvtwg there.
Status generateTestSite(const std::filesystem::path& site);

// Every file below folder by its path relative to folder, with its bytes; folders end in "/".
std::map<std::string, std::string> treeOf(const std::filesystem::path& folder);

std::string readBytes(const std::filesystem::path& path);

} // namespace twk
