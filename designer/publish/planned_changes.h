#pragma once

#include "designer/publish/kv_inet_session.h"

#include <string>
#include <vector>

namespace twk {

// The changes of a dry run as the user reads them: one line per file ("send (new)",
// "send (newer)", "skip", "delete", its path and size), then the totals.
std::vector<std::string> describeChanges(const std::vector<PlannedChange>& changes);

} // namespace twk
