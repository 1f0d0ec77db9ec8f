// Test double: a real SFTP server (OpenSSH's sshd on 127.0.0.1) that stands in for the user's
// host.
#pragma once

#include "common/folder_test_support.h"
#include "designer/publish/test_server_launch_test_support.h"

#include <filesystem>
#include <string>

namespace twk {

// tests/e2e/sftp_server.py: sshd with a host key of its own on a free port, serving a
// temporary folder as the home of the user running the test, who logs in with password().
// It stops when the object goes, and by itself if the test process dies.
class SftpTestServer {
  public:
    SftpTestServer();
    SftpTestServer(const SftpTestServer&) = delete;
    SftpTestServer& operator=(const SftpTestServer&) = delete;
    ~SftpTestServer() { stopTestServer(launched_); }

    bool running() const { return port_ != 0; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // The folder the user's home is on the server.
    std::filesystem::path home() const { return work_.path() / "sftp-home"; }
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    // The SHA-256 fingerprint of the host key, as ssh-keygen shows it ("SHA256:...").
    const std::string& fingerprint() const { return fingerprint_; }

  private:
    TestDir work_;
    std::string user_;
    std::string password_ = "sftp pw 7%;x";
    LaunchedServer launched_;
    int port_ = 0;
    std::string fingerprint_;
};

} // namespace twk
