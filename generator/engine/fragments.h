#pragma once

// Fragments of generated HTML and the output modes under which they are written.

#include "generator/engine/output_files.h"
#include "generator/engine/output_mode.h"
#include "generator/engine/tarnmill.h"

#include <charconv>
#include <initializer_list>
#include <string_view>

namespace twk::engine {

// When a fragment is written, by the run's output mode.
enum class When {
    ownPage,         // a page file of its own
    compositeOnly,   // any mode but ownPage
    pageOrComposite, // ownPage and composite
    script,          // ownPage and script: the script part of a page
    always,          // every mode
};

inline bool writesIn(When when, OutputMode outputMode) {
    switch (when) {
    case When::ownPage:
        return outputMode == OutputMode::ownPage;
    case When::compositeOnly:
        return outputMode != OutputMode::ownPage;
    case When::pageOrComposite:
        return outputMode == OutputMode::ownPage || outputMode == OutputMode::composite;
    case When::script:
        return outputMode == OutputMode::ownPage || outputMode == OutputMode::script;
    case When::always:
        return true;
    }
    return false;
}

// The decimal digits of a number (as std::to_string gives them), to be put among other
// pieces without a string of their own.
class Decimal {
  public:
    explicit Decimal(int number)
        : size_(static_cast<std::size_t>(
              std::to_chars(digits_, digits_ + sizeof digits_, number).ptr - digits_)) {}
    operator std::string_view() const { return {digits_, size_}; }

  private:
    char digits_[12];
    std::size_t size_;
};

// The file a writer writes into, with the run whose output mode decides what is written.
struct Fragments {
    Tarnmill& run;
    GenFileContext& file;

    void put(std::string_view text, When when = When::ownPage) const {
        if (writesIn(when, run.state().outputMode)) {
            file.write(text);
        }
    }

    void put(const ValueText& text, When when = When::ownPage) const {
        if (writesIn(when, run.state().outputMode)) {
            file.write(text);
        }
    }

    // The pieces one after the other, with no text of their own in between.
    void put(std::initializer_list<std::string_view> pieces, When when = When::ownPage) const {
        if (writesIn(when, run.state().outputMode)) {
            for (std::string_view piece : pieces) {
                if (!piece.empty()) {
                    file.write(piece);
                }
            }
        }
    }
};

} // namespace twk::engine
