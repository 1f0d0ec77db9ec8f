// Test double: fakes an FTP server behind the FtpClient interface, recording every action.
#pragma once

#include "designer/publish/ftp_client.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace twk {

// An FtpClient for tests: it records every action as a line ("cd _twg", "put a.htm"),
// answers listings from a table, and fails the next actions of a kind as told.
class FakeFtpClient : public FtpClient {
  public:
    // The next `count` actions of kind verb ("connect", "cd", "list", "put", "get", "delete",
    // "mkdir", "rmdir", "session") fail with the error text.
    void failNext(const std::string& verb, int count, const std::string& text = "550 denied");

    std::vector<std::string> calls;
    // Listings by folder path as the fake tracks it ("" is the log-in folder, then "/a").
    std::map<std::string, std::vector<RemoteEntry>> listings;
    std::string folder;

    bool openSession(const FtpSessionOptions& options) override;
    bool hasSession() const override { return session_; }
    void closeSession() override;
    Status connect(const FtpLogin& login) override;
    bool isConnected() const override { return connected_; }
    // What a failed connect tells the channel: nextConnectFailure, as the test sets it.
    ConnectFailure lastConnectFailure() const override { return nextConnectFailure; }
    Status trust(const ServerIdentity& server) override;

    ConnectFailure nextConnectFailure;
    // The fingerprints trust was asked to keep.
    std::vector<std::string> trusted;
    void disconnect() override;
    Status changeFolder(const std::string& name) override;
    Result<std::vector<RemoteEntry>> list() override;
    Status putFile(const std::string& localPath, const std::string& remoteName,
                   TransferType type) override;
    Status putBytes(std::string_view bytes, const std::string& remoteName) override;
    Result<std::string> getFile(const std::string& remoteName, std::size_t maxBytes) override;
    Status deleteFile(const std::string& name) override;
    Status createFolder(const std::string& name) override;
    Status removeFolder(const std::string& name) override;

  private:
    // Records the call; the failure planned for its verb, if any.
    Status record(const std::string& verb, const std::string& argument);

    std::map<std::string, std::deque<std::string>> failures_;
    bool session_ = false;
    bool connected_ = false;
};

} // namespace twk
