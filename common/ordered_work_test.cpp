/*
 * Runs makeInOrder and MadeAhead with different numbers of threads and checks order, look-ahead
 * and failures. The makers run at the same time and so count in atomics, while the takers run on
 * the test's own thread and fill plain vectors. One thread takes the plain loop of makeInOrder,
 * and zero threads make MadeAhead build items inside take.
 */
#include "common/ordered_work.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace twk {
namespace {

TEST(OrderedWork, TakesEveryItemInOrderWithFewItemsWaiting) {
    for (std::size_t threads : {1u, 2u, 8u}) {
        std::atomic<int> waiting = 0;
        std::atomic<int> mostWaiting = 0;
        std::vector<std::string> taken;
        makeInOrder<std::string>(
            500, threads, 4,
            [&](std::size_t index) {
                // Counted before the item exists, so items still being made add to the number
                // waiting.
                int now = ++waiting;
                // Raises the maximum without a lock: a failed exchange reloads seen, and the loop
                // ends once now is stored or another thread has stored at least as much.
                for (int seen = mostWaiting;
                     now > seen && !mostWaiting.compare_exchange_weak(seen, now);) {
                }
                return std::to_string(index * index);
            },
            [&](std::size_t index, std::string& item) {
                --waiting;
                EXPECT_EQ(item, std::to_string(index * index));
                taken.push_back(std::move(item));
            });
        ASSERT_EQ(taken.size(), 500u) << threads << " threads";
        EXPECT_EQ(taken[499], "249001");
        // The look-ahead is at least one item per thread; the item being taken has left it.
        EXPECT_LE(mostWaiting.load(), std::max(4, static_cast<int>(threads)) + 1);
    }
}

TEST(OrderedWork, AFailureIsThrownWhereItsItemWouldBeTaken) {
    for (std::size_t threads : {1u, 6u}) {
        std::vector<std::size_t> taken;
        auto run = [&] {
            makeInOrder<std::size_t>(
                100, threads, 8,
                [](std::size_t index) {
                    if (index == 37) {
                        throw std::runtime_error("item 37");
                    }
                    return index;
                },
                [&](std::size_t, std::size_t& item) { taken.push_back(item); });
        };
        EXPECT_THROW(run(), std::runtime_error);
        // Items 0 to 36 come before the failing one. With six threads later items may have been
        // made, but none is handed over.
        ASSERT_EQ(taken.size(), 37u) << threads << " threads";
        EXPECT_EQ(taken.back(), 36u);
    }
}

TEST(OrderedWork, AFailureOfTheTakerStopsTheMakers) {
    std::atomic<std::size_t> made = 0;
    auto run = [&] {
        makeInOrder<int>(
            10000, 4, 8, [&](std::size_t) { return static_cast<int>(++made); },
            [](std::size_t index, int&) {
                if (index == 3) {
                    throw std::runtime_error("taker");
                }
            });
    };
    EXPECT_THROW(run(), std::runtime_error);
    // The taker throws with nextToTake at 4, so with 8 ahead no index past 11 is started: at most
    // 12 are made, and the bound leaves 4 to spare.
    EXPECT_LE(made.load(), 4u + 8u + 4u);
}

TEST(MadeAhead, ItemsAreTakenAsNeededAndAFailureWhereItsItemIsTaken) {
    for (std::size_t threads : {0u, 1u, 6u}) {
        MadeAhead<std::string> made(200, threads, [](std::size_t index) {
            if (index == 150) {
                throw std::runtime_error("item 150");
            }
            return std::to_string(index * 3);
        });
        // With one thread this returns only after item 150 has failed too; that failure must stay
        // in its own slot until it is taken.
        EXPECT_EQ(made.take(199), "597") << threads << " threads";
        for (std::size_t index = 0; index < 150; ++index) {
            ASSERT_EQ(made.take(index), std::to_string(index * 3)) << threads << " threads";
        }
        EXPECT_THROW(made.take(150), std::runtime_error);
        EXPECT_EQ(made.take(151), "453");
    } // the rest is never taken
}

} // namespace
} // namespace twk
