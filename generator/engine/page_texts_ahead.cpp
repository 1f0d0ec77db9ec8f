#include "generator/engine/page_texts_ahead.h"

#include "common/ordered_work.h"
#include "generator/engine/kinds.h"
#include "generator/engine/page_writer.h"
#include "generator/engine/tarnmill.h"
#include "generator/engine/tree_walk.h"

namespace twk::engine {
namespace {

constexpr std::size_t maxReadingThreads = 8;

PageTextFile readAhead(const std::string& folder, const std::string& name,
                       const TranslationStyles& styles) {
    PageTextFile text;
    auto [path, input] = readIgnoringCase(folder, name);
    text.path = std::move(path);
    text.input = std::move(input);
    if (text.input.outcome == InputText::Outcome::read) {
        text.translation = translatePageText(text.input.text, styles);
        text.translatedWith = styles;
    }
    return text;
}

} // namespace

PageTextsAhead::PageTextsAhead(Tarnmill& run) : folder_(pageTextFolder(run)) {
    walkInPassOrder(run.root(), [&](ParsedObj& object) {
        if (object.kind != objectKind::genPage) {
            return;
        }
        std::string name = pageTextName(run, object);
        if (!run.state().pageTexts.contains(name) &&
            indexes_.try_emplace(name, wanted_.size()).second) {
            wanted_.push_back({std::move(name), translationStyles(run, object)});
        }
    });
    made_.resize(wanted_.size());
    std::size_t threads = std::min(workerThreads(maxReadingThreads), wanted_.size());
    for (std::size_t started = 0; started < threads; ++started) {
        threads_.emplace_back([this] { work(); });
    }
}

PageTextsAhead::~PageTextsAhead() {
    stopping_ = true;
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void PageTextsAhead::work() {
    for (std::size_t index = next_++; index < wanted_.size() && !stopping_; index = next_++) {
        Made made;
        try {
            made.text = readAhead(folder_, wanted_[index].name, wanted_[index].styles);
        } catch (...) {
            made.failure = std::current_exception();
        }
        made.ready = true;
        std::lock_guard lock(mutex_);
        made_[index] = std::move(made);
        madeOne_.notify_all();
    }
}

std::optional<PageTextFile> PageTextsAhead::take(const std::string& name) {
    auto known = indexes_.find(name);
    if (known == indexes_.end()) {
        return std::nullopt;
    }
    std::unique_lock lock(mutex_);
    Made& made = made_[known->second];
    madeOne_.wait(lock, [&] { return made.ready; });
    if (made.taken) {
        return std::nullopt;
    }
    made.taken = true;
    if (made.failure) {
        std::rethrow_exception(made.failure);
    }
    return std::move(made.text);
}

} // namespace twk::engine
