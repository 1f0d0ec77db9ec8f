// twk generate [DIR]: what the designer's Generate command does, without a window: writes
// the site description from the settings of the site folder, then runs the generator there.

#include "designer/settings/cfg_container.h"
#include "designer/settings/site_description_writer.h"
#include "designer/shell/process_runner.h"
#include "tools/twk/subcommands.h"

#include <filesystem>
#include <iostream>

namespace twk::cli {
namespace {

constexpr const char* generatorName = "kvtwg";

} // namespace

int runGenerate(const Args& args) {
    if (args.size() > 1) {
        return badInput("usage: twk generate [DIR]");
    }
    std::string site = args.empty() ? std::string(".") : args[0];
    if (!std::filesystem::is_directory(site)) {
        return badInput("'" + site + "' is not a folder");
    }
    CCfgContainter settings = CCfgContainter::settingsStore();
    if (Status loaded = settings.Load(site); !loaded) {
        return badInput(loaded.error());
    }
    if (Status written = writeSiteDescription(settings, site); !written) {
        std::cerr << "twk: Generation failed! " << written.error() << "\n";
        return exitFailed;
    }
    std::optional<std::string> generator = findProgram(generatorName);
    if (!generator) {
        std::cerr << "twk: " << generatorName << " was not found next to twk or on PATH\n";
        return exitFailed;
    }
    SpawnProcessRunner runner;
    Result<int> finished = runner.run(*generator, {generatorName}, site);
    if (!finished) {
        std::cerr << "twk: " << finished.error() << "\n";
        return exitFailed;
    }
    if (finished.value() != 0) {
        std::cerr << "twk: " << generatorName << " reported a failed run (exit code "
                  << finished.value() << ")\n";
        return exitFailed;
    }
    return exitOk;
}

} // namespace twk::cli
