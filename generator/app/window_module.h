#pragma once

// The progress window lives in a module of its own ("kvtwg_window.so"), loaded only when a
// display is named: a run without one starts without the window system's libraries.

#include "generator/app/generator_run.h"

#include <optional>

namespace twk::generator {

// The module's entry point: shows the progress window while the run works and returns the
// run's result (without a usable display, the run goes on without the window).
using RunWithWindow = int (*)(int argc, char** argv, GeneratorRun* run);
inline constexpr const char* runWithWindowSymbol = "kvtwgRunWithWindow";
inline constexpr const char* windowModuleName = "kvtwg_window.so";

// Runs the generator through the module's entry point; nothing when the module cannot be
// loaded (then the reason is on standard error).
std::optional<int> runWithWindowModule(int argc, char** argv, GeneratorRun& run);

} // namespace twk::generator
