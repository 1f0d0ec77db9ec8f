// kvtwg, the generator: writes the whole site of the site folder it is started in. With a
// display it shows its progress window (from its window module) while the worker runs;
// without one it runs the engine on its own with no window system loaded at all. Exit code 0
// after a complete run, 1 after a failed one. It takes no options; "--full" makes it do the
// whole run even where the record of the last run shows what changed.

#include "generator/app/generator_run.h"
#include "generator/app/window_module.h"

#include <cstdlib>
#include <string_view>

namespace {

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
    if (displayNamed()) {
        if (std::optional<int> result = twk::generator::runWithWindowModule(argc, argv, run)) {
            return *result;
        }
    }
    return run.runHere();
}
