#pragma once

#include "designer/publish/ftp_channel.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace twk {

// Sends and deletes files over connections of its own, several at a time, while the session's
// own connection keeps the walk, the folder changes and the marker in their order. The
// connections take the jobs from a queue as the walk adds them, so they keep sending while
// the walk goes on; between jobs they fetch the listings of folders the walk will reach
// later. Each of its channels retries and reports like the session's; all share the session's
// abort flag, so an abort or a third failure stops every connection.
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
    // Called after each job has ended (from a connection's thread, one call at a time).
    using Ended = std::function<void(const Job&)>;

    ParallelSender(MakeClient makeClient, Prompter& prompter, std::atomic<int>& abortFlag,
                   Ended ended);
    ParallelSender(const ParallelSender&) = delete;
    ParallelSender& operator=(const ParallelSender&) = delete;
    ~ParallelSender();

    // connections is how many connections send, beside the session's own that walks and
    // writes the marker; below 2, or without a way to make clients, nothing is sent here.
    void setLogin(const FtpChannel& session, std::string user, std::string password,
                  int connections, const ConnectQuestions& questions);
    bool active() const { return !channels_.empty(); }
    // Lets the connections log in now, before the first job.
    void start();

    void add(Job job);
    // Lists each folder (tracked paths, in the order the walk reaches them) ahead of the walk.
    void listAhead(const std::vector<std::string>& folders);
    // The listing of folder fetched ahead, waiting for it when a connection is at it. None when
    // it failed or no connection has begun it (it is then no longer fetched): the walk lists
    // the folder itself.
    std::optional<std::vector<RemoteEntry>> takeListing(const std::string& folder);
    // Returns when every job added has ended (or the run was aborted).
    void waitAll();
    // Waits for the jobs, then logs every connection out.
    void close();

  private:
    struct Listing {
        enum class State { queued, fetching, done };
        State state = State::queued;
        std::optional<std::vector<RemoteEntry>> entries;
    };

    void work(FtpChannel& channel);
    bool aborted() const { return abort_.load() != 0; }
    // Under lock_: whether a connection has something to do.
    bool hasWork() const;

    MakeClient makeClient_;
    Prompter& prompter_;
    std::atomic<int>& abort_;
    Ended ended_;
    std::vector<std::unique_ptr<FtpClient>> clients_;
    std::vector<std::unique_ptr<FtpChannel>> channels_;
    std::vector<std::thread> threads_;

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    int running_ = 0; // jobs taken and not yet ended
    int working_ = 0; // connections that have not given up at their log-in
    std::deque<std::string> listingOrder_;
    std::map<std::string, Listing> listings_;
    bool stopping_ = false;
};

} // namespace twk
