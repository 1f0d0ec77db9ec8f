#pragma once

// The site folder the designer works on. It is the current folder: start-up enters the site,
// and every window and dialog asks here where the site is.

#include <string>
#include <string_view>

namespace twk {

// The site folder as an absolute path; empty when the current folder cannot be read.
std::string siteFolder();

// relative inside the site folder (relative alone when the site folder cannot be read).
std::string inSiteFolder(std::string_view relative);

// Makes folder the site folder; false when it cannot be entered.
bool enterSiteFolder(const std::string& folder);

} // namespace twk
