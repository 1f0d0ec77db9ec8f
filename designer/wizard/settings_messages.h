#pragma once

// Telling the user that the site's settings file could not be read or saved.

#include "common/status.h"
#include "designer/shell/prompter.h"

namespace twk {

// Shows the matching message when status is a failure; returns status unchanged.
Status reportSettingsLoad(Prompter& prompter, const Status& status);
Status reportSettingsSave(Prompter& prompter, const Status& status);
// The designer's own preferences (the last site folder) could not be saved.
void reportPreferencesSave(Prompter& prompter, const std::string& file);

} // namespace twk
