#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace twk::cli {

using Args = std::vector<std::string>;

// Exit codes of the twk command.
constexpr int exitOk = 0;
constexpr int exitFailed = 1;   // the job ran and failed
constexpr int exitBadInput = 2; // bad arguments, a missing or unwritable file

// Prints "twk: " + message on standard error and returns exitBadInput.
int badInput(const std::string& message);

struct Subcommand {
    std::string_view name;
    std::string_view usage;
    std::string_view summary;
    int (*run)(const Args& args);
};

} // namespace twk::cli
