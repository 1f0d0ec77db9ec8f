#include "generator/engine/file_writers.h"

#include "common/atomic_file.h"
#include "generator/engine/file_error.h"

namespace twk::engine {

FileWriters::FileWriters(std::size_t threads, std::size_t waitingLimit)
    : threadCount_(threads == 0 ? 1 : threads), waitingLimit_(waitingLimit) {}

FileWriters::~FileWriters() {
    stop();
}

void FileWriters::replace(std::string path, std::string bytes) {
    std::unique_lock lock(mutex_);
    jobDone_.wait(lock, [&] { return waitingBytes_ < waitingLimit_ || jobs_.empty(); });
    while (threads_.size() < threadCount_) {
        threads_.emplace_back([this] { work(); });
    }
    waitingBytes_ += bytes.size();
    ++unfinished_;
    jobs_.push_back({std::move(path), std::move(bytes)});
    jobReady_.notify_one();
}

void FileWriters::settle() {
    std::unique_lock lock(mutex_);
    jobDone_.wait(lock, [&] { return unfinished_ == 0; });
    failure_.reset();
}

void FileWriters::finish() {
    std::unique_lock lock(mutex_);
    jobDone_.wait(lock, [&] { return unfinished_ == 0; });
    if (failure_) {
        std::string text = std::move(*failure_);
        failure_.reset();
        throw FileError(text);
    }
}

void FileWriters::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        jobReady_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        waitingBytes_ -= job.bytes.size();
        jobDone_.notify_all();
        lock.unlock();
        Status written = writeFileAtomically(job.path, job.bytes);
        lock.lock();
        if (!written && !failure_) {
            failure_ = written.error();
        }
        --unfinished_;
        jobDone_.notify_all();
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
