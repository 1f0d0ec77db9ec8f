// twk generate [--full] [DIR]: what the designer's Generate command does, without a window:
// writes the site description from the settings of the site folder, then runs the generator
// there. When the description's record shows that nothing the last write read or wrote
// changed, the settings are not even read. The generator rebuilds only what the changes
// reach; --full makes it do everything.

#include "designer/settings/cfg_container.h"
#include "designer/settings/description_record.h"
#include "designer/shell/file_utils.h"
#include "designer/shell/process_runner.h"
#include "designer/wizard/generation_pipeline.h"
#include "tools/twk/subcommands.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <thread>

namespace twk::cli {
namespace {

constexpr std::string_view generatorName = generatorProgramName;

// Writes the description of the site unless its record shows it current: exitOk, or the exit
// code of the failure, which it reported.
int describeSite(const std::string& site) {
    if (descriptionIsCurrent(site, SettingsOrigin::settingsFile())) {
        return exitOk;
    }
    DescriptionFiles files(site);
    CCfgContainter settings = CCfgContainter::settingsStore();
    files.input(inFolder(site, CCfgContainter::settingsFileName));
    if (Status loaded = settings.Load(site); !loaded) {
        return badInput(loaded.error());
    }
    if (Status written =
            writeRecordedDescription(settings, site, SettingsOrigin::settingsFile(), files);
        !written) {
        std::cerr << "twk: Generation failed! " << written.error() << "\n";
        return exitFailed;
    }
    return exitOk;
}

} // namespace

int runGenerate(const Args& given) {
    Args args = given;
    auto full = std::find(args.begin(), args.end(), "--full");
    bool wholeRun = full != args.end();
    if (wholeRun) {
        args.erase(full);
    }
    if (args.size() > 1 || (!args.empty() && args[0].starts_with("--"))) {
        return badInput("usage: twk generate [--full] [DIR]");
    }
    std::string site = args.empty() ? std::string(".") : args[0];
    if (!std::filesystem::is_directory(site)) {
        return badInput("'" + site + "' is not a folder");
    }
    if (int described = describeSite(site); described != exitOk) {
        return described;
    }
    std::optional<std::string> generator = findProgram(generatorName);
    if (!generator) {
        std::cerr << "twk: " << generatorName << " was not found next to twk or on PATH\n";
        return exitFailed;
    }
    SpawnProcessRunner runner;
    // The leftovers of killed designers are swept while the generator runs: it reads none of
    // them, and the listing of the page texts' folder is the costliest step left here.
    std::thread sweep([&site] { removeDesignerLeftovers(site); });
    Result<GeneratorEnd> finished = runGenerator(runner, *generator, site, wholeRun);
    sweep.join();
    if (!finished) {
        std::cerr << "twk: " << finished.error() << "\n";
        return exitFailed;
    }
    if (const GeneratorEnd& end = finished.value(); end.exitCode != 0) {
        std::cerr << "twk: " << generatorName << " reported a failed run (exit code "
                  << end.exitCode << ")" << (end.cause.empty() ? "" : ": " + end.cause) << "\n";
        return exitFailed;
    }
    return exitOk;
}

} // namespace twk::cli
