#pragma once

// The designer's preferences: one INI file, tarnwick.conf, in the configuration folder. It
// holds the site opened last and, in the group of the organisation "Tarnwick", the page
// editor's recent-file list, as the profile key "Tarnwick" held them.

#include "common/status.h"

#include <QString>

namespace twk {

// The group of the recent-file list.
inline constexpr const char* recentFilesGroup = "Tarnwick/Recent File List";

// The preferences file; open it as QSettings(preferencesFile(), QSettings::IniFormat).
QString preferencesFile();

// Older versions kept the preferences in configHome()/Tarnwick/: tarnwick.conf (the site
// opened last) and Tarnwick.conf (the recent files). Their values move into the preferences
// file where it does not hold them yet; each old file is removed once the preferences file
// was written, and the old folder when it is left empty. Nothing to do when there is none.
Status movePreferencesFromOldPlaces();

} // namespace twk
