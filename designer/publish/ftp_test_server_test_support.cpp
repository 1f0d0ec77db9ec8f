// Test double: a real FTP server (pyftpdlib on 127.0.0.1) that stands in for the user's host.
#include "designer/publish/ftp_test_server_test_support.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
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
std::string launcherPath() {
    const char* source = std::getenv("TWK_SOURCE_DIR");
    return std::string(source ? source : TWK_SOURCE_TREE) + "/tests/e2e/ftp_server.py";
}

// Reads the "PORT <n>" line the launcher prints once it listens; 0 when none comes.
int readPort(int output) {
    std::string line;
    char c = 0;
    pollfd ready{output, POLLIN, 0};
    while (line.find('\n') == std::string::npos) {
        if (::poll(&ready, 1, startTimeoutMs) <= 0 || ::read(output, &c, 1) != 1) {
            return 0;
        }
        line += c;
    }
    return line.starts_with("PORT ") ? std::atoi(line.c_str() + 5) : 0;
}

} // namespace

FtpTestServer::FtpTestServer(std::vector<std::string> options) {
    start(options);
}

FtpTestServer::~FtpTestServer() {
    stop();
}

bool FtpTestServer::restart(std::vector<std::string> options) {
    stop();
    return start(options);
}

bool FtpTestServer::start(const std::vector<std::string>& options) {
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0) {
        return false;
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return false;
    }
    std::vector<std::string> arguments = {python,   launcherPath(), "--root", root_.path().string(),
                                          "--user", user_,          "--port", std::to_string(port_),
                                          "--log",  commandLog()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment = {"FTP_SERVER_PASSWORD=" + password_};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    int spawned = ::posix_spawn(&pid_, python, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    if (spawned != 0) {
        pid_ = -1;
        ::close(output[0]);
        ::close(input_);
        input_ = -1;
        return false;
    }
    int port = readPort(output[0]);
    ::close(output[0]);
    if (port == 0) {
        stop();
        return false;
    }
    port_ = port;
    return true;
}

std::vector<std::string> FtpTestServer::commands() const {
    std::ifstream log(commandLog(), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
        lines.push_back(line);
    }
    return lines;
}

int FtpTestServer::commandCount(const std::string& verb) const {
    int count = 0;
    for (const std::string& line : commands()) {
        count += line == verb || line.starts_with(verb + " ") ? 1 : 0;
    }
    return count;
}

void FtpTestServer::stop() {
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

} // namespace twk
