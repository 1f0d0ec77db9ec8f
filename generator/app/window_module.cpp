#include "generator/app/window_module.h"

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace twk::generator {
namespace {

// An installation keeps its modules in lib/tarnwick beside bin/; the build tree keeps them
// beside the programs.
constexpr const char* installedBelowProgram = "/../lib/tarnwick/";

std::string programFolder() {
    char path[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string program(path, length > 0 ? static_cast<std::size_t>(length) : 0);
    std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string(".") : program.substr(0, slash);
}

std::string modulePath() {
    std::string folder = programFolder();
    std::string installed = folder + installedBelowProgram + windowModuleName;
    struct stat status {};
    return ::stat(installed.c_str(), &status) == 0 ? installed : folder + "/" + windowModuleName;
}

} // namespace

std::optional<int> runWithWindowModule(int argc, char** argv, GeneratorRun& run) {
    std::string path = modulePath();
    // Kept loaded until the process ends: the window's library code runs until then.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry =
        module ? reinterpret_cast<RunWithWindow>(::dlsym(module, runWithWindowSymbol)) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "kvtwg: no progress window (%s); generating without it\n",
                     ::dlerror());
        return std::nullopt;
    }
    return entry(argc, argv, &run);
}

} // namespace twk::generator
