#include "generator/engine/text_changes.h"

#include "common/atomic_file.h"
#include "common/ordered_work.h"
#include "generator/engine/entry_page.h"
#include "generator/engine/file_error.h"
#include "generator/engine/modern/image_size.h"
#include "generator/engine/modern/modern_page_text.h"
#include "generator/engine/modern/modern_variant.h"
#include "generator/engine/run_passes.h"
#include "generator/engine/tarnmill.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace twk::engine {
namespace {

// The outputs an edit reaches are few: a thread for each, up to this many.
constexpr std::size_t maxRewritingThreads = 8;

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
    OutputPieces pieces;
    bool unchanged = false; // the new translations and values are the old ones
};

// What changed since the last run.
class Changes {
  public:
    Changes(const RunRecord::Check& check, const DescriptionValues& lastValues,
            const std::string& modernFolder)
        : texts(check.changedTexts), modernFolder(modernFolder) {
        for (std::size_t index = 0; index < lastValues.values.size(); ++index) {
            const auto& [key, text] = lastValues.values[index];
            auto changed = check.changedValues.find(index);
            values_.try_emplace(key, &text,
                                changed == check.changedValues.end() ? &text : &changed->second);
        }
    }

    const std::map<std::string, InputText>& texts;
    const std::string& modernFolder;

    // The text of the value of key in the last run and now; nothing for a key the last
    // run's description did not have.
    std::optional<std::pair<const std::string*, const std::string*>>
    value(const std::string& key) const {
        auto known = values_.find(key);
        return known == values_.end() ? std::nullopt : std::optional(known->second);
    }

  private:
    std::unordered_map<std::string, std::pair<const std::string*, const std::string*>> values_;
};

// One place of an output that a change may reach: a text piece or a value span.
struct Place {
    std::size_t offset;
    std::size_t length;
    TextPiece* text = nullptr;
    ValueSpan* value = nullptr;
};

// The new bytes of one place; nothing when only a whole run gives the right output.
std::optional<std::string> newBytes(const Place& place, std::string_view old,
                                    const Changes& changes) {
    if (place.text) {
        auto changed = changes.texts.find(place.text->textPath);
        if (changed == changes.texts.end()) {
            return std::string(old);
        }
        return newTranslation(*place.text, old, changed->second.text, changes.modernFolder);
    }
    // The bytes hold the value as the last run read it, in the span's form.
    auto value = changes.value(place.value->key);
    if (!value || valueForm(*value->first, place.value->html) != old) {
        return std::nullopt;
    }
    return valueForm(*value->second, place.value->html);
}

// The output at path with its changed places replaced; nothing when a whole run is needed.
std::optional<Rewrite> rewritten(const std::string& path, OutputPieces pieces,
                                 const Changes& changes) {
    Result<std::string> old = readPlainFile(path);
    if (!old) {
        return std::nullopt;
    }
    std::vector<Place> places;
    for (TextPiece& piece : pieces.texts) {
        places.push_back({piece.offset, piece.length, &piece, nullptr});
    }
    for (ValueSpan& span : pieces.values) {
        places.push_back({span.offset, span.length, nullptr, &span});
    }
    std::sort(places.begin(), places.end(),
              [](const Place& a, const Place& b) { return a.offset < b.offset; });
    Rewrite rewrite{path, {}, {}, false};
    const std::string& bytes = old.value();
    std::size_t done = 0;
    for (const Place& place : places) {
        if (place.offset < done || place.offset > bytes.size() ||
            place.length > bytes.size() - place.offset) {
            return std::nullopt; // a record that does not fit the file
        }
        std::optional<std::string> replaced =
            newBytes(place, std::string_view(bytes).substr(place.offset, place.length), changes);
        if (!replaced) {
            return std::nullopt;
        }
        rewrite.bytes.append(bytes, done, place.offset - done);
        std::size_t& offset = place.text ? place.text->offset : place.value->offset;
        std::size_t& length = place.text ? place.text->length : place.value->length;
        offset = rewrite.bytes.size();
        length = replaced->size();
        rewrite.bytes.append(*replaced);
        done = place.offset + place.length;
    }
    rewrite.bytes.append(bytes, done, std::string::npos);
    rewrite.unchanged = rewrite.bytes == bytes;
    rewrite.pieces = std::move(pieces);
    return rewrite;
}

bool inFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

// The sitemap gives the modification times of the pages for phones: once pages of the
// variant changed, it is made again for the pages it lists.
struct Sitemap {
    std::string path;
    std::string address;
    std::vector<std::string> files;
    std::string last; // as the last run left it

    std::string xml(const SiteFolders& folders) const {
        return sitemapXml(address, folders.modern, files);
    }
};

// The sitemap the last run left, when it is one that sitemapXml makes again as it is.
std::optional<Sitemap> lastSitemap(const SiteFolders& folders, const std::string& description) {
    Sitemap sitemap{
        folders.html + "sitemap.xml", readModernOptions(description).siteAddress, {}, {}};
    Result<std::string> xml = readPlainFile(sitemap.path);
    if (sitemap.address.empty() || !xml) {
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> files = sitemapFiles(xml.value(), sitemap.address);
    if (!files) {
        return std::nullopt;
    }
    sitemap.files = std::move(*files);
    sitemap.last = std::move(xml.value());
    if (sitemap.xml(folders) != sitemap.last) {
        return std::nullopt;
    }
    return sitemap;
}

} // namespace

bool applyTextChanges(Tarnmill& run, RunRecord& last, const RunRecord::Check& check,
                      const std::string& descriptionName) {
    const std::string& site = run.state().siteFolder;
    SiteFolders folders = SiteFolders::of(site);
    Changes changes(check, last.descriptionValues(), folders.modern);
    std::vector<std::string> paths = last.outputsHolding(check.changedTexts, check.changedValues);
    // The entry page has copies of itself beside it, which a whole run makes.
    if (std::find(paths.begin(), paths.end(), folders.html + entryPageName) != paths.end()) {
        return false;
    }
    // The outputs are read and made again on a few threads: each page shows a text in each
    // variant.
    std::vector<Rewrite> rewrites;
    bool complete = true;
    bool modernChanged = false;
    makeInOrder<std::optional<Rewrite>>(
        paths.size(), workerThreads(maxRewritingThreads), paths.size(),
        [&](std::size_t index) {
            return rewritten(paths[index], last.piecesOf(paths[index]), changes);
        },
        [&](std::size_t, std::optional<Rewrite>& rewrite) {
            complete = complete && rewrite;
            if (rewrite) {
                modernChanged = modernChanged ||
                                (!rewrite->unchanged && inFolder(rewrite->path, folders.modern));
                rewrites.push_back(std::move(*rewrite));
            }
        });
    if (!complete) {
        return false;
    }
    std::optional<Sitemap> sitemap;
    if (modernChanged && last.hasOutput(folders.html + "sitemap.xml")) {
        sitemap = lastSitemap(folders, descriptionName);
        if (!sitemap) {
            return false;
        }
    }
    // From here on the outputs change: a run killed before the new record is saved does
    // everything next time.
    RunRecord::forget(site);
    // The new values first: the pieces of the outputs written refer to their texts.
    if (check.description) {
        last.replaceDescription(descriptionName, *check.description, check.changedValues);
    }
    // A page whose bytes stay keeps its modification time.
    std::erase_if(rewrites, [](const Rewrite& rewrite) { return rewrite.unchanged; });
    makeInOrder<Status>(
        rewrites.size(), workerThreads(maxRewritingThreads), rewrites.size(),
        [&](std::size_t index) {
            return writeFileAtomically(rewrites[index].path, rewrites[index].bytes);
        },
        [&](std::size_t index, Status& put) {
            if (!put) {
                throw FileError(put.error());
            }
            last.replaceOutput(rewrites[index].path, std::move(rewrites[index].pieces));
        });
    if (std::string xml = sitemap ? sitemap->xml(folders) : std::string();
        sitemap && xml != sitemap->last) {
        if (Status put = writeFileAtomically(sitemap->path, xml); !put) {
            throw FileError(put.error());
        }
        last.replaceOutput(sitemap->path, {});
    }
    for (const auto& [path, text] : check.changedTexts) {
        last.replaceText(path, text);
    }
    last.save(site, descriptionName);
    run.trace(traceMessage::textsChanged, {std::to_string(rewrites.size())});
    return true;
}

} // namespace twk::engine
