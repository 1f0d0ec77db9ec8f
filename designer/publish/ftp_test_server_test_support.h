// Test double: a real FTP server (pyftpdlib on 127.0.0.1) that stands in for the user's host.
#pragma once

#include "common/folder_test_support.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace twk {

// A real FTP server for tests: tests/e2e/ftp_server.py (pyftpdlib) on 127.0.0.1, on a free
// port, serving a temporary root folder to one user with a password. It is stopped when the
// object goes, and it stops by itself if the test process dies (it ends at the end of its
// standard input, which only this object holds open).
class FtpTestServer {
  public:
    // Extra launcher options, such as {"--exit-after-stor", "3"}.
    explicit FtpTestServer(std::vector<std::string> options = {});
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;
    ~FtpTestServer();

    // Starts the server again on the same port and root, with new options.
    bool restart(std::vector<std::string> options = {});
    void stop();
    bool running() const { return pid_ > 0; }

    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& root() const { return root_.path(); }
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    // The file into which the server writes every command it receives (PASS without its
    // argument), one per line.
    std::string commandLog() const { return logDir_.file("commands.log"); }
    // The commands received so far, and how many of them had the verb.
    std::vector<std::string> commands() const;
    int commandCount(const std::string& verb) const;

  private:
    bool start(const std::vector<std::string>& options);

    TestDir root_;
    TestDir logDir_;
    std::string user_ = "tester";
    std::string password_ = "pw 7%;x";
    int port_ = 0;
    pid_t pid_ = -1;
    int input_ = -1;
};

} // namespace twk
