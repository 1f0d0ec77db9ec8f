// Test double support: starts one of the Python server launchers of tests/e2e for a test.
#include "designer/publish/test_server_launch_test_support.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace twk {
namespace {

constexpr const char* python = "/usr/bin/python3";
constexpr int startTimeoutMs = 15000;

// The launcher in the source tree: TWK_SOURCE_DIR when the test run sets it, else the tree
// this helper was built from.
std::string launcherPath(const std::string& script) {
    const char* source = std::getenv("TWK_SOURCE_DIR");
    return std::string(source ? source : TWK_SOURCE_TREE) + "/tests/e2e/" + script;
}

// The first line the launcher prints once it listens; empty when none comes in time.
std::string readFirstLine(int output) {
    // Reads byte by byte so that nothing beyond the line is consumed. The time limit applies to
    // each wait for a byte, not to the line as a whole. A closed pipe makes read return 0 and
    // counts as failure, and a partial line is dropped.
    std::string line;
    char c = 0;
    pollfd ready{output, POLLIN, 0};
    while (!line.ends_with('\n')) {
        if (::poll(&ready, 1, startTimeoutMs) <= 0 || ::read(output, &c, 1) != 1) {
            return {};
        }
        line += c;
    }
    line.pop_back();
    return line;
}

// The pointers borrow the strings' own buffers, so texts must outlive the result and stay
// unchanged while it is used. The closing null ends the array, as posix_spawn requires.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

int portOf(const std::string& firstLine) {
    // The 5 skips "PORT "; atoi stops at the blank after the number, so "PORT 2022 abc" gives
    // 2022.
    return firstLine.starts_with("PORT ") ? std::atoi(firstLine.c_str() + 5) : 0;
}

LaunchedServer launchTestServer(const std::string& script, std::vector<std::string> arguments,
                                const std::string& secretVariable, const std::string& secret) {
    LaunchedServer server;
    int input[2];
    int output[2];
    // With O_CLOEXEC the child keeps only the two ends duplicated below. If it inherited the write
    // end of its own input pipe, it would never see that pipe close.
    if (::pipe2(input, O_CLOEXEC) != 0) {
        return server;
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return server;
    }
    arguments.insert(arguments.begin(), {python, launcherPath(script)});
    std::vector<std::string> environment = {secretVariable + "=" + secret};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.emplace_back(*variable);
    }
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    int spawned = ::posix_spawn(&server.pid, python, &actions, nullptr, argv.data(), envp.data());
    // The parent gives up the child's two ends. While it held output[1], readFirstLine could not
    // see the end of output when the launcher dies early.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    server.input = input[1];
    if (spawned != 0) {
        // Set explicitly so that stopTestServer only closes the input pipe and signals no process.
        server.pid = -1;
        ::close(output[0]);
        stopTestServer(server);
        return server;
    }
    server.firstLine = readFirstLine(output[0]);
    ::close(output[0]);
    if (server.firstLine.empty()) {
        stopTestServer(server);
    }
    return server;
}

// Each handle is reset once released, so a second call does nothing; a launch that failed can
// therefore still be passed here by its owner. waitpid collects the child, which would otherwise
// remain as a zombie.
void stopTestServer(LaunchedServer& server) {
    if (server.input >= 0) {
        ::close(server.input);
        server.input = -1;
    }
    if (server.pid > 0) {
        ::kill(server.pid, SIGTERM);
        int status = 0;
        ::waitpid(server.pid, &status, 0);
        server.pid = -1;
    }
}

} // namespace twk
