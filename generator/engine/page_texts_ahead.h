#pragma once

// The page texts of the current language's content pages, read and translated on a few
// threads from when this is made, in the order the passes show them. The passes take them
// from here (see translatedPageText), which notes each for the record where it is first
// shown, as a text read there would be; texts no pass takes are dropped unnoted.

#include "common/ordered_work.h"
#include "generator/engine/page_memos.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace twk::engine {

class Tarnmill;

class PageTextsAhead {
  public:
    explicit PageTextsAhead(Tarnmill& run);

    // The text read ahead under name, once it is read; nothing for a name not read ahead or
    // taken before.
    std::optional<PageTextFile> take(const std::string& name);

  private:
    struct Wanted {
        std::string name;
        TranslationStyles styles; // of the first page that shows it
        bool taken = false;
    };

    std::string folder_;
    std::vector<Wanted> wanted_;
    std::unordered_map<std::string, std::size_t> indexes_;
    std::unique_ptr<MadeAhead<PageTextFile>> texts_; // last: its threads read the above
};

} // namespace twk::engine
