#include "generator/app/window_module.h"

#include "common/install_layout.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>

namespace twk::generator {

std::optional<int> runWithWindowModule(int argc, char** argv, GeneratorRun& run) {
    std::string path = libraryFolderFor(windowModuleName) + "/" + windowModuleName;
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
