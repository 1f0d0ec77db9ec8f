#pragma once

#include "common/status.h"
#include "designer/publish/connection_kind.h"
#include "designer/publish/server_identity.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace twk {

enum class TransferType { ascii, binary };

// One entry of a remote folder listing.
struct RemoteEntry {
    std::string name;
    bool isFolder = false;
    std::int64_t size = 0;
    // Whether the listing gave the size.
    bool sizeKnown = false;
};

// What the session needs to open: the agent name and the connect, send and receive
// timeouts.
struct FtpSessionOptions {
    std::string agentName;
    long timeoutMs = 0; // 0: libcurl's own
};

// What a connection needs. A port of 0 means the kind's default port. An SFTP login
// without a password uses the user's SSH key.
struct FtpLogin {
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
    bool passive = true;
    ConnectionKind kind = ConnectionKind::ftp;
    // The key passphrase for an SFTP key login; asked for, never stored.
    std::string keyPassphrase;
};

// Why the last connect failed, where the channel answers differently.
struct ConnectFailure {
    enum class Kind { other, loginRefused, untrustedServer, passphraseNeeded };
    Kind kind = Kind::other;
    // The server that did not prove its identity (untrustedServer).
    ServerIdentity server;
    // The key whose passphrase is wanted (passphraseNeeded).
    std::string keyFile;
};

// The FTP actions the channel relies on. A session is opened first, then a connection;
// folder changes move the client's current remote folder, and every other action works in
// that folder. Names passed to the actions are single file or folder names. A failure
// carries the error text to show to the user (never the password).
class FtpClient {
  public:
    virtual ~FtpClient() = default;

    virtual bool openSession(const FtpSessionOptions& options) = 0;
    virtual bool hasSession() const = 0;
    virtual void closeSession() = 0;

    // Logs in; the current folder is then the log-in folder.
    virtual Status connect(const FtpLogin& login) = 0;
    virtual bool isConnected() const = 0;
    // After a connect failed: why.
    virtual ConnectFailure lastConnectFailure() const = 0;
    // Trusts a server from now on, as the user chose after a connect showed it.
    virtual Status trust(const ServerIdentity& server) = 0;
    virtual void disconnect() = 0;

    // Changes into one folder: a name, "..", or "." (which stays).
    virtual Status changeFolder(const std::string& name) = 0;
    // The same for a folder another connection of the run has entered already: a client whose
    // actions name their folder need not ask the server whether it exists.
    virtual Status enterKnownFolder(const std::string& name) { return changeFolder(name); }
    // Every entry of the current folder, "." and ".." left out.
    virtual Result<std::vector<RemoteEntry>> list() = 0;
    // An ASCII transfer sends every line end as CR LF, whether the local file ends its lines
    // with CR LF or LF.
    virtual Status putFile(const std::string& localPath, const std::string& remoteName,
                           TransferType type) = 0;
    // Stores bytes as a binary file.
    virtual Status putBytes(std::string_view bytes, const std::string& remoteName) = 0;
    // The first maxBytes bytes of a remote file, fetched as binary.
    virtual Result<std::string> getFile(const std::string& remoteName, std::size_t maxBytes) = 0;
    virtual Status deleteFile(const std::string& name) = 0;
    virtual Status createFolder(const std::string& name) = 0;
    virtual Status removeFolder(const std::string& name) = 0;
};

} // namespace twk
