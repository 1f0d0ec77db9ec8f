#pragma once

// Reading a secret (a password, a passphrase) typed on the terminal, without echo, so that it
// is never shown, logged or handed over as an argument.

#include <optional>
#include <string>
#include <string_view>

namespace twk {

// Shows the prompt on standard error and reads one line from standard input with echo
// switched off; none when standard input is not a terminal.
std::optional<std::string> readSecretFromTerminal(std::string_view prompt);

} // namespace twk
