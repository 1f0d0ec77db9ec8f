#pragma once

// A new site folder made from the site skeleton that ships with the programs. The twk command
// and the designer's start-up share it.

#include "common/install_layout.h"
#include "designer/shell/prompter.h"

#include <string>

namespace twk {

struct NewSiteResult {
    enum class Outcome { made, noSkeleton, badTarget, copyFailed };
    Outcome outcome = Outcome::made;
    // A one-line reason when nothing was made.
    std::string reason;
    bool ok() const { return outcome == Outcome::made; }
};

// Copies the skeleton into target, which must not exist or be an empty folder. The copy is
// made beside the target and moved into place whole, so a failed copy leaves no half site
// behind. When target is the current folder, the caller must change into it again afterwards
// (the empty folder it stood in was replaced).
NewSiteResult makeNewSite(Prompter& prompter, const std::string& skeleton,
                          const std::string& target);

} // namespace twk
