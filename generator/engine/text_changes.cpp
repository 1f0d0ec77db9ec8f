#include "generator/engine/text_changes.h"

#include "common/atomic_file.h"
#include "generator/engine/file_error.h"
#include "generator/engine/modern/image_size.h"
#include "generator/engine/modern/modern_page_text.h"
#include "generator/engine/modern/modern_variant.h"
#include "generator/engine/run_passes.h"
#include "generator/engine/tarnmill.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace twk::engine {
namespace {

// The new bytes of a piece (old ones: its bytes in the output), or nothing when what the output
// took from it besides its bytes changes (then only a whole run gives the right output).
std::optional<std::string> newTranslation(const TextPiece& piece, std::string_view old,
                                          const std::string& text,
                                          const std::string& modernFolder) {
    if (piece.form == TextPiece::Form::classic) {
        Translation translation = translatePageText(text, piece.styles);
        if (piece.imagesCounted && translation.images != piece.images) {
            return std::nullopt;
        }
        return std::move(translation.html);
    }
    std::vector<std::string> sources;
    ModernTextContext context;
    context.imageSize = [&](const std::string& source) -> std::optional<ImageSize> {
        sources.push_back(source);
        std::optional<std::string> path = modernImagePath(modernFolder, source);
        // The same images as before, read in the last run and unchanged since.
        return path ? imageSizeOf(readInputText(*path, imageHeaderLimit).text) : std::nullopt;
    };
    ModernText translated = translateModernPageText(text, context);
    bool headlined = translated.html.find("<h1") != std::string::npos;
    if (translated.firstImage != piece.firstImage || headlined != piece.headlined ||
        sources != piece.imageSources || summaryOf(translated.html) != summaryOf(old)) {
        return std::nullopt;
    }
    return std::move(translated.html);
}

struct Rewrite {
    std::string path;
    std::string bytes;
    std::vector<TextPiece> pieces;
    bool unchanged = false; // the new translations are the old ones
};

// The output at path with its changed pieces replaced; nothing when a whole run is needed.
std::optional<Rewrite> rewritten(const std::string& path, std::vector<TextPiece> pieces,
                                 const std::map<std::string, InputText>& changedTexts,
                                 const std::string& modernFolder) {
    Result<std::string> old = readPlainFile(path);
    if (!old) {
        return std::nullopt;
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const TextPiece& a, const TextPiece& b) { return a.offset < b.offset; });
    Rewrite rewrite{path, {}, {}, false};
    const std::string& bytes = old.value();
    std::size_t done = 0;
    for (TextPiece& piece : pieces) {
        std::size_t from = piece.offset;
        std::size_t length = piece.length;
        if (from < done || from > bytes.size() || length > bytes.size() - from) {
            return std::nullopt; // a record that does not fit the file
        }
        rewrite.bytes.append(bytes, done, from - done);
        piece.offset = rewrite.bytes.size();
        if (auto changed = changedTexts.find(piece.textPath); changed != changedTexts.end()) {
            std::optional<std::string> translation =
                newTranslation(piece, std::string_view(bytes).substr(from, length),
                               changed->second.text, modernFolder);
            if (!translation) {
                return std::nullopt;
            }
            piece.length = translation->size();
            rewrite.bytes.append(*translation);
        } else {
            rewrite.bytes.append(bytes, from, length);
        }
        done = from + length;
        rewrite.pieces.push_back(std::move(piece));
    }
    rewrite.bytes.append(bytes, done, std::string::npos);
    rewrite.unchanged = rewrite.bytes == bytes;
    return rewrite;
}

bool inFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

} // namespace

bool applyTextChanges(Tarnmill& run, RunRecord& last,
                      const std::map<std::string, InputText>& changedTexts,
                      const std::string& descriptionName) {
    const std::string& site = run.state().siteFolder;
    SiteFolders folders = SiteFolders::of(site);
    // The sitemap gives the modification times of the pages for phones: a whole run makes it.
    bool sitemap = last.hasOutput(folders.html + "sitemap.xml");
    std::vector<Rewrite> rewrites;
    for (const std::string& path : last.outputsHolding(changedTexts)) {
        if (sitemap && inFolder(path, folders.modern)) {
            return false;
        }
        std::optional<Rewrite> rewrite =
            rewritten(path, last.piecesOf(path), changedTexts, folders.modern);
        if (!rewrite) {
            return false;
        }
        rewrites.push_back(std::move(*rewrite));
    }
    // From here on the outputs change: a run killed before the new record is saved does
    // everything next time.
    RunRecord::forget(site);
    std::size_t written = 0;
    for (Rewrite& rewrite : rewrites) {
        if (rewrite.unchanged) {
            continue; // the page keeps its modification time
        }
        ++written;
        if (Status put = writeFileAtomically(rewrite.path, rewrite.bytes); !put) {
            throw FileError(put.error());
        }
        last.replaceOutput(rewrite.path, std::move(rewrite.pieces));
    }
    for (const auto& [path, text] : changedTexts) {
        last.replaceText(path, text);
    }
    last.save(site, descriptionName);
    run.trace(traceMessage::textsChanged, {std::to_string(written)});
    return true;
}

} // namespace twk::engine
