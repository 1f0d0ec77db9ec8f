/*
 * Converts a list of images on worker threads that draw indexes from a shared atomic counter and
 * put each answer into the promise of that index. The constructor makes all promises and futures
 * before the first thread starts, because the workers use them without a lock. The queue keeps a
 * reference to the library, which must outlive it.
 */
#include "designer/gallery/conversion_queue.h"

#include <algorithm>
#include <sched.h>
#include <set>

namespace twk {
namespace {

bool targetsRepeat(const std::vector<ConvertRequest>& requests) {
    std::set<std::string> targets;
    return std::any_of(requests.begin(), requests.end(), [&](const ConvertRequest& request) {
        return !targets.insert(request.target).second;
    });
}

// The processors this process may run on (fewer than the machine has under a CPU set).
unsigned processorCount() {
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned threadCount(unsigned wanted, const std::vector<ConvertRequest>& requests) {
    // One thread takes the indexes in list order, which keeps writes to a repeated target in
    // sequence.
    if (targetsRepeat(requests)) {
        return requests.empty() ? 0 : 1;
    }
    unsigned threads = wanted != 0 ? wanted : processorCount();
    // With 8 threads wanted and 3 requests this gives 3; an empty list gives 0.
    return static_cast<unsigned>(std::min<std::size_t>(threads, requests.size()));
}

} // namespace

ConversionQueue::ConversionQueue(const ImageLibrary& library, std::vector<ConvertRequest> requests,
                                 unsigned threads)
    : library_(library), requests_(std::move(requests)), answers_(requests_.size()) {
    for (std::promise<ImageAnswer>& promise : answers_) {
        futures_.push_back(promise.get_future());
    }
    for (unsigned n = threadCount(threads, requests_); n > 0; --n) {
        threads_.emplace_back([this] { work(); });
    }
}

ConversionQueue::~ConversionQueue() {
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

ImageAnswer ConversionQueue::answer(std::size_t index) {
    return futures_.at(index).get();
}

void ConversionQueue::work() {
    for (std::size_t index = next_++; index < requests_.size(); index = next_++) {
        ImageAnswer answer;
        // An exception that leaves a thread function ends the program, so it becomes a failed
        // answer instead.
        try {
            answer = library_.convert(requests_[index]);
        } catch (const std::exception& error) {
            answer = {false, std::string("IERR-Fatal: ") + error.what()};
        }
        answers_[index].set_value(std::move(answer));
    }
}

} // namespace twk
