/*
 * Gathers the page texts that the content pages will show and has worker threads read and
 * translate them. The constructor walks the tree once to list the wanted names, then starts the
 * work; take() later hands out a text by name, once at most.
 */
#include "generator/engine/page_texts_ahead.h"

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
    // A failed read keeps its path and outcome, from which translatedPageText() traces the error.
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
        // Pages that share a text add it once, with the first page's styles. The index is the list
        // size before push_back, so it points at the new entry.
        if (!run.state().pageTexts.contains(name) &&
            indexes_.try_emplace(name, wanted_.size()).second) {
            wanted_.push_back({std::move(name), translationStyles(run, object)});
        }
    });
    // The list must be complete by now: the threads read its entries, and growing it would move
    // them.
    texts_ = std::make_unique<MadeAhead<PageTextFile>>(
        wanted_.size(), workerThreads(maxReadingThreads), [this](std::size_t index) {
            return readAhead(folder_, wanted_[index].name, wanted_[index].styles);
        });
}

std::optional<PageTextFile> PageTextsAhead::take(const std::string& name) {
    auto known = indexes_.find(name);
    if (known == indexes_.end() || wanted_[known->second].taken) {
        return std::nullopt;
    }
    wanted_[known->second].taken = true;
    return texts_->take(known->second);
}

} // namespace twk::engine
