#include "generator/engine/file_writers.h"

#include "common/atomic_file.h"
#include "generator/engine/file_error.h"

namespace twk::engine {

namespace {

// A writer takes every job waiting at once, so an idle one is woken only for a few jobs at a
// time: each wake-up costs the engine a system call.
constexpr std::size_t jobsPerWakeUp = 8;
// The most jobs a writer takes at once while more are waiting.
constexpr std::size_t jobsPerBatch = 16;
// Buffers kept for pages to come: about as many as wait at a time.
constexpr std::size_t keptBuffers = 32;

Status put(const std::string& path, std::string_view bytes, bool fresh, CreatedFile* created) {
    if (!fresh) {
        return writeFileAtomically(path, bytes);
    }
    std::optional<struct stat> status;
    Status written = writeNewFile(path, bytes, created ? &status : nullptr);
    if (created && status) {
        created->stamp = stampOf(*status);
        created->hash = contentHash(bytes);
    }
    return written;
}

} // namespace

FileWriters::FileWriters(std::size_t threads, std::size_t waitingLimit)
    : threadCount_(threads == 0 ? 1 : threads), waitingLimit_(waitingLimit) {}

FileWriters::~FileWriters() {
    stop();
}

template <typename Done>
void FileWriters::waitUntil(std::unique_lock<std::mutex>& lock, Done done) {
    engineWaits_ = true;
    jobReady_.notify_all(); // the jobs waiting for a wake-up go now
    jobTaken_.wait(lock, done);
    engineWaits_ = false;
}

void FileWriters::replace(std::string path, std::string bytes) {
    handOver({std::move(path), std::move(bytes), false, nullptr});
}

void FileWriters::create(std::string path, std::string bytes,
                         std::shared_ptr<CreatedFile> created) {
    handOver({std::move(path), std::move(bytes), true, std::move(created)});
}

void FileWriters::handOver(Job job) {
    std::unique_lock lock(mutex_);
    reportFailure();
    if (!roomForMore()) {
        waitUntil(lock, [this] { return roomForMore(); });
    }
    while (threads_.size() < threadCount_) {
        threads_.emplace_back([this] { work(); });
    }
    waitingBytes_ += job.bytes.size();
    ++unfinished_;
    jobs_.push_back(std::move(job));
    if (idleWriters_ > 0 && jobs_.size() >= jobsPerWakeUp) {
        jobReady_.notify_one();
    }
}

std::string FileWriters::spareBuffer() {
    std::lock_guard lock(mutex_);
    if (spareBuffers_.empty()) {
        return {};
    }
    std::string buffer = std::move(spareBuffers_.back());
    spareBuffers_.pop_back();
    return buffer;
}

void FileWriters::settle() {
    std::unique_lock lock(mutex_);
    waitUntil(lock, [this] { return allInPlace(); });
    failure_.reset();
}

void FileWriters::waitForAll() {
    std::unique_lock lock(mutex_);
    if (!allInPlace()) {
        waitUntil(lock, [this] { return allInPlace(); });
    }
}

void FileWriters::finish() {
    std::unique_lock lock(mutex_);
    waitUntil(lock, [this] { return allInPlace(); });
    reportFailure();
}

void FileWriters::reportFailure() {
    if (failure_) {
        std::string text = std::move(*failure_);
        failure_.reset();
        throw FileError(text);
    }
}

void FileWriters::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idleWriters_;
        jobReady_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        --idleWriters_;
        if (jobs_.empty()) {
            return; // stopping, and nothing left
        }
        // A share of the waiting jobs, so that a burst of pages keeps every writer busy.
        std::deque<Job> batch;
        if (jobs_.size() <= jobsPerBatch) {
            batch.swap(jobs_);
        } else {
            auto end = jobs_.begin() + static_cast<std::ptrdiff_t>(jobsPerBatch);
            batch.assign(std::make_move_iterator(jobs_.begin()), std::make_move_iterator(end));
            jobs_.erase(jobs_.begin(), end);
            jobReady_.notify_one();
        }
        for (const Job& job : batch) {
            waitingBytes_ -= job.bytes.size();
        }
        lock.unlock();
        std::optional<std::string> batchFailure;
        for (const Job& job : batch) {
            Status written = put(job.path, job.bytes, job.fresh, job.created.get());
            if (!written && !batchFailure) {
                batchFailure = written.error();
            }
        }
        lock.lock();
        unfinished_ -= batch.size();
        for (Job& job : batch) {
            if (spareBuffers_.size() < keptBuffers) {
                job.bytes.clear();
                spareBuffers_.push_back(std::move(job.bytes));
            }
        }
        if (batchFailure && !failure_) {
            failure_ = std::move(batchFailure);
        }
        if (engineWaits_) {
            jobTaken_.notify_one();
        }
        lock.unlock();
        batch.clear(); // the page bytes are freed outside the lock
        lock.lock();
    }
}

void FileWriters::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobReady_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
    threads_.clear();
}

} // namespace twk::engine
