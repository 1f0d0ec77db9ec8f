/*
 * Turns tagged page text into blocks of shown text plus runs that mark bold, italic, underline,
 * links and images by position. readPageText alternates between nextBlock, which cuts out one
 * block and finds where the next begins, and a single ContentScanner, which strips the tags from
 * that block's content. The scanner lives for the whole page, so its position counter and its open
 * runs carry on from block to block. A malformed block stops the reading and sets the error flag,
 * while the blocks read before it are kept.
 */
#include "designer/editor/page_text.h"

#include "common/translatable.h"

#include <algorithm>
#include <array>
#include <optional>

namespace twk {
namespace {

// The order must match the values of BlockFormat, since formatNamed casts an index to the enum and
// blockKindInfo does the reverse.
constexpr std::array<BlockKindInfo, blockFormatCount> blockKinds = {{
    {"h1", "<_h1_>", "</_h1_>", TWK_TRANSLATABLE("twk::CMainFrame", "H1 (large headline)")},
    {"h2", "<_h2_>", "</_h2_>", TWK_TRANSLATABLE("twk::CMainFrame", "H2 (small headline)")},
    {"p", "<_p_>", "</_p_>", TWK_TRANSLATABLE("twk::CMainFrame", "P (normal text)")},
    {"il", "<_il_>", "</_il_>", TWK_TRANSLATABLE("twk::CMainFrame", "Inline (html code)")},
}};

// The style tags the reader knows, with the kind they open or close.
struct StyleTag {
    std::string_view open;
    std::string_view close;
    SubformatKind kind;
};
constexpr std::array<StyleTag, 3> styleTags = {{
    {"<b>", "</b>", SubformatKind::bold},
    {"<i>", "</i>", SubformatKind::italic},
    {"<u>", "</u>", SubformatKind::underline},
}};

// Compares exactly, so a capital "P" names no kind and makes the block malformed.
std::optional<BlockFormat> formatNamed(std::string_view name) {
    for (std::size_t i = 0; i < blockKinds.size(); ++i) {
        if (blockKinds[i].name == name) {
            return static_cast<BlockFormat>(i);
        }
    }
    return std::nullopt;
}

// Needs at <= text.size(), because substr throws beyond that. Near the end substr yields a shorter
// piece, which then simply fails to match.
bool startsWithAt(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// The content of one block and where the next block begins.
struct BlockSpan {
    BlockFormat format;
    std::string_view content;
    std::size_t next;
};

// Expects an opening tag exactly at offset; a blank or stray text there is an error. In
// "<_p_>a</_p_>" the name starts at 2 and ends at 3, the content starts at 5 and ends at 6, and
// next is 12.
std::optional<BlockSpan> nextBlock(std::string_view input, std::size_t offset) {
    if (!startsWithAt(input, offset, "<_")) {
        return std::nullopt;
    }
    const std::size_t nameStart = offset + 2;
    const std::size_t nameEnd = input.find('_', nameStart);
    if (nameEnd == std::string_view::npos || !startsWithAt(input, nameEnd + 1, ">")) {
        return std::nullopt;
    }
    const std::string_view name = input.substr(nameStart, nameEnd - nameStart);
    const std::optional<BlockFormat> format = formatNamed(name);
    const std::size_t contentStart = nameEnd + 2;
    // Input that ends right after the opening tag is malformed, even before a closing tag is
    // looked for.
    if (!format || contentStart >= input.size()) {
        return std::nullopt;
    }
    // Only the start of the closing tag is compared, so "</_pre>" also ends a "p" block; the
    // search for ">" below then skips whatever follows the name.
    const std::size_t contentEnd = input.find("</_" + std::string(name), contentStart);
    if (contentEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t tagEnd = input.find('>', contentEnd);
    if (tagEnd == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t next = tagEnd + 1;
    // Any number of CR and LF after a block belongs to the gap between blocks, not to the text.
    while (next < input.size() && (input[next] == '\r' || input[next] == '\n')) {
        ++next;
    }
    return BlockSpan{*format, input.substr(contentStart, contentEnd - contentStart), next};
}

// Scans the content of blocks, keeping the open runs across block boundaries.
class ContentScanner {
  public:
    explicit ContentScanner(ParsedPage& page) : page_(page) {}

    void scan(const BlockSpan& block, ReadMode mode) {
        page_.blocks.push_back({block.format, {}});
        // The pointer stays good for this scan only: the next push_back may move the blocks, so
        // each scan sets it anew.
        text_ = &page_.blocks.back().text;
        // In inline HTML the style tags are left to fall through to append as ordinary text; link
        // and image tags are still read.
        const bool styles = block.format != BlockFormat::inlineHtml;
        const std::string_view c = block.content;
        std::size_t i = 0;
        while (i < c.size()) {
            i = step(c, i, styles);
        }
        if (mode == ReadMode::page) {
            // This line break advances the position too, so a run left open across two blocks
            // covers it.
            append('\n');
        }
    }

  private:
    // Handles the input at offset i; returns the offset after what it consumed.
    std::size_t step(std::string_view c, std::size_t i, bool styles) {
        if (styles) {
            for (const StyleTag& tag : styleTags) {
                if (startsWithAt(c, i, tag.open)) {
                    open(tag.kind);
                    return i + tag.open.size();
                }
            }
        }
        if (startsWithAt(c, i, "<_a_")) {
            return openLink(c, i + 4);
        }
        if (startsWithAt(c, i, "<_img_")) {
            return addImage(c, i + 6);
        }
        if (startsWithAt(c, i, "</_a_>")) {
            close(SubformatKind::link);
            return i + 6;
        }
        if (styles) {
            for (const StyleTag& tag : styleTags) {
                if (startsWithAt(c, i, tag.close)) {
                    close(tag.kind);
                    return i + tag.close.size();
                }
            }
        }
        // Dropping CR turns CR LF into a single LF; a bare CR vanishes, so "a\rb" becomes "ab".
        if (c[i] != '\r') {
            append(c[i]);
        }
        return i + 1;
    }

    void append(char ch) {
        text_->push_back(ch);
        ++position_;
    }

    void open(SubformatKind kind) {
        // One slot for each kind means that a second opening tag of an open kind changes nothing,
        // and that the runs of a kind are stored in ascending order without overlap.
        std::optional<Run>& run = open_[kindIndex(kind)];
        if (!run) {
            run = Run{position_, position_, {}};
        }
    }

    void close(SubformatKind kind) {
        std::optional<Run>& run = open_[kindIndex(kind)];
        // A closing tag without an open run is swallowed: it adds neither a run nor text.
        if (!run) {
            return;
        }
        run->end = position_;
        // An empty run carries nothing and would only catch later typing, so it is dropped.
        if (run->start < run->end) {
            page_.runs[kindIndex(kind)].push_back(std::move(*run));
        }
        run.reset();
    }

    // Reads the attributes of a link tag from offset i; returns the offset after its ">".
    std::size_t openLink(std::string_view c, std::size_t i) {
        // A link tag inside an open link keeps the first start but replaces the target and window
        // below, so the whole run ends up with the last tag's data.
        std::optional<Run>& run = open_[kindIndex(SubformatKind::link)];
        if (!run) {
            run = Run{position_, position_, {}};
        }
        LinkRecord link;
        link.target.clear();
        while (i < c.size() && c[i] != '>') {
            if (startsWithAt(c, i, "href=\"")) {
                i = quotedValue(c, i + 6, link.target);
            } else if (startsWithAt(c, i, "target=\"_blank\"")) {
                link.newWindow = 1;
                i += 15;
            } else {
                // Attributes that are not recognised are passed over one character at a time until
                // ">".
                ++i;
            }
        }
        run->data = std::move(link);
        return i + 1;
    }

    // Reads the attributes of an image tag from offset i; returns the offset after its ">".
    std::size_t addImage(std::string_view c, std::size_t i) {
        std::string name;
        while (i < c.size() && c[i] != '>') {
            if (startsWithAt(c, i, "src=\"")) {
                i = quotedValue(c, i + 5, name);
            } else {
                ++i;
            }
        }
        // The run covers the placeholder exactly: "pic.gif" read at position 1 gives 15 characters
        // and the run [1, 16).
        const std::string shown = imagePlaceholder(name);
        const std::int32_t start = position_;
        for (char ch : shown) {
            append(ch);
        }
        page_.runs[kindIndex(SubformatKind::image)].push_back(
            Run{start, position_, std::move(name)});
        return i + 1;
    }

    // Takes the characters from i up to the next double quote; returns the offset after it.
    static std::size_t quotedValue(std::string_view c, std::size_t i, std::string& value) {
        std::size_t quote = c.find('"', i);
        if (quote == std::string_view::npos) {
            // Without a closing quote the value takes the rest of the content, and the returned
            // offset lies past its end, which stops the callers' loops.
            quote = c.size();
        }
        value.assign(c.substr(i, quote - i));
        return quote + 1;
    }

    ParsedPage& page_;
    std::string* text_ = nullptr;
    std::int32_t position_ = 0;
    std::array<std::optional<Run>, subformatKindCount> open_;
};

} // namespace

const BlockKindInfo& blockKindInfo(BlockFormat format) {
    return blockKinds[static_cast<std::size_t>(format)];
}

std::string imagePlaceholder(std::string_view name) {
    return "[image:" + std::string(name) + "]";
}

ParsedPage readPageText(std::string_view input, ReadMode mode) {
    ParsedPage page;
    ContentScanner scanner(page);
    std::size_t offset = 0;
    // Runs still open when this loop ends are discarded with the scanner, so an unclosed tag marks
    // nothing.
    while (offset < input.size()) {
        std::optional<BlockSpan> block = nextBlock(input, offset);
        if (!block) {
            page.error = true;
            break;
        }
        scanner.scan(*block, mode);
        offset = block->next;
    }
    return page;
}

std::optional<BlockFormat> emptyPageFormat(std::string_view input) {
    // Fragment mode adds no line break of its own, so the "\n" compared below must come from the
    // content itself.
    const ParsedPage page = readPageText(input, ReadMode::fragment);
    const bool noRuns = std::all_of(page.runs.begin(), page.runs.end(),
                                    [](const RunList& list) { return list.empty(); });
    if (page.error || page.blocks.size() != 1 || page.blocks.front().text != "\n" || !noRuns) {
        return std::nullopt;
    }
    return page.blocks.front().format;
}

} // namespace twk
