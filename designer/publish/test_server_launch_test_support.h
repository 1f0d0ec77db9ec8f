// Test double support: starts one of the Python server launchers of tests/e2e for a test.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace twk {

// A launcher that runs: its process, the pipe to its standard input (it ends when that pipe
// closes, so it never outlives the test), and the first line it printed once it listened.
struct LaunchedServer {
    pid_t pid = -1;
    int input = -1;
    std::string firstLine;
};

// Runs tests/e2e/<script> with Debian's python3 and arguments; secretVariable=secret goes into
// its environment (a password never shows in a process listing). Waits for its first line;
// none (pid -1) when it did not start.
LaunchedServer launchTestServer(const std::string& script, std::vector<std::string> arguments,
                                const std::string& secretVariable, const std::string& secret);
// Ends the launcher and waits for it.
void stopTestServer(LaunchedServer& server);
// The port of a first line "PORT <n> ..."; 0 when the line is another.
int portOf(const std::string& firstLine);

} // namespace twk
