// Test double: fakes an FTP server behind the FtpClient interface, recording every action.
#include "designer/publish/fake_ftp_client_test_support.h"

namespace twk {

// Failures queue up per verb, so two calls for the same verb add up and are used in the order
// planned.
void FakeFtpClient::failNext(const std::string& verb, int count, const std::string& text) {
    for (int i = 0; i < count; ++i) {
        failures_[verb].push_back(text);
    }
}

Status FakeFtpClient::record(const std::string& verb, const std::string& argument) {
    // The line is written before the outcome is known, so a failed action shows up in calls as
    // well.
    calls.push_back(argument.empty() ? verb : verb + " " + argument);
    std::deque<std::string>& planned = failures_[verb];
    if (planned.empty()) {
        return Status::success();
    }
    std::string text = planned.front();
    planned.pop_front();
    return Status::failure(text);
}

bool FakeFtpClient::openSession(const FtpSessionOptions& options) {
    session_ = record("session", options.agentName + " " + std::to_string(options.timeoutMs)).ok();
    return session_;
}

void FakeFtpClient::closeSession() {
    // Closing a session while connected leaves two lines, "close session" and then "disconnect".
    calls.push_back("close session");
    disconnect();
    session_ = false;
}

Status FakeFtpClient::connect(const FtpLogin& login) {
    Status connected =
        record("connect", login.host + ":" + std::to_string(login.port) + " " + login.user + " " +
                              login.password + (login.passive ? " passive" : " active"));
    connected_ = connected.ok();
    // A new connection starts in the log-in folder, so the channel has to walk back to its own.
    folder.clear();
    return connected;
}

Status FakeFtpClient::trust(const ServerIdentity& server) {
    trusted.push_back(server.fingerprint);
    // Trusting the server takes the set failure away, so a later failed connect no longer reports
    // it. No line is added to calls.
    nextConnectFailure = {};
    return Status::success();
}

void FakeFtpClient::disconnect() {
    // Only an open connection leaves a line, so disconnecting twice is recorded once.
    if (connected_) {
        calls.push_back("disconnect");
    }
    connected_ = false;
}

Status FakeFtpClient::changeFolder(const std::string& name) {
    Status changed = record("cd", name);
    if (changed && name == "..") {
        // In the log-in folder "" rfind finds no slash, and min turns that into position 0, where
        // erase is valid and removes nothing; "/www/_twg" is cut at 4 to "/www".
        folder.erase(std::min(folder.size(), folder.rfind('/')));
    } else if (changed && name != ".") {
        folder += "/" + name;
    }
    return changed;
}

Result<std::vector<RemoteEntry>> FakeFtpClient::list() {
    if (Status listed = record("list", folder); !listed) {
        return listed;
    }
    // A folder the test did not list yields an empty listing, not a failure.
    return listings[folder];
}

Status FakeFtpClient::putFile(const std::string&, const std::string& remoteName,
                              TransferType type) {
    return record("put", remoteName + (type == TransferType::ascii ? " ascii" : " binary"));
}

Status FakeFtpClient::putBytes(std::string_view bytes, const std::string& remoteName) {
    return record("put", remoteName + " " + std::to_string(bytes.size()) + " bytes");
}

Result<std::string> FakeFtpClient::getFile(const std::string& remoteName, std::size_t) {
    if (Status fetched = record("get", remoteName); !fetched) {
        return fetched;
    }
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    return std::string("\x10\x00\x00\x00", 4);
}

Status FakeFtpClient::deleteFile(const std::string& name) {
    return record("delete", name);
}

Status FakeFtpClient::createFolder(const std::string& name) {
    return record("mkdir", name);
}

Status FakeFtpClient::removeFolder(const std::string& name) {
    return record("rmdir", name);
}

} // namespace twk
