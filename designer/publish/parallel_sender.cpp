#include "designer/publish/parallel_sender.h"

#include "designer/publish/ftp_address.h"

#include <mutex>
#include <thread>

namespace twk {
namespace {

// Moves a channel from its tracked folder to target: up to the common part, then down. The
// session's connection has entered every folder of a job already.
bool moveTo(FtpChannel& channel, const std::string& target) {
    const std::vector<std::string> have = pathComponents(channel.trackedFolder(), "/");
    const std::vector<std::string> want = pathComponents(target, "/");
    std::size_t common = 0;
    while (common < have.size() && common < want.size() && have[common] == want[common]) {
        ++common;
    }
    for (std::size_t i = common; i < have.size(); ++i) {
        if (!channel.enterKnownFolder("..")) {
            return false;
        }
    }
    for (std::size_t i = common; i < want.size(); ++i) {
        if (!channel.enterKnownFolder(want[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

ParallelSender::ParallelSender(MakeClient makeClient, Prompter& prompter,
                               std::atomic<int>& abortFlag)
    : makeClient_(std::move(makeClient)), prompter_(prompter), abort_(abortFlag) {}

ParallelSender::~ParallelSender() {
    close();
}

void ParallelSender::setLogin(const FtpChannel& session, std::string user, std::string password,
                              int connections, const ConnectQuestions& questions) {
    close();
    connections_ = makeClient_ && connections > 1 ? connections : 0;
    for (int i = 0; i < connections_; ++i) {
        clients_.push_back(makeClient_());
        channels_.push_back(std::make_unique<FtpChannel>(*clients_.back(), prompter_, abort_));
        channels_.back()->setLogin(session.server(), session.root(), user, password,
                                   session.passive(), session.kind());
        channels_.back()->setQuestions(questions);
        // A key passphrase is asked for once, on the session's connection.
        channels_.back()->setKeyPassphrase(session.keyPassphrase());
    }
}

void ParallelSender::runAll(const std::function<void(const Job&)>& ended) {
    std::atomic<std::size_t> next{0};
    std::mutex reporting;
    auto work = [&](FtpChannel& channel) {
        for (std::size_t i = next++; i < jobs_.size() && abort_.load() == 0; i = next++) {
            const Job& job = jobs_[i];
            if (moveTo(channel, job.folder)) {
                if (job.action == Job::Action::remove) {
                    channel.deleteFile(job.remoteName);
                } else {
                    channel.putFile(job.localPath, job.remoteName, job.type);
                }
            }
            std::lock_guard lock(reporting);
            ended(job);
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < channels_.size() && i < jobs_.size(); ++i) {
        threads.emplace_back(work, std::ref(*channels_[i]));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    jobs_.clear();
}

void ParallelSender::close() {
    for (const std::unique_ptr<FtpChannel>& channel : channels_) {
        channel->close();
    }
    channels_.clear();
    clients_.clear();
    connections_ = 0;
}

} // namespace twk
