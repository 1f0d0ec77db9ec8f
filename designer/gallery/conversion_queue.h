#pragma once

#include "designer/imagetool/image_library.h"

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace twk {

// Runs a list of conversions on several threads and hands the answers back by index, so a
// caller that takes them in order sees what a sequential run would have seen. Conversions
// that write the same target run one after the other in list order.
class ConversionQueue {
  public:
    ConversionQueue(const ImageLibrary& library, std::vector<ConvertRequest> requests,
                    unsigned threads);
    ConversionQueue(const ConversionQueue&) = delete;
    ConversionQueue& operator=(const ConversionQueue&) = delete;
    // Waits for every conversion still running.
    ~ConversionQueue();

    // The answer of request index, waiting for it when needed; each index once.
    ImageAnswer answer(std::size_t index);

  private:
    void work();

    const ImageLibrary& library_;
    std::vector<ConvertRequest> requests_;
    std::vector<std::promise<ImageAnswer>> answers_;
    std::vector<std::future<ImageAnswer>> futures_;
    std::atomic<std::size_t> next_ = 0;
    std::vector<std::thread> threads_;
};

} // namespace twk
