#pragma once

#include "designer/publish/curl_library.h"
#include "designer/publish/ftp_client.h"
#include "designer/publish/ftp_listing.h"
#include "designer/publish/server_identity.h"

#include <functional>
#include <optional>

namespace twk {

// FtpClient on libcurl, for FTP, FTPS (explicit AUTH TLS, both channels protected) and SFTP.
// One easy handle, run in a multi handle that keeps the connection cache, is the connection:
// libcurl keeps its connection open between actions, so a run logs in once. The client
// tracks its current folder itself and names it in each action's URL, as an absolute path
// when the server told the log-in folder (FTP) or from the home folder (SFTP); so going up
// out of a folder it entered sends no command until the next action needs the folder.
//
// The server's identity is checked before the password goes out: an FTPS certificate against
// the system's trust store and the host name, or against the public key the user trusted
// for that server; an SFTP host key against ~/.ssh/known_hosts and the user's own
// known-hosts file of trust.
class CurlFtpClient : public FtpClient {
  public:
    // A folder listing longer than this fails, so a hostile or broken server cannot make a
    // run hold an answer of any size.
    static constexpr std::size_t defaultMaxListingBytes = std::size_t{16} << 20;

    explicit CurlFtpClient(ServerTrust trust, std::size_t maxListingBytes = defaultMaxListingBytes);
    CurlFtpClient(const CurlFtpClient&) = delete;
    CurlFtpClient& operator=(const CurlFtpClient&) = delete;
    ~CurlFtpClient() override;

    bool openSession(const FtpSessionOptions& options) override;
    bool hasSession() const override { return sessionOpen_; }
    void closeSession() override;

    Status connect(const FtpLogin& login) override;
    bool isConnected() const override { return handle_ != nullptr; }
    void disconnect() override;
    ConnectFailure lastConnectFailure() const override { return failure_; }
    Status trust(const ServerIdentity& server) override { return trust_.trust(server); }

    Status changeFolder(const std::string& name) override;
    // No round trip: every later action's URL names the folder.
    Status enterKnownFolder(const std::string& name) override;
    Result<std::vector<RemoteEntry>> list() override;
    Status putFile(const std::string& localPath, const std::string& remoteName,
                   TransferType type) override;
    Status putBytes(std::string_view bytes, const std::string& remoteName) override;
    Result<std::string> getFile(const std::string& remoteName, std::size_t maxBytes) override;
    Status deleteFile(const std::string& name) override;
    Status createFolder(const std::string& name) override;
    Status removeFolder(const std::string& name) override;

  private:
    using Configure = std::function<void(CURL*)>;

    bool sftp() const { return login_.kind == ConnectionKind::sftp; }
    int port() const;
    // Runs one request on the connection: the common options, then configure's.
    Status perform(const std::string& url, const Configure& configure);
    void setKindOptions();
    Status runTransfer();
    // Runs a command on a name in the current folder.
    Status command(const std::string& ftpVerb, const std::string& sftpVerb,
                   const std::string& name);
    Result<std::string> fetchListing(const std::vector<std::string>& folder, const char* command);
    Status logIn();
    // After a failed log-in: why, with the server's identity when it did not check out.
    void explainConnectFailure(CURLcode code);
    std::optional<ServerIdentity> probeCertificate(bool changed);
    // The known-hosts text libcurl checks: the user's ssh file and our own, in a private
    // temporary file for the connection.
    Status writeKnownHosts();
    void removeKnownHosts();
    std::optional<std::string> sshKeyFile() const;

    std::string folderUrl(const std::vector<std::string>& folder) const;
    std::string fileUrl(const std::string& name) const;
    // An SFTP path from the home folder, quoted for libcurl's commands.
    std::string quotedSftpPath(const std::string& name) const;
    std::string errorText(CURLcode code) const;
    static int onDebug(CURL* handle, curl_infotype type, char* data, size_t size, void* self);
    static int onHostKey(CURL* handle, const curl_khkey* known, const curl_khkey* found,
                         curl_khmatch match, void* self);

    ServerTrust trust_;
    std::size_t maxListingBytes_;
    // libcurl, from the first session on.
    const CurlLibrary* curl_ = nullptr;
    bool sessionOpen_ = false;
    FtpSessionOptions options_;
    FtpLogin login_;
    CURL* handle_ = nullptr;
    CURLM* multi_ = nullptr;
    // The current folder, absolute when the log-in folder is known.
    std::vector<std::string> folder_;
    bool absolute_ = false;
    ListingFormat listingFormat_ = ListingFormat::mlsd;
    // The listing an SFTP folder change fetched, for the list that follows it.
    std::optional<std::string> cachedListing_;
    std::optional<std::string> certificatePin_;
    std::string knownHostsPath_;
    std::optional<ServerIdentity> hostKeyProblem_;
    ConnectFailure failure_;
    CURLcode lastCode_ = CURLE_OK;
    std::string lastReply_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

} // namespace twk
