#pragma once

// Items made on a few threads while what must happen in their order (noting, writing) stays
// on one thread: taken one after the other on the calling thread (makeInOrder), or as they
// are needed (MadeAhead). The making must be safe to run on several threads at once.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace twk {

// The threads worth starting for work on the machine's cores, at most limit (at least 1).
inline std::size_t workerThreads(std::size_t limit) {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                   std::max<std::size_t>(limit, 1));
}

// An item a thread made, or the failure that came instead, once either is there.
template <typename Item> struct MadeItem {
    std::optional<Item> item;
    std::exception_ptr failure;
    bool ready = false;

    template <typename Make> static MadeItem of(Make& make, std::size_t index) {
        MadeItem made;
        try {
            made.item.emplace(make(index));
        } catch (...) {
            made.failure = std::current_exception();
        }
        made.ready = true;
        return made;
    }
    // The item, or the failure thrown.
    Item take() {
        if (failure) {
            std::rethrow_exception(failure);
        }
        return std::move(*item);
    }
};

// At most `ahead` items wait to be taken, so memory stays bounded. A failure in making an item
// is thrown where that item would have been taken; the items after it are not taken.
template <typename Item, typename Make, typename Take>
void makeInOrder(std::size_t count, std::size_t threads, std::size_t ahead, Make make, Take take) {
    threads = std::min(threads, count);
    if (threads <= 1) {
        for (std::size_t index = 0; index < count; ++index) {
            Item item = make(index);
            take(index, item);
        }
        return;
    }
    ahead = std::max(ahead, threads);
    using Slot = MadeItem<Item>;
    std::vector<Slot> slots(ahead);
    std::mutex mutex;
    std::condition_variable madeOne;
    std::condition_variable tookOne;
    std::size_t nextToMake = 0;
    std::size_t nextToTake = 0;
    bool stopping = false;

    auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            tookOne.wait(lock, [&] {
                return stopping || nextToMake >= count || nextToMake < nextToTake + ahead;
            });
            if (stopping || nextToMake >= count) {
                return;
            }
            std::size_t index = nextToMake++;
            lock.unlock();
            Slot made = Slot::of(make, index);
            lock.lock();
            slots[index % ahead] = std::move(made);
            // Only the taker waits here, and only for the next item in order.
            if (index == nextToTake) {
                madeOne.notify_one();
            }
        }
    };
    std::vector<std::thread> workers;
    auto stop = [&] {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        tookOne.notify_all();
        for (std::thread& worker : workers) {
            worker.join();
        }
    };
    for (std::size_t started = 0; started < threads; ++started) {
        workers.emplace_back(work);
    }
    try {
        for (std::size_t index = 0; index < count; ++index) {
            Slot slot;
            {
                std::unique_lock lock(mutex);
                madeOne.wait(lock, [&] { return slots[index % ahead].ready; });
                slot = std::move(slots[index % ahead]);
                slots[index % ahead] = Slot();
                ++nextToTake;
            }
            tookOne.notify_one(); // one more item may be made ahead
            Item item = slot.take();
            take(index, item);
        }
    } catch (...) {
        stop();
        throw;
    }
    stop();
}

// As makeInOrder, for items made in batches of batchSize: small items cost fewer hand-overs.
template <typename Item, typename Make, typename Take>
void makeInOrderInBatches(std::size_t count, std::size_t batchSize, std::size_t threads, Make make,
                          Take take) {
    batchSize = std::max<std::size_t>(batchSize, 1);
    std::size_t batches = (count + batchSize - 1) / batchSize;
    makeInOrder<std::vector<Item>>(
        batches, threads, 2 * threads,
        [&](std::size_t batch) {
            std::vector<Item> items;
            std::size_t end = std::min(count, (batch + 1) * batchSize);
            for (std::size_t index = batch * batchSize; index < end; ++index) {
                items.push_back(make(index));
            }
            return items;
        },
        [&](std::size_t batch, std::vector<Item>& items) {
            for (std::size_t offset = 0; offset < items.size(); ++offset) {
                take(batch * batchSize + offset, items[offset]);
            }
        });
}

// Items made on a few threads from when this is made, in the order of their indexes, each
// taken once by whoever needs it, who waits until it is made. Every item may be made before
// any is taken. A failure in making an item is thrown where it is taken. The threads stop
// when this ends; items never taken are dropped.
template <typename Item> class MadeAhead {
  public:
    MadeAhead(std::size_t count, std::size_t threads, std::function<Item(std::size_t)> make)
        : make_(std::move(make)), slots_(count) {
        for (std::size_t started = 0; started < std::min(threads, count); ++started) {
            threads_.emplace_back([this] { work(); });
        }
    }
    MadeAhead(const MadeAhead&) = delete;
    MadeAhead& operator=(const MadeAhead&) = delete;
    ~MadeAhead() {
        stopping_ = true;
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    // The item at index once it is made (on this thread when no thread makes items).
    Item take(std::size_t index) {
        if (threads_.empty()) {
            return make_(index);
        }
        std::unique_lock lock(mutex_);
        MadeItem<Item>& slot = slots_[index];
        madeOne_.wait(lock, [&] { return slot.ready; });
        return slot.take();
    }

  private:
    void work() {
        for (std::size_t index = next_++; index < slots_.size() && !stopping_; index = next_++) {
            MadeItem<Item> made = MadeItem<Item>::of(make_, index);
            std::lock_guard lock(mutex_);
            slots_[index] = std::move(made);
            madeOne_.notify_all();
        }
    }

    std::function<Item(std::size_t)> make_;
    std::vector<MadeItem<Item>> slots_; // under mutex_
    std::atomic<std::size_t> next_ = 0;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::condition_variable madeOne_;
    std::vector<std::thread> threads_;
};

} // namespace twk
