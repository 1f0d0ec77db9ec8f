#pragma once

#include <string>
#include <vector>

namespace twk::cli {

using Args = std::vector<std::string>;

// Exit codes of the twk command.
constexpr int exitOk = 0;
constexpr int exitFailed = 1;   // the job ran and failed
constexpr int exitBadInput = 2; // bad arguments, a missing or unwritable file

// Prints "twk: " + message on standard error and returns exitBadInput.
int badInput(const std::string& message);

// One entry per subcommand; each lives in cmd_<name>.cpp.
int runScramble(const Args& args);
int runUnscramble(const Args& args);

} // namespace twk::cli
