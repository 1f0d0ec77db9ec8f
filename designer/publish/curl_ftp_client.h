#pragma once

#include "designer/publish/ftp_client.h"
#include "designer/publish/ftp_listing.h"

#include <curl/curl.h>

#include <functional>

namespace twk {

// FtpClient on libcurl. One easy handle, run in a multi handle that keeps the connection
// cache, is the connection: libcurl keeps its control connection open between actions, so
// a run logs in once and changes folders only when the folder differs from the last
// action's. The client tracks its current folder itself and names it in each action's URL,
// as an absolute path when the server told the log-in folder; so going up out of a folder
// it entered sends no command until the next action needs the folder.
class CurlFtpClient : public FtpClient {
  public:
    // A folder listing longer than this fails, so a hostile or broken server cannot make a
    // run hold an answer of any size.
    static constexpr std::size_t defaultMaxListingBytes = std::size_t{16} << 20;

    explicit CurlFtpClient(std::size_t maxListingBytes = defaultMaxListingBytes)
        : maxListingBytes_(maxListingBytes) {}
    CurlFtpClient(const CurlFtpClient&) = delete;
    CurlFtpClient& operator=(const CurlFtpClient&) = delete;
    ~CurlFtpClient() override;

    bool openSession(const FtpSessionOptions& options) override;
    bool hasSession() const override { return sessionOpen_; }
    void closeSession() override;

    Status connect(const FtpLogin& login) override;
    bool isConnected() const override { return handle_ != nullptr; }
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
    using Configure = std::function<void(CURL*)>;

    // Runs one request on the connection: the common options, then configure's.
    Status perform(const std::string& url, const Configure& configure);
    Status runTransfer();
    // Runs an FTP command in the current folder after changing into it.
    Status command(const std::string& verb, const std::string& name);
    Result<std::string> fetchListing(const char* command);

    std::string folderUrl(const std::vector<std::string>& folder) const;
    std::string fileUrl(const std::string& name) const;
    std::string errorText(CURLcode code) const;
    static int onDebug(CURL* handle, curl_infotype type, char* data, size_t size, void* self);

    std::size_t maxListingBytes_;
    bool sessionOpen_ = false;
    FtpSessionOptions options_;
    FtpLogin login_;
    CURL* handle_ = nullptr;
    CURLM* multi_ = nullptr;
    // The current folder, absolute when the log-in folder is known.
    std::vector<std::string> folder_;
    bool absolute_ = false;
    ListingFormat listingFormat_ = ListingFormat::mlsd;
    std::string lastReply_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

} // namespace twk
