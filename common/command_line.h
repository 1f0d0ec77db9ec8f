#pragma once

// The command-line conventions the three programs share. "--help" (or "-h") and "--version"
// are known to every program; any other word that starts with "-" is an option, and one the
// program does not know is an error, never a file name. "--" ends the options: every word
// after it is an operand as it stands ("-" alone is always an operand: standard input or
// output).

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twk {

// Exit code of a program whose command line it cannot use.
inline constexpr int exitUsageError = 2;

struct CommandOption {
    std::string name; // as typed, "--trust"
    bool takesValue = false;
};

// What a program accepts besides --help and --version.
struct CommandSyntax {
    std::vector<CommandOption> options;
    std::size_t maxOperands = std::numeric_limits<std::size_t>::max();
};

struct CommandLine {
    bool help = false;
    bool version = false;
    std::vector<std::string> operands;
    // The first problem found ("unknown option '--bogus'"); empty when there is none.
    std::string error;

    bool ok() const { return error.empty(); }
};

// Reads the arguments that follow the program name.
CommandLine readCommandLine(const std::vector<std::string>& args, const CommandSyntax& syntax = {});

// The options a usage line names: "[--yes]" is a flag, "[--trust FINGERPRINT]" an option
// that takes the next word as its value.
std::vector<CommandOption> optionsOfUsage(std::string_view usage);

// What --help, --version and an error print.
struct ProgramHelp {
    std::string_view program;     // "twk", the start of the version and error lines
    std::string_view usage;       // "tarnwick [QT_OPTIONS] [SITE_FOLDER]", after "usage: "
    std::string_view description; // the rest of the help text
};

// "PROGRAM VERSION", the answer of --version.
std::string versionLine(std::string_view program);

// Answers the standard options before the program does its work: the help or the version on
// standard output (exit code 0), or the error and the usage line on standard error
// (exitUsageError). None when the program should go on.
std::optional<int> answerStandardOptions(const CommandLine& line, const ProgramHelp& help);

} // namespace twk
