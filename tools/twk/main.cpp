// twk: the command-line front of the designer's core.

#include "tools/twk/subcommands.h"

#include <cstdio>

namespace twk::cli {

// The subcommands each subsystem registers with twk_add_subcommand.
#include "twk_subcommands.inc"

namespace {

void printHelp() {
    std::printf("usage: twk SUBCOMMAND [ARGS...]\n\nsubcommands:\n");
    for (const Subcommand& sub : subcommands) {
        std::printf("  twk %-28.*s %.*s\n", static_cast<int>(sub.usage.size()), sub.usage.data(),
                    static_cast<int>(sub.summary.size()), sub.summary.data());
    }
}

} // namespace

int badInput(const std::string& message) {
    std::fprintf(stderr, "twk: %s\n", message.c_str());
    return exitBadInput;
}

} // namespace twk::cli

int main(int argc, char** argv) {
    using namespace twk::cli;
    if (argc < 2) {
        printHelp();
        return exitBadInput;
    }
    std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp();
        return exitOk;
    }
    for (const Subcommand& sub : subcommands) {
        if (sub.name == name) {
            return sub.run(Args(argv + 2, argv + argc));
        }
    }
    return badInput("unknown subcommand '" + std::string(name) + "' (try twk --help)");
}
