#pragma once

// The page texts of the current language's content pages, read and translated on a few
// threads from when this is made, in the order the passes show them. The passes take them
// from here (see translatedPageText), which notes each for the record where it is first
// shown, as a text read there would be; texts no pass takes are dropped unnoted.

#include "generator/engine/page_memos.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace twk::engine {

class Tarnmill;

class PageTextsAhead {
  public:
    explicit PageTextsAhead(Tarnmill& run);
    PageTextsAhead(const PageTextsAhead&) = delete;
    PageTextsAhead& operator=(const PageTextsAhead&) = delete;
    ~PageTextsAhead();

    // The text read ahead under name, once it is read; nothing for a name not read ahead or
    // taken before.
    std::optional<PageTextFile> take(const std::string& name);

  private:
    struct Wanted {
        std::string name;
        TranslationStyles styles; // of the first page that shows it
    };
    struct Made {
        std::optional<PageTextFile> text;
        std::exception_ptr failure;
        bool ready = false;
        bool taken = false;
    };

    void work();

    std::string folder_;
    std::vector<Wanted> wanted_;
    std::unordered_map<std::string, std::size_t> indexes_;
    std::vector<Made> made_; // by index, under mutex_
    std::atomic<std::size_t> next_ = 0;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::condition_variable madeOne_;
    std::vector<std::thread> threads_;
};

} // namespace twk::engine
