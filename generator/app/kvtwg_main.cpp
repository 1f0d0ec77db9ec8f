// kvtwg, the generator: writes the whole site of the site folder it is started in. With a
// display it shows its progress window (from its window module) while the worker runs;
// without one it runs the engine on its own with no window system loaded at all. Exit code 0
// after a complete run, 1 after a failed one.

#include "generator/app/generator_run.h"
#include "generator/app/window_module.h"

#include <cstdlib>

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
    if (displayNamed()) {
        if (std::optional<int> result = twk::generator::runWithWindowModule(argc, argv, run)) {
            return *result;
        }
    }
    return run.runHere();
}
