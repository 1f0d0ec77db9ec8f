#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace twk {

// The paragraph format of a block; the numbers are the format codes of the page editor.
enum class BlockFormat : std::uint32_t { h1 = 0, h2 = 1, paragraph = 2, inlineHtml = 3 };
constexpr std::size_t blockFormatCount = 4;

// The five subformat kinds; the numbers index the run lists and order the writer's tags.
enum class SubformatKind { image = 0, bold = 1, italic = 2, underline = 3, link = 4 };
constexpr std::size_t subformatKindCount = 5;

constexpr std::size_t kindIndex(SubformatKind kind) {
    return static_cast<std::size_t>(kind);
}
constexpr bool isStyleKind(SubformatKind kind) {
    return kind == SubformatKind::bold || kind == SubformatKind::italic ||
           kind == SubformatKind::underline;
}

// The target of a link run; a new link points at the home page in the same window.
struct LinkRecord {
    std::int32_t kind = 1;
    std::string target = "f10000.htm";
    std::int32_t newWindow = 0;

    bool operator==(const LinkRecord&) const = default;
};

// Link runs carry a LinkRecord, image runs the image file name, the others nothing.
using RunData = std::variant<std::monostate, LinkRecord, std::string>;

// A stretch [start, end) of one subformat kind.
struct Run {
    std::int32_t start = 0;
    std::int32_t end = 0;
    RunData data;

    bool operator==(const Run&) const = default;
};

// A maximal stretch [start, end) of whole paragraphs of one format.
struct Block {
    std::int32_t start = 0;
    std::int32_t end = 0;
    BlockFormat format = BlockFormat::paragraph;

    bool operator==(const Block&) const = default;
};

using RunList = std::vector<Run>;
using RunLists = std::array<RunList, subformatKindCount>;

// Whether the runs that end or start at an insertion point take the inserted characters.
struct StretchRule {
    bool endingTakes = false;
    bool startingTakes = false;
};
using StretchRules = std::array<StretchRule, subformatKindCount>;

// The rules for characters put in inside a paragraph or at its start: style runs and (when
// linksTake) links that end at the point take them inside a paragraph, those that start there
// take them at a paragraph start; images never do.
StretchRules insertionRules(bool atParagraphStart, bool linksTake);

// The blocks touched by a deletion, as they are after it.
struct DeletedBlocks {
    std::size_t first = 0;
    std::size_t last = 0;
};

// The blocks and the five run lists of a page, each in position order. Runs of one kind never
// overlap and are never empty. The lists are sorted vectors, so every lookup is a binary search.
class FormatLists {
  public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    FormatLists() = default;
    FormatLists(std::vector<Block> blocks, RunLists runs)
        : blocks_(std::move(blocks)), runs_(std::move(runs)) {}

    const std::vector<Block>& blocks() const { return blocks_; }
    const RunList& runs(SubformatKind kind) const { return runs_[kindIndex(kind)]; }
    const RunLists& allRuns() const { return runs_; }
    void clear();

    // The first block whose end is above p, or none.
    std::size_t blockContaining(std::int32_t p) const;
    // The first block whose end is p or above, or none.
    std::size_t blockReaching(std::int32_t p) const;

    // start < p < end
    const Run* runStrictlyContaining(SubformatKind kind, std::int32_t p) const;
    // start <= p < end
    const Run* runCovering(SubformatKind kind, std::int32_t p) const;
    // start <= p <= end
    const Run* runTouching(SubformatKind kind, std::int32_t p) const;
    // start <= s and e <= end
    const Run* runContaining(SubformatKind kind, std::int32_t s, std::int32_t e) const;
    // start < s and e < end
    const Run* runStrictlyContaining(SubformatKind kind, std::int32_t s, std::int32_t e) const;
    // start < e and s < end
    const Run* firstRunOverlapping(SubformatKind kind, std::int32_t s, std::int32_t e) const;
    Run* mutableRun(const Run* run);

    // Bit k is set when a run of kind k covers p.
    unsigned subformatMask(std::int32_t p) const;

    // The first run start or end after p, or limit when none comes before it.
    std::int32_t nextBoundary(std::int32_t p, std::int32_t limit) const;

    // Every block and run boundary at p or above moves by d.
    void shift(std::int32_t p, std::int32_t d);

    // Removes [s, e) from the lists: blocks are joined or cut, runs cut, touching style runs
    // joined, everything after e moved back.
    DeletedBlocks deleteRange(std::int32_t s, std::int32_t e);

    // Inserts length characters at p into the block containing p; runs take them by the rules.
    void insertStretch(std::int32_t p, std::int32_t length, const StretchRules& rules);

    // Puts inserted lists (already at their final positions) into [a, a + length): old blocks
    // and runs are cut at a and moved after the inserted text, equal formats joined at both
    // seams, style runs joined where they touch an old run. markBefore: the first inserted
    // character is a paragraph mark that ends the block before a.
    void splice(std::int32_t a, std::int32_t length, FormatLists inserted, bool markBefore);

    // Replaces the stretch [s, e) by newLength characters: boundaries inside it move to its new
    // end, boundaries from e on by the change of length.
    void resizeStretch(std::int32_t s, std::int32_t e, std::int32_t newLength);

    // Block i grows to end at end; blocks it swallows go, the block it reaches into is cut.
    void extendBlock(std::size_t i, std::int32_t end);

    // [s, e) becomes one block of the format (s and e are paragraph boundaries).
    void setRangeFormat(std::int32_t s, std::int32_t e, BlockFormat format);

    // Removes empty blocks, joins neighbours of one format and absorbs a last block that holds
    // only the end-of-text mark at endOfText into the block before it.
    void normalizeBlocks(std::int32_t endOfText);

    // Removes the stretch from the runs of the kind when they cover all of it; otherwise makes
    // one run over it joined with every run of the kind it overlaps or touches.
    void toggle(SubformatKind kind, std::int32_t s, std::int32_t e);

    // Adds a run over [s, e) (parts of runs of the kind inside it go) and returns it.
    Run& addRun(SubformatKind kind, std::int32_t s, std::int32_t e, RunData data);

  private:
    void splitBlockAt(std::int32_t p);
    void cutRuns(SubformatKind kind, std::int32_t s, std::int32_t e);

    std::vector<Block> blocks_;
    RunLists runs_;
};

} // namespace twk
