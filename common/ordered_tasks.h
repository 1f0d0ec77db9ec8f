#pragma once

// Tasks run one after the other, in the order they were posted, on a thread of their own:
// bookkeeping that must keep its order leaves the thread that posts it. The thread starts
// with the first task and is woken for a batch of them, or when somebody waits. A failure of
// a task is thrown by the next wait; the tasks after it still run.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace twk {

class OrderedTasks {
  public:
    OrderedTasks() = default;
    OrderedTasks(const OrderedTasks&) = delete;
    OrderedTasks& operator=(const OrderedTasks&) = delete;
    // Runs every task posted first; a failure is dropped then.
    ~OrderedTasks();

    void post(std::function<void()> task);
    // Returns once every task posted so far has run.
    void wait();

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable posted_;
    std::condition_variable finished_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false; // a task taken from tasks_ runs
    bool idle_ = false; // the thread waits for tasks
    int waiters_ = 0;   // in wait
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace twk
