#include "common/ordered_tasks.h"

#include <utility>

namespace twk {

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
    posted_.notify_one();
}

void OrderedTasks::wait() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return tasks_.empty() && !busy_; });
    if (failure_) {
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
}

void OrderedTasks::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        posted_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) {
            return; // stopping, and every task has run
        }
        // Every task waiting is taken at once: posting costs the poster little.
        std::deque<std::function<void()>> batch;
        batch.swap(tasks_);
        busy_ = true;
        lock.unlock();
        for (std::function<void()>& task : batch) {
            try {
                task();
            } catch (...) {
                std::lock_guard failed(mutex_);
                if (!failure_) {
                    failure_ = std::current_exception();
                }
            }
        }
        batch.clear();
        lock.lock();
        busy_ = false;
        if (tasks_.empty()) {
            finished_.notify_all();
        }
    }
}

} // namespace twk
