#pragma once

// Operations on the page texts in the site's "twp" folder that the site tree needs.

#include "common/status.h"

#include <string>
#include <string_view>

namespace twk {

// The link text of node id in page texts: a double quote, id + "_1.htm", a double quote.
std::string quotedPageLink(std::string_view id);

// In every ".twp" file of twpFolder (letter case of the extension ignored) that is neither a
// folder, hidden nor read-only: replaces every occurrence of oldText by newText. A changed
// file replaces the old one in one step, so a crash never leaves half a page. Goes on after
// a file that fails and reports the first failure.
Status replaceInAllPageFiles(const std::string& twpFolder, std::string_view newText,
                             std::string_view oldText);

} // namespace twk
