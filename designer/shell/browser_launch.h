#pragma once

// Opening a file or an address in the user's web browser: the first program named in $BROWSER
// (a list separated by ":"), else xdg-open. The program is started with an argument vector in
// the current folder and not waited for.

#include "designer/shell/process_runner.h"

#include <optional>
#include <string>
#include <vector>

namespace twk {

// The argument vector that opens target; none when no browser program is found. browserList is
// the value of $BROWSER (null when unset); each entry is one program path or name, blanks
// included.
std::optional<std::vector<std::string>> browserCommand(const char* browserList,
                                                       const std::string& target);

// Starts the browser on target; false when no program was found or it could not start.
bool openInBrowser(ProcessRunner& runner, const std::string& target);

// The help page of the site in the current folder, as an absolute path.
std::string helpPagePath();

} // namespace twk
