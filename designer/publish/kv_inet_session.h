#pragma once

#include "designer/publish/ftp_channel.h"
#include "designer/publish/local_folder.h"
#include "designer/publish/transfer_progress.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace twk {

// The FTP fields of an upload as the user gives them (and the transfer dialog shows them).
struct FtpFields {
    std::string server;
    std::string user;
    std::string password;
    std::string root;
    bool passive = true;
    bool onlyNewer = true;
};

// What the user gave for one upload.
struct UploadSettings : FtpFields {
    // The local html folder of the site.
    std::filesystem::path localFolder;
};

// The synchronisation of the local html folder with the remote root folder: sends what
// changed since the last complete upload, creates missing remote folders, removes remote
// files whose local file is gone, and writes the upload marker only when all of that
// succeeded. One session makes one run, on a worker thread; another thread may only call
// requestAbort and aborted.
class KvInetSession {
  public:
    KvInetSession(FtpClient& client, Prompter& prompter, TransferProgress& progress);
    KvInetSession(const KvInetSession&) = delete;
    KvInetSession& operator=(const KvInetSession&) = delete;

    // The whole run; true when it ended with the abort flag set, that is, failed.
    bool upload(const UploadSettings& settings);
    void close() { channel_.close(); }

    // Asks the run to stop after the current FTP operation.
    void requestAbort() { abort_.store(1); }
    bool aborted() const { return abort_.load() != 0; }

    std::int64_t bytesSent() const { return sent_; }
    std::int64_t bytesSkipped() const { return skipped_; }
    std::int64_t bytesRemoved() const { return removed_; }
    std::int64_t total() const { return sent_ + skipped_; }

  private:
    enum class Walk { flat, tree };

    void sync(const std::filesystem::path& local, bool newerOnly, bool deleteRemote, Walk walk);
    void syncFile(const std::filesystem::path& local, const LocalEntry& entry,
                  const std::string& name, bool upToDate);
    void syncFolder(const std::filesystem::path& local, const std::string& name, bool newerOnly,
                    bool deleteRemote);
    void removeRemote(const std::vector<RemoteEntry>& entries);
    void removeRemoteTree(const std::string& name);

    // Connects and enters the remote root folder, asking to create missing components.
    bool enterRemoteRoot();
    bool enterRootComponent(const std::string& name);
    // Steps through the root folder, _twg, _twt, _twm (where the site has it) and userfiles.
    void syncSite(const std::filesystem::path& local, bool newerOnly);
    // Enters a folder of the remote root, creating it when it is missing.
    void enterOrCreate(const std::string& name, std::string_view createFailed);
    void readUploadMarker();
    void writeUploadMarker(std::int64_t seconds);

    void report(const std::string& context, const std::string& systemText);
    void showStatus(std::string_view pattern, const std::string& name);
    void showCounters();

    // The local html folder being published: only files inside it go up.
    std::filesystem::path siteFolder_;
    std::atomic<int> abort_{0};
    Prompter& prompter_;
    TransferProgress& progress_;
    FtpChannel channel_;
    std::optional<std::int64_t> lastUpload_;
    std::int64_t sent_ = 0;
    std::int64_t skipped_ = 0;
    std::int64_t removed_ = 0;
};

} // namespace twk
