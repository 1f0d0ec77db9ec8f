// Test double: a real SFTP server (OpenSSH's sshd on 127.0.0.1) that stands in for the user's
// host.
#include "designer/publish/sftp_test_server_test_support.h"

#include <pwd.h>
#include <unistd.h>

namespace twk {

SftpTestServer::SftpTestServer() {
    if (const passwd* account = ::getpwuid(::getuid())) {
        user_ = account->pw_name;
    }
    launched_ = launchTestServer("sftp_server.py", {"--work", work_.path().string()},
                                 "SFTP_SERVER_PASSWORD", password_);
    port_ = portOf(launched_.firstLine);
    if (std::size_t blank = launched_.firstLine.rfind(' '); port_ != 0) {
        fingerprint_ = launched_.firstLine.substr(blank + 1);
    }
}

} // namespace twk
