#include "generator/engine/page_texts_ahead.h"

#include "common/ordered_work.h"
#include "generator/engine/kinds.h"
#include "generator/engine/page_writer.h"
#include "generator/engine/tarnmill.h"
#include "generator/engine/tree_walk.h"

#include <unordered_set>
#include <vector>

namespace twk::engine {
namespace {

constexpr std::size_t maxReadingThreads = 8;
constexpr std::size_t textsPerBatch = 16;

struct WantedText {
    std::string name;
    TranslationStyles styles; // of the first page that shows it
};

// The texts of the content pages not read yet, in the order the passes meet them.
std::vector<WantedText> wantedTexts(Tarnmill& run) {
    std::vector<WantedText> wanted;
    std::unordered_set<std::string> seen;
    walkInPassOrder(run.root(), [&](ParsedObj& object) {
        if (object.kind != objectKind::genPage) {
            return;
        }
        std::string name = pageTextName(run, object);
        if (!run.state().pageTexts.contains(name) && seen.insert(name).second) {
            wanted.push_back({std::move(name), translationStyles(run, object)});
        }
    });
    return wanted;
}

PageTextFile readAhead(const std::string& folder, const WantedText& wanted) {
    PageTextFile text;
    auto [path, input] = readIgnoringCase(folder, wanted.name);
    text.path = std::move(path);
    text.input = std::move(input);
    text.noted = false;
    if (text.input.outcome == InputText::Outcome::read) {
        text.translation = translatePageText(text.input.text, wanted.styles);
        text.translatedWith = wanted.styles;
    }
    return text;
}

} // namespace

void readPageTextsAhead(Tarnmill& run) {
    std::vector<WantedText> wanted = wantedTexts(run);
    std::string folder = pageTextFolder(run);
    makeInOrderInBatches<PageTextFile>(
        wanted.size(), textsPerBatch, workerThreads(maxReadingThreads),
        [&](std::size_t index) { return readAhead(folder, wanted[index]); },
        [&](std::size_t index, PageTextFile& text) {
            run.state().pageTexts.emplace(wanted[index].name, std::move(text));
        });
}

} // namespace twk::engine
