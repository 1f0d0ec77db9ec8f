// twk new-site DIR: copies the site skeleton that ships with twk into a new site folder.

#include "designer/shell/console_prompter.h"
#include "designer/shell/new_site.h"
#include "tools/twk/subcommands.h"

#include <iostream>

namespace twk::cli {

int runNewSite(const Args& args) {
    if (args.size() != 1) {
        return badInput("usage: twk new-site DIR");
    }
    ConsolePrompter prompter(std::cerr);
    NewSiteResult made = makeNewSite(prompter, siteSkeletonFolder(), args[0]);
    switch (made.outcome) {
    case NewSiteResult::Outcome::made:
        return exitOk;
    case NewSiteResult::Outcome::badTarget:
        return badInput(made.reason);
    case NewSiteResult::Outcome::noSkeleton:
    case NewSiteResult::Outcome::copyFailed:
        break;
    }
    std::cerr << "twk: " << made.reason << "\n";
    return exitFailed;
}

} // namespace twk::cli
