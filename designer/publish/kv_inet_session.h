#pragma once

#include "designer/publish/ftp_channel.h"
#include "designer/publish/local_folder.h"
#include "designer/publish/parallel_sender.h"
#include "designer/publish/transfer_progress.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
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
    ConnectionKind kind = ConnectionKind::ftp;
    // How many connections send files at the same time (ftpc.connections, 1 to 8).
    int connections = defaultConnections;
};

// One change a run makes (or, in a dry run, would make) on the server.
struct PlannedChange {
    enum class Action { sendNew, sendNewer, skip, remove };
    Action action;
    std::string path; // from the remote root, "/"-separated: "_twg/f10000.htm"
    std::int64_t size;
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
    // With makeClient, files go over settings.connections connections of their own.
    KvInetSession(FtpClient& client, Prompter& prompter, TransferProgress& progress,
                  ParallelSender::MakeClient makeClient = {});
    KvInetSession(const KvInetSession&) = delete;
    KvInetSession& operator=(const KvInetSession&) = delete;

    // The whole run; true when it ended with the abort flag set, that is, failed.
    bool upload(const UploadSettings& settings);
    // Walks the same way as upload but changes nothing on the server: no folder is made, no
    // file sent or removed, no marker written. The changes upload would make end up in
    // changes(). True when it failed.
    bool dryRun(const UploadSettings& settings);
    // Every send, skip and removal of the last run, in the order they happened.
    const std::vector<PlannedChange>& changes() const { return changes_; }
    void setConnectQuestions(ConnectQuestions questions) {
        questions_ = questions;
        channel_.setQuestions(std::move(questions));
    }
    void close() {
        sender_.close();
        channel_.close();
    }

    // Asks the run to stop after the current FTP operation.
    void requestAbort() { abort_.store(1); }
    bool aborted() const { return abort_.load() != 0; }

    std::int64_t bytesSent() const { return sent_; }
    std::int64_t bytesSkipped() const { return skipped_; }
    std::int64_t bytesRemoved() const { return removed_; }
    std::int64_t total() const { return sent_ + skipped_; }

  private:
    enum class Walk { flat, tree };

    bool run(const UploadSettings& settings);
    void note(PlannedChange::Action action, const std::filesystem::path& local,
              const std::string& name, std::int64_t size);
    // Whether a remote file of a matching name is the local file whole: the sizes agree where
    // the listing gives one (for an ASCII transfer, in either line-end form).
    bool remoteSizeAgrees(const RemoteEntry& remote, const std::filesystem::path& file,
                          std::int64_t localSize, const std::string& name) const;
    // Enters a remote folder for the walk; in a dry run a missing folder counts as empty.
    bool enterForWalk(const std::string& name);
    void leaveForWalk();

    void sync(const std::filesystem::path& local, bool newerOnly, bool deleteRemote, Walk walk);
    void syncFile(const std::filesystem::path& local, const LocalEntry& entry,
                  const std::string& name, bool upToDate, bool onServer);
    void syncFolder(const std::filesystem::path& local, const std::string& name, bool newerOnly,
                    bool deleteRemote);
    // Counts a send or removal the parallel connections ended.
    void jobEnded(const ParallelSender::Job& job);
    // Adds size to a counter and shows it, and the total after a send or a skip. The walk and
    // the parallel connections count at the same time.
    void count(TransferCounter counter, std::int64_t size);
    void removeRemote(const std::filesystem::path& local, const std::vector<RemoteEntry>& entries);
    void removeRemoteTree(const std::filesystem::path& local, const std::string& name);

    // Connects and enters the remote root folder, asking to create missing components.
    bool enterRemoteRoot(const UploadSettings& settings);
    bool enterRootComponent(const std::string& name);
    // Steps through the root folder, _twg, _twt, _twm (where the site has it) and userfiles.
    void syncSite(const std::filesystem::path& local, bool newerOnly);
    // The remote folders of the site below the root (tracked paths, as the walk reaches them)
    // for the parallel connections to list ahead of the walk.
    std::vector<std::string> foldersAhead(const std::filesystem::path& local) const;
    void addTreeFolders(const std::filesystem::path& local, std::string remote,
                        std::vector<std::string>& folders) const;
    // Enters a folder of the remote root, creating it when it is missing.
    void enterOrCreate(const std::string& name, std::string_view createFailed);
    void readUploadMarker();
    void writeUploadMarker(std::int64_t seconds);

    void report(const std::string& context, const std::string& systemText);
    void showStatus(std::string_view pattern, const std::string& name);
    void showStatus(std::string_view text);
    void showCounters();

    // The local html folder being published: only files inside it go up.
    std::filesystem::path siteFolder_;
    std::atomic<int> abort_{0};
    Prompter& prompter_;
    TransferProgress& progress_;
    FtpChannel channel_;
    ConnectQuestions questions_;
    ParallelSender sender_;
    std::optional<std::int64_t> lastUpload_;
    bool dryRun_ = false;
    // In a dry run: how deep the walk is inside remote folders that do not exist.
    int missingDepth_ = 0;
    // The listing fetched ahead for the folder the walk has just entered.
    std::optional<std::vector<RemoteEntry>> aheadListing_;
    std::vector<PlannedChange> changes_;
    // Keeps the counters and the progress calls of the walk and the connections apart.
    std::mutex progressLock_;
    std::int64_t sent_ = 0;
    std::int64_t skipped_ = 0;
    std::int64_t removed_ = 0;
};

} // namespace twk
