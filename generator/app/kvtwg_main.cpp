// kvtwg, the generator: writes the whole site of the site folder it is started in. With a
// display it shows its progress window (from its window module) while the worker runs;
// without one it runs the engine on its own with no window system loaded at all. Exit code 0
// after a complete run, 1 after a failed one. Besides --help and --version, which answer and
// end at once, it takes only "--full": the whole run even where the record of the last run
// shows what changed.

#include "common/command_line.h"
#include "generator/app/generator_run.h"
#include "generator/app/window_module.h"

#include <cstdlib>
#include <malloc.h>
#include <optional>
#include <string_view>

namespace {

constexpr twk::ProgramHelp generatorHelp{
    "kvtwg", "kvtwg [--full] [--help|--version]",
    "The generator of Tarnwick. Started without arguments in a site folder, it writes the\n"
    "whole site from the site description kvtw_def.ini (and kvtw.ini) into html/: every\n"
    "variant, the style sheet and the entry page html/default.htm. The designer and\n"
    "'twk generate' write the description and start it.\n\n"
    "  --full       write every file anew, even where the last run's record shows what\n"
    "               changed\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n\n"
    "Exit status: 0 after a complete run, 1 after a failed one, 2 for a bad command line.\n"};

// The run's threads share this many heaps: each heap of its own takes fresh memory, which
// costs a trap into the system for every page it touches.
constexpr int heapsShared = 4;

bool displayNamed() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const twk::CommandLine line = twk::readCommandLine(
        std::vector<std::string>(argv + 1, argv + argc), {{{"--full", false}}, 0});
    if (std::optional<int> answered = twk::answerStandardOptions(line, generatorHelp)) {
        return *answered;
    }
    ::mallopt(M_ARENA_MAX, heapsShared);
    twk::generator::GeneratorRun run;
    // "--full" is taken out; the window module sees the other arguments.
    int kept = 1;
    for (int index = 1; index < argc; ++index) {
        if (std::string_view(argv[index]) == "--full") {
            run.requireWholeRun();
        } else {
            argv[kept++] = argv[index];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    std::optional<int> result;
    if (displayNamed()) {
        result = twk::generator::runWithWindowModule(argc, argv, run);
    }
    if (!result) {
        result = run.runHere();
    }
    // Ends without taking apart what the run built (thousands of records and texts): the
    // system takes the memory back at once. The run stays in this frame until the end, so a
    // leak checker still finds all of it reachable.
    std::exit(*result);
}
