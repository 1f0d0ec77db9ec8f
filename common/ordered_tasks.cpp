/*
 * Runs posted tasks one after another, in order, on a single thread started by the first post. The
 * mutex guards the queue and the flags, and is released while tasks run, so posting goes on
 * meanwhile. Small batches stay queued until wait or the destructor asks for them.
 */
#include "common/ordered_tasks.h"

#include <utility>

namespace twk {
namespace {

// An idle thread is woken for a batch of tasks, not for each: a wake-up is a system call.
constexpr std::size_t tasksPerWakeUp = 64;

} // namespace

OrderedTasks::~OrderedTasks() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    posted_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void OrderedTasks::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { work(); });
    }
    if (idle_ && tasks_.size() >= tasksPerWakeUp) {
        posted_.notify_one();
    }
}

void OrderedTasks::wait() {
    std::unique_lock lock(mutex_);
    ++waiters_;
    // Fewer than 64 tasks may be queued without a wake-up; the raised waiters_ lets the thread
    // take them.
    posted_.notify_one();
    finished_.wait(lock, [this] { return tasks_.empty() && !busy_; });
    --waiters_;
    if (failure_) {
        // Clearing the failure keeps the next wait from throwing it again.
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
}

void OrderedTasks::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        idle_ = true;
        posted_.wait(lock, [this] {
            return stopping_ ||
                   (!tasks_.empty() && (waiters_ > 0 || tasks_.size() >= tasksPerWakeUp));
        });
        idle_ = false;
        if (tasks_.empty()) {
            return; // stopping, and every task has run
        }
        // Every task waiting is taken at once.
        std::deque<std::function<void()>> batch;
        batch.swap(tasks_);
        busy_ = true;
        lock.unlock();
        for (std::function<void()>& task : batch) {
            try {
                task();
            } catch (...) {
                // Only the first exception is kept; the remaining tasks still run.
                std::lock_guard failed(mutex_);
                if (!failure_) {
                    failure_ = std::current_exception();
                }
            }
        }
        // Destroys the tasks and what they captured outside the lock, before wait can return.
        batch.clear();
        lock.lock();
        busy_ = false;
        if (tasks_.empty()) {
            finished_.notify_all();
        }
    }
}

} // namespace twk
