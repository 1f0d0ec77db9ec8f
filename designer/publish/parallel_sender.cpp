/*
 * Runs one thread per channel, each taking folder listings first and file jobs second from two
 * shared queues. Adding work starts the threads if needed; closing drains the jobs, joins the
 * threads and leaves the object ready for another login. The queues, the listings and the running
 * count are shared under one mutex, and one condition variable wakes both the workers and the
 * callers that wait for them.
 */
#include "designer/publish/parallel_sender.h"

#include <algorithm>
#include <chrono>

namespace twk {
namespace {

// How often a wait looks at the abort flag, which is set without a notification.
constexpr std::chrono::milliseconds abortCheck{50};

} // namespace

ParallelSender::ParallelSender(MakeClient makeClient, Prompter& prompter,
                               std::atomic<int>& abortFlag, Ended ended)
    : makeClient_(std::move(makeClient)), prompter_(prompter), abort_(abortFlag),
      ended_(std::move(ended)) {}

ParallelSender::~ParallelSender() {
    close();
}

void ParallelSender::setLogin(const FtpChannel& session, std::string user, std::string password,
                              int connections, const ConnectQuestions& questions) {
    // Running threads hold references to the channels, so they must be joined before the lists are
    // refilled.
    close();
    const int count = makeClient_ && connections > 1 ? connections : 0;
    for (int i = 0; i < count; ++i) {
        clients_.push_back(makeClient_());
        channels_.push_back(std::make_unique<FtpChannel>(*clients_.back(), prompter_, abort_));
        channels_.back()->setLogin(session.server(), session.root(), user, password,
                                   session.passive(), session.kind());
        channels_.back()->setQuestions(questions);
        // A key passphrase is asked for once, on the session's connection.
        channels_.back()->setKeyPassphrase(session.keyPassphrase());
    }
}

void ParallelSender::start() {
    if (!threads_.empty()) {
        return;
    }
    // Set before any thread exists: counted up while threads start, an early refusal could take
    // itself for the last connection.
    working_ = static_cast<int>(channels_.size());
    for (const std::unique_ptr<FtpChannel>& channel : channels_) {
        threads_.emplace_back(&ParallelSender::work, this, std::ref(*channel));
    }
}

void ParallelSender::add(Job job) {
    start();
    {
        std::lock_guard lock(lock_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_one();
}

void ParallelSender::listAhead(const std::vector<std::string>& folders) {
    start();
    {
        std::lock_guard lock(lock_);
        for (const std::string& folder : folders) {
            // A folder already queued, being fetched or done is not queued a second time.
            if (listings_.emplace(folder, Listing{}).second) {
                listingOrder_.push_back(folder);
            }
        }
    }
    changed_.notify_all();
}

std::optional<std::vector<RemoteEntry>> ParallelSender::takeListing(const std::string& folder) {
    std::unique_lock lock(lock_);
    auto found = listings_.find(folder);
    if (found == listings_.end()) {
        return std::nullopt;
    }
    // Nobody has begun this folder, so the caller lists it sooner than a wait would. Dropping it
    // from both containers keeps a worker from fetching it as well.
    if (found->second.state == Listing::State::queued) {
        std::erase(listingOrder_, folder);
        listings_.erase(found);
        return std::nullopt;
    }
    // The iterator outlives the unlocked waits because inserting into a std::map leaves its
    // iterators valid.
    while (found->second.state != Listing::State::done && !aborted()) {
        changed_.wait_for(lock, abortCheck);
    }
    std::optional<std::vector<RemoteEntry>> entries;
    if (found->second.state == Listing::State::done) {
        entries = std::move(found->second.entries);
        listings_.erase(found);
    }
    return entries;
}

bool ParallelSender::hasWork() const {
    return !listingOrder_.empty() || !jobs_.empty();
}

void ParallelSender::work(FtpChannel& channel) {
    // Logging in before the first job is asked for saves its time later. A connection the
    // server refuses (many hosts limit a user's connections) leaves its share to the others;
    // the last one left goes on and reports what fails as every operation does.
    const bool connected = channel.tryConnect();
    std::unique_lock lock(lock_);
    // With three connections all refused, the count goes 3, 2, 1 and the third stays to work the
    // queue.
    if (!connected && working_ > 1) {
        --working_;
        return;
    }
    while (!stopping_) {
        if (aborted()) {
            jobs_.clear();
            listingOrder_.clear();
            changed_.notify_all();
        }
        if (!hasWork()) {
            changed_.wait_for(lock, abortCheck);
            continue;
        }
        // The walk waits for listings; the jobs it adds come from them.
        if (!listingOrder_.empty()) {
            const std::string folder = listingOrder_.front();
            listingOrder_.pop_front();
            // Marked under the same lock as the removal from the queue, so takeListing waits for
            // this fetch instead of starting its own.
            listings_[folder].state = Listing::State::fetching;
            lock.unlock();
            std::optional<std::vector<RemoteEntry>> entries = channel.tryListAt(folder);
            lock.lock();
            listings_[folder] = {Listing::State::done, std::move(entries)};
            changed_.notify_all();
            continue;
        }
        const Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted before the lock is released; otherwise waitAll could see an empty queue and no
        // running job while this one is in hand.
        ++running_;
        lock.unlock();
        if (channel.moveToKnownFolder(job.folder)) {
            if (job.action == Job::Action::remove) {
                channel.deleteFile(job.remoteName);
            } else {
                channel.putFile(job.localPath, job.remoteName, job.type);
            }
        }
        lock.lock();
        // Called with the lock held, so the callback must not call back into the methods that take
        // it. It comes before the count drops, so waitAll returns only after the callback has
        // finished.
        ended_(job);
        --running_;
        changed_.notify_all();
    }
}

void ParallelSender::waitAll() {
    std::unique_lock lock(lock_);
    // After an abort only the jobs already running are waited for; queued listings never hold this
    // up.
    while (running_ > 0 || (!jobs_.empty() && !aborted())) {
        changed_.wait_for(lock, abortCheck);
    }
}

void ParallelSender::close() {
    waitAll();
    {
        std::lock_guard lock(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
    threads_.clear();
    for (const std::unique_ptr<FtpChannel>& channel : channels_) {
        channel->close();
    }
    // Each channel was built on a client, so the channels go first.
    channels_.clear();
    clients_.clear();
    std::lock_guard lock(lock_);
    jobs_.clear();
    listingOrder_.clear();
    listings_.clear();
    running_ = 0;
    stopping_ = false;
}

} // namespace twk
