#include "designer/shell/terminal_secret.h"

#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace twk {

std::optional<std::string> readSecretFromTerminal(std::string_view prompt) {
    if (::isatty(STDIN_FILENO) == 0) {
        return std::nullopt;
    }
    // Echo goes off before the prompt shows, so nothing typed after it is ever echoed.
    termios saved{};
    ::tcgetattr(STDIN_FILENO, &saved);
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    std::cerr << prompt << std::flush;
    std::string secret;
    std::getline(std::cin, secret);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << '\n';
    return secret;
}

} // namespace twk
