#pragma once

// The designer's first decision: which folder is the site folder. The current folder becomes
// the site folder; a folder without the site settings "kvb.cfg" is offered to be made into a
// new site from the skeleton, or exchanged for another site folder.

#include "designer/shell/prompter.h"
#include "designer/shell/text_entry.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace twk {

struct SiteStartupRequest {
    // The folder named on the command line.
    std::optional<std::string> folderArgument;
    // The site folder opened last time (offered first when no folder was named).
    std::optional<std::string> lastSiteFolder;
    // The site skeleton for a new site.
    std::string skeleton;
};

// Changes into the site folder and returns its absolute path; none when the user declined or
// the named folder cannot be entered (nothing has been written then).
std::optional<std::string> chooseSiteFolder(Prompter& prompter, TextEntry& textEntry,
                                            const SiteStartupRequest& request);

// The start-up's messages that carry a name ("%s"), for showing them in the user's language.
std::span<const std::string_view> siteStartupPatterns();

} // namespace twk
