#pragma once

#include "designer/publish/ftp_channel.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace twk {

// Sends and deletes files over connections of its own, several at a time, while the session's
// own connection keeps the listing, the folder changes and the marker in their order. Each of
// its channels retries and reports like the session's; all share the session's abort flag, so
// an abort or a third failure stops every connection.
class ParallelSender {
  public:
    using MakeClient = std::function<std::unique_ptr<FtpClient>()>;
    struct Job {
        enum class Action { send, remove };
        Action action;
        std::string localPath; // empty for a removal
        std::string remoteName;
        TransferType type;
        // The remote folder, as the session's channel tracks it.
        std::string folder;
        std::int64_t size;
    };

    ParallelSender(MakeClient makeClient, Prompter& prompter, std::atomic<int>& abortFlag);
    ParallelSender(const ParallelSender&) = delete;
    ParallelSender& operator=(const ParallelSender&) = delete;
    ~ParallelSender();

    // connections counts the session's own; below 2, or without a way to make clients,
    // nothing is sent here.
    void setLogin(const FtpChannel& session, std::string user, std::string password,
                  int connections, const ConnectQuestions& questions);
    bool active() const { return connections_ > 0; }

    void add(Job job) { jobs_.push_back(std::move(job)); }
    // Sends or deletes every file added, calling ended(job) after each has ended (from the
    // connection's thread, one call at a time); returns when all have ended.
    void runAll(const std::function<void(const Job&)>& ended);
    void close();

  private:
    MakeClient makeClient_;
    Prompter& prompter_;
    std::atomic<int>& abort_;
    int connections_ = 0;
    std::vector<std::unique_ptr<FtpClient>> clients_;
    std::vector<std::unique_ptr<FtpChannel>> channels_;
    std::vector<Job> jobs_;
};

} // namespace twk
