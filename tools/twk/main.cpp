// twk: the command-line front of the designer's core.

#include "common/command_line.h"
#include "tools/twk/subcommands.h"

#include <cstdio>

namespace twk::cli {

// The subcommands each subsystem registers with twk_add_subcommand.
#include "twk_subcommands.inc"

namespace {

constexpr ProgramHelp twkHelp{"twk", "twk SUBCOMMAND [ARGS...]", ""};

void printHelp(std::FILE* stream) {
    std::fprintf(stream, "usage: twk SUBCOMMAND [ARGS...]\n"
                         "       twk --help|--version\n"
                         "       twk SUBCOMMAND --help\n\nsubcommands:\n");
    for (const Subcommand& sub : subcommands) {
        std::fprintf(stream, "  twk %-28.*s %.*s\n", static_cast<int>(sub.usage.size()),
                     sub.usage.data(), static_cast<int>(sub.summary.size()), sub.summary.data());
    }
}

const Subcommand* findSubcommand(std::string_view name) {
    for (const Subcommand& sub : subcommands) {
        if (sub.name == name) {
            return &sub;
        }
    }
    return nullptr;
}

// Checks the arguments of a subcommand against the options its usage line names and answers
// --help and --version; otherwise runs it. Without options of its own, the subcommand gets
// its operands (a "--" before them taken away); with options it gets the arguments as given.
int runSubcommand(const Subcommand& sub, const Args& args) {
    const std::string usage = "twk " + std::string(sub.usage);
    const std::string description = std::string(sub.summary) + "\n";
    CommandSyntax syntax{optionsOfUsage(sub.usage)};
    CommandLine line = readCommandLine(args, syntax);
    if (std::optional<int> answered = answerStandardOptions(line, {"twk", usage, description})) {
        return *answered;
    }
    return sub.run(syntax.options.empty() ? line.operands : args);
}

int unknownSubcommand(std::string_view name) {
    return badInput("unknown subcommand '" + std::string(name) + "' (try twk --help)");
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
        printHelp(stderr);
        return exitBadInput;
    }
    const std::string_view name = argv[1];
    const Args rest(argv + 2, argv + argc);
    if (const Subcommand* sub = findSubcommand(name)) {
        return runSubcommand(*sub, rest);
    }
    if (name == "help" && rest.empty()) {
        printHelp(stdout);
        return exitOk;
    }
    if (name == "help" && rest.size() == 1) {
        const Subcommand* sub = findSubcommand(rest[0]);
        return sub ? runSubcommand(*sub, {"--help"}) : unknownSubcommand(rest[0]);
    }
    if (!name.starts_with('-')) {
        return unknownSubcommand(name);
    }
    // Options of twk itself: --help and --version only.
    twk::CommandLine line = twk::readCommandLine(Args(argv + 1, argv + argc), {{}, 0});
    if (line.ok() && line.help) {
        printHelp(stdout);
        return exitOk;
    }
    if (std::optional<int> answered = twk::answerStandardOptions(line, twkHelp)) {
        return *answered;
    }
    printHelp(stderr); // "twk --" names no subcommand
    return exitBadInput;
}
