#pragma once

// The designer's one configuration folder, $XDG_CONFIG_HOME/tarnwick/ (~/.config/tarnwick/
// when that variable is not an absolute path): its preferences file, the key that protects
// the FTP password and the servers the user trusted for publishing.

#include "common/status.h"

#include <string>

namespace twk {

// $HOME, else the home folder of the user database, else ".".
std::string homeFolder();
// $XDG_CONFIG_HOME when it holds an absolute path, else ~/.config.
std::string configHome();
// configHome() + "/tarnwick".
std::string configFolder();

// Creates the folder (mode 0700) and its missing parents; succeeds when it exists already.
Status makePrivateFolder(const std::string& folder);

} // namespace twk
