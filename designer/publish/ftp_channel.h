#pragma once

#include "designer/publish/ftp_client.h"
#include "designer/shell/prompter.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace twk {

// What the channel asks the user while it connects. Unset, the channel asks through its
// prompter.
struct ConnectQuestions {
    // Whether to trust, from now on, a server whose identity did not verify.
    std::function<bool(const ServerIdentity&)> trustServer;
    // The passphrase of the SSH key file; none when the user gives none.
    std::function<std::optional<std::string>(const std::string& keyFile)> keyPassphrase;
};

// The FTP connection of an upload. Every operation first makes sure a connection exists
// and fails at once when the abort flag is set. The retried operations try up to three
// times, each time on a fresh connection that returns to the tracked folder; the third
// failure is reported to the user and sets the abort flag.
class FtpChannel {
  public:
    static constexpr int attempts = 3;
    // The connect, send and receive timeouts.
    static constexpr long timeoutMs = 30000;

    // abortFlag belongs to the session; the prompter shows the channel's messages.
    FtpChannel(FtpClient& client, Prompter& prompter, std::atomic<int>& abortFlag);
    FtpChannel(const FtpChannel&) = delete;
    FtpChannel& operator=(const FtpChannel&) = delete;

    // Backslashes of root become slashes.
    void setLogin(std::string server, std::string root, std::string user, std::string password,
                  bool passive, ConnectionKind kind = ConnectionKind::ftp);
    void setQuestions(ConnectQuestions questions) { questions_ = std::move(questions); }
    // The SSH key passphrase the user gave for this login, for the connections that follow it.
    const std::string& keyPassphrase() const { return keyPassphrase_; }
    void setKeyPassphrase(std::string passphrase) { keyPassphrase_ = std::move(passphrase); }
    ConnectionKind kind() const { return kind_; }
    bool passive() const { return passive_; }
    void clearTrackedFolder() { trackedFolder_.clear(); }
    const std::string& server() const { return server_; }
    const std::string& root() const { return root_; }
    // The folder the channel believes it is in, relative to the log-in folder ("/a/b").
    const std::string& trackedFolder() const { return trackedFolder_; }
    // The error text of the client's last failed action.
    const std::string& lastError() const { return lastError_; }

    bool connect();
    // One quiet try at logging in: no message, no retry, and the run goes on when it fails
    // (a server may refuse a user's extra connections).
    bool tryConnect();
    void close();

    // Changes into each "/"-separated component of name ("a/b", "..").
    bool changeFolder(const std::string& name);
    // The same without retry and without message; false on the first failing component.
    bool tryChangeFolder(const std::string& name);
    // Changes into a folder another connection of the run has entered already.
    bool enterKnownFolder(const std::string& name);
    // The same for a tracked path ("/a/b"): up to the common part, then down.
    bool moveToKnownFolder(const std::string& folder);
    std::optional<std::vector<RemoteEntry>> list();
    // Lists the folder at a tracked path once, without retry and without message; none when it
    // cannot be entered or listed.
    std::optional<std::vector<RemoteEntry>> tryListAt(const std::string& folder);
    bool putFile(const std::string& localPath, const std::string& remoteName, TransferType type);
    bool putBytes(std::string_view bytes, const std::string& remoteName);
    bool deleteFile(const std::string& name);

    // The plain commands, tried once; the caller reports their failure.
    Status createFolder(const std::string& name);
    Status removeFolder(const std::string& name);
    Result<std::string> getFile(const std::string& remoteName, std::size_t maxBytes);

  private:
    bool aborted() const { return abort_.load() != 0; }
    // One try at connecting: the message its failure would show, none on success.
    std::optional<std::string> connectOnce();
    enum class Answered { ordinary, retry, stop };
    // A refused log-in or an unverified server: asks or reports as each needs.
    Answered answerConnectFailure(const ConnectFailure& failure);
    bool askTrust(const ServerIdentity& server);
    // Runs action up to three times; context gives the error context of a failure.
    bool retried(const std::function<std::string()>& context,
                 const std::function<Status()>& action);
    // Changes into components[next...], counting next up with each folder entered.
    Status enterComponents(const std::vector<std::string>& components, std::size_t& next,
                           bool known = false);
    // Keeps the error text of a failed outcome as the last error.
    Status remember(Status outcome);
    void report();
    void showPlain(const std::string& text);

    FtpClient& client_;
    Prompter& prompter_;
    std::atomic<int>& abort_;
    std::string server_;
    std::string root_;
    std::string user_;
    std::string password_;
    bool passive_ = true;
    ConnectionKind kind_ = ConnectionKind::ftp;
    std::string keyPassphrase_;
    ConnectQuestions questions_;
    std::optional<ConnectFailure> pendingFailure_;
    std::string trackedFolder_;
    std::string errorContext_;
    std::string lastError_;
};

// The tracked folder after changing into one component: ".." removes the last component,
// "." and "" leave it, anything else is appended after a "/".
std::string trackedFolderAfter(std::string tracked, const std::string& component);
// The folder changes that lead from one tracked folder to another: ".." up to the common
// part, then each component down.
std::vector<std::string> stepsBetween(const std::string& from, const std::string& to);

} // namespace twk
