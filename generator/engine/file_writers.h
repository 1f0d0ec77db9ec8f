#pragma once

// Output files put in place on threads of their own, so that the engine builds the next page
// while the file system takes the last one. An existing file is replaced atomically; a file
// whose name was not there when the run began is created in place. The first file that
// cannot be written is reported when the engine waits for the writers.

#include "common/file_stamp.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace twk::engine {

class FileWriters {
  public:
    // Writers start at the first file handed over. Pages wait for a writer once this many
    // bytes are waiting already, so memory stays bounded on a slow disk.
    explicit FileWriters(std::size_t threads = 2, std::size_t waitingLimit = 32u << 20);
    FileWriters(const FileWriters&) = delete;
    FileWriters& operator=(const FileWriters&) = delete;
    // Puts every file handed over in place first.
    ~FileWriters();

    // Hands over the new bytes of path. Throws FileError, as finish does, when a file handed
    // over earlier could not be replaced: the run ends soon after the first failure.
    void replace(std::string path, std::string bytes);
    // Hands over the bytes of a file whose name was not in its folder when the run began: it
    // is created exclusively and written in place, which spares the temporary name and the
    // rename. A run killed meanwhile may leave it short, but only once the record of the last
    // run is gone, so the next run is a whole run that compares it and writes it anew. When
    // the name has appeared since, the file is replaced as replace does.
    // created, when given, receives the file as the writer left it.
    void create(std::string path, std::string bytes, std::shared_ptr<CreatedFile> created = {});
    // Waits until every file handed over is in place. Throws FileError with the text of the
    // first one that could not be replaced since the last call.
    void finish();
    // Waits as finish does, without a report (the run has failed already).
    void settle();
    // Waits until every file handed over so far is in place; a failure is left for finish.
    void waitForAll();
    // An empty buffer for the bytes of the next page: one a writer is done with, whose room
    // is reused (no new memory to touch, no growing), or a new one.
    std::string spareBuffer();

  private:
    struct Job {
        std::string path;
        std::string bytes;
        bool fresh = false; // created in place (see create)
        std::shared_ptr<CreatedFile> created;
    };

    void handOver(Job job);
    void work();
    // Throws the first failure not reported yet; called with the lock held.
    void reportFailure();
    void stop();
    template <typename Done> void waitUntil(std::unique_lock<std::mutex>& lock, Done done);
    bool roomForMore() const { return waitingBytes_ < waitingLimit_ || jobs_.empty(); }
    bool allInPlace() const { return unfinished_ == 0; }

    std::size_t threadCount_;
    std::size_t waitingLimit_;
    std::mutex mutex_;
    std::condition_variable jobReady_; // for the writers
    std::condition_variable jobTaken_; // for replace and finish
    std::deque<Job> jobs_;
    std::vector<std::string> spareBuffers_;
    std::size_t unfinished_ = 0;   // files handed over, not yet in place
    std::size_t waitingBytes_ = 0; // of the jobs not yet taken by a writer
    std::size_t idleWriters_ = 0;
    bool engineWaits_ = false; // in replace or finish
    std::optional<std::string> failure_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace twk::engine
