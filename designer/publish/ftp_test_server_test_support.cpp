// Test double: a real FTP server (pyftpdlib on 127.0.0.1) that stands in for the user's host.
#include "designer/publish/ftp_test_server_test_support.h"

#include "designer/publish/test_server_launch_test_support.h"

#include <fstream>

namespace twk {

// A failed start is not reported from here; running() tells whether the server is up.
FtpTestServer::FtpTestServer(std::vector<std::string> options) {
    start(options);
}

FtpTestServer::~FtpTestServer() {
    stop();
}

// The old server has to go first, as the new one is given the same port.
bool FtpTestServer::restart(std::vector<std::string> options) {
    stop();
    return start(options);
}

// port_ is 0 on the first start, and the port the server chose is read from its first output line.
// Later starts pass that port again.
bool FtpTestServer::start(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"--root", root_.path().string(), "--user", user_,
                                          "--port", std::to_string(port_), "--log",  commandLog()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    LaunchedServer launched =
        launchTestServer("ftp_server.py", arguments, "FTP_SERVER_PASSWORD", password_);
    const int port = portOf(launched.firstLine);
    // Stored before the port is checked, so that stop() can end a process that came up without
    // naming a port.
    pid_ = launched.pid;
    input_ = launched.input;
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
        // The added blank keeps a longer word that merely begins with verb from counting.
        count += line == verb || line.starts_with(verb + " ") ? 1 : 0;
    }
    return count;
}

void FtpTestServer::stop() {
    LaunchedServer launched{pid_, input_, {}};
    stopTestServer(launched);
    // Resetting both makes running() false and keeps a second stop(), such as the destructor's,
    // from acting on an old process or descriptor.
    pid_ = -1;
    input_ = -1;
}

} // namespace twk
