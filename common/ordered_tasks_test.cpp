/*
 * Checks that tasks run in posting order on another thread, that a failure comes out of one wait
 * only, and that destruction drains the queue. The tasks write plain locals of the test without a
 * lock. Those are read back only once a wait or the destructor has returned.
 */
#include "common/ordered_tasks.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace twk {
namespace {

TEST(OrderedTasks, RunInTheirOrderOffThePostingThread) {
    std::vector<int> done; // touched by the tasks only, read after wait
    std::thread::id poster = std::this_thread::get_id();
    bool elsewhere = true;
    OrderedTasks tasks;
    for (int task = 0; task < 2000; ++task) {
        tasks.post([&, task] {
            elsewhere = elsewhere && std::this_thread::get_id() != poster;
            done.push_back(task);
        });
        // Tasks 0 to 1000 are posted here, hence 1001 entries; posting goes on afterwards, so a
        // wait must leave the thread usable.
        if (task == 1000) {
            tasks.wait();
            EXPECT_EQ(done.size(), 1001u);
        }
    }
    tasks.wait();
    ASSERT_EQ(done.size(), 2000u);
    for (int task = 0; task < 2000; ++task) {
        ASSERT_EQ(done[static_cast<std::size_t>(task)], task);
    }
    EXPECT_TRUE(elsewhere);
}

TEST(OrderedTasks, AFailureIsThrownOnceByTheNextWaitAndTheLaterTasksStillRun) {
    int after = 0;
    OrderedTasks tasks;
    tasks.post([] { throw std::runtime_error("task"); });
    tasks.post([&] { ++after; });
    EXPECT_THROW(tasks.wait(), std::runtime_error);
    EXPECT_EQ(after, 1);
    EXPECT_NO_THROW(tasks.wait());
}

TEST(OrderedTasks, TheEndRunsTheTasksPostedBefore) {
    int done = 0;
    {
        OrderedTasks tasks;
        for (int task = 0; task < 100; ++task) {
            tasks.post([&] { ++done; });
        }
    }
    EXPECT_EQ(done, 100);
    OrderedTasks unused; // ends without a thread
}

} // namespace
} // namespace twk
