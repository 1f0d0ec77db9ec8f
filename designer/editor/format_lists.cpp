/*
 * Keeps the formatting of a text as sorted, half-open position ranges: one list of paragraph
 * blocks and, for each subformat kind, one list of runs that do not overlap. Lookups binary-search
 * the range ends, which works only while that order holds. The edit methods move, cut and join
 * ranges to mirror a change of the text, and the caller must make the matching change in the text
 * itself. Style runs that meet at the edited place are joined by deleteRange, splice and toggle,
 * while deleteRange and splice leave links that meet apart.
 */
#include "designer/editor/format_lists.h"

#include <algorithm>

namespace twk {
namespace {

// Index of the first run whose end is p or above (runs are sorted and do not overlap, so
// their ends increase).
std::size_t firstEndingAtOrAfter(const RunList& list, std::int32_t p) {
    return static_cast<std::size_t>(
        std::partition_point(list.begin(), list.end(), [p](const Run& r) { return r.end < p; }) -
        list.begin());
}

// Index of the first run whose end is above p.
std::size_t firstEndingAfter(const RunList& list, std::int32_t p) {
    // With runs 2-5 and 5-9 and p = 5 this gives 1, whereas firstEndingAtOrAfter gives 0; the two
    // differ only for a run that ends exactly at p.
    return static_cast<std::size_t>(
        std::partition_point(list.begin(), list.end(), [p](const Run& r) { return r.end <= p; }) -
        list.begin());
}

template <class T> const T* at(const std::vector<T>& v, std::size_t i) {
    return i < v.size() ? &v[i] : nullptr;
}

void moveBoundary(std::int32_t& b, std::int32_t p, std::int32_t d) {
    if (b >= p) {
        b += d;
    }
}

void eraseEmptyRuns(RunList& list) {
    std::erase_if(list, [](const Run& r) { return r.start >= r.end; });
}

} // namespace

// Decides which neighbouring run takes inserted text: at a paragraph start the one that starts
// there, elsewhere the one that ends there. Styles take it always and links only on linksTake;
// other kinds take no text at their edges. Just one side is set per kind, which insertStretch
// relies on.
StretchRules insertionRules(bool atParagraphStart, bool linksTake) {
    StretchRules rules{};
    for (std::size_t k = 0; k < subformatKindCount; ++k) {
        const auto kind = static_cast<SubformatKind>(k);
        const bool takes = isStyleKind(kind) || (kind == SubformatKind::link && linksTake);
        if (atParagraphStart) {
            rules[k].startingTakes = takes;
        } else {
            rules[k].endingTakes = takes;
        }
    }
    return rules;
}

void FormatLists::clear() {
    blocks_.clear();
    for (RunList& list : runs_) {
        list.clear();
    }
}

// Only the end is tested, so this relies on blocks without gaps: a position in a gap would give
// the block after it.
std::size_t FormatLists::blockContaining(std::int32_t p) const {
    auto it = std::partition_point(blocks_.begin(), blocks_.end(),
                                   [p](const Block& b) { return b.end <= p; });
    return it == blocks_.end() ? none : static_cast<std::size_t>(it - blocks_.begin());
}

std::size_t FormatLists::blockReaching(std::int32_t p) const {
    auto it = std::partition_point(blocks_.begin(), blocks_.end(),
                                   [p](const Block& b) { return b.end < p; });
    return it == blocks_.end() ? none : static_cast<std::size_t>(it - blocks_.begin());
}

// For a run 4-8 this finds positions 5 to 7, runCovering 4 to 7 and runTouching 4 to 8. Where two
// runs meet at p, runTouching gives the left one and runCovering the right one.
const Run* FormatLists::runStrictlyContaining(SubformatKind kind, std::int32_t p) const {
    const RunList& list = runs(kind);
    const Run* r = at(list, firstEndingAfter(list, p));
    return r && r->start < p ? r : nullptr;
}

const Run* FormatLists::runCovering(SubformatKind kind, std::int32_t p) const {
    const RunList& list = runs(kind);
    const Run* r = at(list, firstEndingAfter(list, p));
    return r && r->start <= p ? r : nullptr;
}

const Run* FormatLists::runTouching(SubformatKind kind, std::int32_t p) const {
    const RunList& list = runs(kind);
    const Run* r = at(list, firstEndingAtOrAfter(list, p));
    return r && r->start <= p ? r : nullptr;
}

const Run* FormatLists::runContaining(SubformatKind kind, std::int32_t s, std::int32_t e) const {
    const RunList& list = runs(kind);
    const Run* r = at(list, firstEndingAtOrAfter(list, e));
    return r && r->start <= s ? r : nullptr;
}

const Run* FormatLists::runStrictlyContaining(SubformatKind kind, std::int32_t s,
                                              std::int32_t e) const {
    const RunList& list = runs(kind);
    const Run* r = at(list, firstEndingAfter(list, e));
    return r && r->start < s ? r : nullptr;
}

const Run* FormatLists::firstRunOverlapping(SubformatKind kind, std::int32_t s,
                                            std::int32_t e) const {
    const RunList& list = runs(kind);
    const Run* r = at(list, firstEndingAfter(list, s));
    return r && r->start < e ? r : nullptr;
}

Run* FormatLists::mutableRun(const Run* run) {
    return const_cast<Run*>(run);
}

unsigned FormatLists::subformatMask(std::int32_t p) const {
    unsigned mask = 0;
    for (std::size_t k = 0; k < subformatKindCount; ++k) {
        if (runCovering(static_cast<SubformatKind>(k), p)) {
            mask |= 1u << k;
        }
    }
    return mask;
}

// Gives the next position where some run starts or ends, at most limit, so subformatMask stays the
// same from p up to the result. With runs 2-6 and 4-9 of two kinds and a high limit, p = 2 gives
// 4, then 4 gives 6 and 6 gives 9.
std::int32_t FormatLists::nextBoundary(std::int32_t p, std::int32_t limit) const {
    std::int32_t next = limit;
    for (std::size_t k = 0; k < subformatKindCount; ++k) {
        const Run* r = firstRunOverlapping(static_cast<SubformatKind>(k), p, limit);
        if (r) {
            next = std::min(next, r->start > p ? r->start : r->end);
        }
    }
    return next;
}

// Moves the boundaries at p or above by d. With a negative d no boundary may lie strictly between
// p + d and p, or the moved ones would pass it and break the order.
void FormatLists::shift(std::int32_t p, std::int32_t d) {
    auto firstBlock = std::partition_point(blocks_.begin(), blocks_.end(),
                                           [p](const Block& b) { return b.end < p; });
    for (auto it = firstBlock; it != blocks_.end(); ++it) {
        moveBoundary(it->start, p, d);
        moveBoundary(it->end, p, d);
    }
    for (RunList& list : runs_) {
        for (std::size_t i = firstEndingAtOrAfter(list, p); i < list.size(); ++i) {
            moveBoundary(list[i].start, p, d);
            moveBoundary(list[i].end, p, d);
        }
    }
}

DeletedBlocks FormatLists::deleteRange(std::int32_t s, std::int32_t e) {
    std::size_t first = blockReaching(s);
    std::size_t last = blockContaining(e);
    if (first != none && last != none && last > first) {
        // The first block is stretched over the blocks between it and the last one, so that just
        // two are left to compare.
        blocks_[first].end = blocks_[last - 1].end;
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                      blocks_.begin() + static_cast<std::ptrdiff_t>(last));
        last = first + 1;
        Block& f = blocks_[first];
        Block& l = blocks_[last];
        if (f.start >= s && f.end <= e) {
            l.start = s;
            blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(first));
            last = first;
        } else if (f.format == l.format) {
            f.end = l.end;
            blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(last));
            last = first;
        } else {
            // Both blocks keep their formats and meet at s: with 0-5 and 5-12, deleting 3-8 gives
            // 0-3 and 3-7 after the shift.
            f.end = s;
            l.start = s;
        }
    }

    for (std::size_t k = 0; k < subformatKindCount; ++k) {
        RunList& list = runs_[k];
        std::size_t i = firstEndingAtOrAfter(list, s);
        const std::size_t begin = i;
        std::size_t eraseFrom = list.size();
        std::size_t eraseTo = list.size();
        // Only the first run seen can start before s and only the last can end after e, so the
        // runs to erase are neighbours and one index range covers them. A run reaching past both
        // ends matches no branch; the shift shortens it.
        for (; i < list.size() && list[i].start <= e; ++i) {
            Run& r = list[i];
            if (r.start >= s && r.end <= e) {
                eraseFrom = std::min(eraseFrom, i);
                eraseTo = i + 1;
            } else if (r.start < s && r.end <= e) {
                r.end = s;
            } else if (r.start >= s && r.end > e) {
                r.start = e;
            }
        }
        if (eraseFrom < eraseTo) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(eraseFrom),
                       list.begin() + static_cast<std::ptrdiff_t>(eraseTo));
        }
        // Only the run at begin can end at s; the one after it is the only one that can start
        // at e.
        if (isStyleKind(static_cast<SubformatKind>(k)) && begin + 1 < list.size() &&
            list[begin].end == s && list[begin + 1].start == e) {
            // Only deleted text lay between the two runs: deleting 4-6 with runs 1-4 and 6-9 makes
            // 1-9 here, which the shift turns into 1-7.
            list[begin].end = list[begin + 1].end;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(begin) + 1);
        }
    }
    // Must come last, because the steps above compare with positions from before the deletion.
    // Starts that were set to e land on s here.
    shift(e, s - e);
    return {first == none ? 0 : first, last == none ? 0 : last};
}

// Makes room for length characters at p; where two blocks meet, the later one grows. For runs 2-5
// and 5-9 and 3 characters at 5, endingTakes gives 2-8 and 8-12, startingTakes 2-5 and 5-12. Both
// set for one kind would make such runs overlap.
void FormatLists::insertStretch(std::int32_t p, std::int32_t length, const StretchRules& rules) {
    std::size_t b = blockContaining(p);
    if (b != none) {
        blocks_[b].end += length;
        for (std::size_t i = b + 1; i < blocks_.size(); ++i) {
            blocks_[i].start += length;
            blocks_[i].end += length;
        }
    }
    for (std::size_t k = 0; k < subformatKindCount; ++k) {
        RunList& list = runs_[k];
        std::size_t j = firstEndingAtOrAfter(list, p);
        if (j < list.size() && list[j].start < p) {
            if (list[j].end > p || rules[k].endingTakes) {
                list[j].end += length;
            }
            ++j;
        }
        if (j < list.size() && list[j].start == p && rules[k].startingTakes) {
            list[j].end += length;
            ++j;
        }
        for (; j < list.size(); ++j) {
            list[j].start += length;
            list[j].end += length;
        }
    }
}

void FormatLists::splitBlockAt(std::int32_t p) {
    std::size_t i = blockContaining(p);
    if (i != none && blocks_[i].start < p) {
        Block after = blocks_[i];
        after.start = p;
        blocks_[i].end = p;
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(i) + 1, after);
    }
}

// The inserted lists must already hold positions of the finished text, since only the ranges
// behind a are moved by length. With markBefore the block before a grows by one position, so the
// inserted blocks have to start at a + 1.
void FormatLists::splice(std::int32_t a, std::int32_t length, FormatLists inserted,
                         bool markBefore) {
    if (blocks_.empty()) {
        blocks_ = std::move(inserted.blocks_);
    } else {
        splitBlockAt(a);
        auto afterIt = std::partition_point(blocks_.begin(), blocks_.end(),
                                            [a](const Block& b) { return b.start < a; });
        const auto after = static_cast<std::size_t>(afterIt - blocks_.begin());
        for (std::size_t i = after; i < blocks_.size(); ++i) {
            blocks_[i].start += length;
            blocks_[i].end += length;
        }
        if (markBefore && after > 0) {
            blocks_[after - 1].end += 1;
        }
        const std::size_t count = inserted.blocks_.size();
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(after),
                       inserted.blocks_.begin(), inserted.blocks_.end());
        // Join at the end seam first, so the index of the start seam stays valid.
        const std::size_t lastNew = after + count - 1;
        if (count > 0 && lastNew + 1 < blocks_.size() &&
            blocks_[lastNew].format == blocks_[lastNew + 1].format) {
            blocks_[lastNew].end = blocks_[lastNew + 1].end;
            blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(lastNew) + 1);
        }
        if (count > 0 && after > 0 && blocks_[after - 1].format == blocks_[after].format) {
            blocks_[after - 1].end = blocks_[after].end;
            blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(after));
        }
    }

    for (std::size_t k = 0; k < subformatKindCount; ++k) {
        const bool style = isStyleKind(static_cast<SubformatKind>(k));
        RunList& list = runs_[k];
        std::size_t q = firstEndingAfter(list, a);
        // Here a lies strictly inside the run. A style run is cut in two and its tail moves on by
        // length; a run of another kind keeps only the part before a.
        if (q < list.size() && list[q].start < a) {
            Run afterPart = list[q];
            list[q].end = a;
            ++q;
            if (style) {
                afterPart.start = a;
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(q), afterPart);
            }
        }
        for (std::size_t i = q; i < list.size(); ++i) {
            list[i].start += length;
            list[i].end += length;
        }
        RunList& added = inserted.runs_[k];
        const std::size_t count = added.size();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(q),
                    std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
        if (!style || count == 0) {
            continue;
        }
        const std::size_t lastNew = q + count - 1;
        // The end seam goes first because erasing there leaves q valid. A style run 2-8 with a
        // styled stretch 5-8 spliced in at 5 is cut into 2-5 and 8-11, then joined to 5-11 and at
        // last to 2-11.
        if (lastNew + 1 < list.size() && list[lastNew].end == list[lastNew + 1].start) {
            list[lastNew].end = list[lastNew + 1].end;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(lastNew) + 1);
        }
        if (q > 0 && list[q - 1].end == list[q].start) {
            list[q - 1].end = list[q].end;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(q));
        }
    }
}

// For s below e, boundaries up to s stay, those inside the stretch go to its new end, and those
// from e on move by the change in length. With s = 10, e = 14 and newLength 2, a run 8-11 becomes
// 8-12, 14-20 becomes 12-18, and 11-13 shrinks to 12-12 and is erased.
void FormatLists::resizeStretch(std::int32_t s, std::int32_t e, std::int32_t newLength) {
    const std::int32_t newEnd = s + newLength;
    const std::int32_t delta = newEnd - e;
    auto map = [&](std::int32_t& b) {
        if (b >= e) {
            b += delta;
        } else if (b > s) {
            b = newEnd;
        }
    };
    for (Block& b : blocks_) {
        map(b.start);
        map(b.end);
    }
    std::erase_if(blocks_, [](const Block& b) { return b.start >= b.end; });
    for (RunList& list : runs_) {
        for (Run& r : list) {
            map(r.start);
            map(r.end);
        }
        eraseEmptyRuns(list);
    }
}

// Later blocks that end within the new range are erased, and the next one is trimmed to start at
// its end.
void FormatLists::extendBlock(std::size_t i, std::int32_t end) {
    blocks_[i].end = end;
    std::size_t j = i + 1;
    while (j < blocks_.size() && blocks_[j].end <= end) {
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(j));
    }
    if (j < blocks_.size() && blocks_[j].start < end) {
        blocks_[j].start = end;
    }
}

// Once both ends are split no block crosses them, so the blocks can be picked by their starts
// alone. Neighbours of the same format are left for normalizeBlocks to join.
void FormatLists::setRangeFormat(std::int32_t s, std::int32_t e, BlockFormat format) {
    splitBlockAt(s);
    splitBlockAt(e);
    auto first = std::partition_point(blocks_.begin(), blocks_.end(),
                                      [s](const Block& b) { return b.start < s; });
    auto last =
        std::partition_point(first, blocks_.end(), [e](const Block& b) { return b.start < e; });
    first = blocks_.erase(first, last);
    blocks_.insert(first, Block{s, e, format});
}

void FormatLists::normalizeBlocks(std::int32_t endOfText) {
    std::erase_if(blocks_, [](const Block& b) { return b.start >= b.end; });
    std::vector<Block> joined;
    joined.reserve(blocks_.size());
    for (const Block& b : blocks_) {
        if (!joined.empty() && joined.back().format == b.format) {
            joined.back().end = b.end;
        } else {
            joined.push_back(b);
        }
    }
    // A last block that holds just the end-of-text position goes to the block before it, whatever
    // its format: with endOfText 20, blocks 0-20 and 20-21 become 0-21.
    if (joined.size() >= 2 && joined.back().start == endOfText &&
        joined.back().end == endOfText + 1) {
        joined[joined.size() - 2].end = joined.back().end;
        joined.pop_back();
    }
    blocks_ = std::move(joined);
}

void FormatLists::cutRuns(SubformatKind kind, std::int32_t s, std::int32_t e) {
    RunList& list = runs_[kindIndex(kind)];
    std::size_t i = firstEndingAfter(list, s);
    while (i < list.size() && list[i].start < e) {
        Run& r = list[i];
        if (r.start < s && r.end > e) {
            Run tail = r;
            tail.start = e;
            // r is changed before the insert, because the insert may move the list's memory and
            // leave r dangling.
            r.end = s;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return;
        }
        if (r.start < s) {
            r.end = s;
            ++i;
        } else if (r.end > e) {
            r.start = e;
            return;
        } else {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Clears the format when s to e is covered without a gap, and otherwise sets it on the whole
// range. For 2-8, runs 1-5 and 5-9 cover it and are cut to 1-2 and 8-9; runs 1-4 and 6-9 leave a
// gap and become 1-9.
void FormatLists::toggle(SubformatKind kind, std::int32_t s, std::int32_t e) {
    RunList& list = runs_[kindIndex(kind)];
    std::int32_t covered = s;
    for (std::size_t i = firstEndingAfter(list, s); i < list.size() && list[i].start <= covered;
         ++i) {
        covered = std::max(covered, list[i].end);
        if (covered >= e) {
            break;
        }
    }
    if (covered >= e) {
        cutRuns(kind, s, e);
        return;
    }
    // The joined run has empty data, and it absorbs runs that merely touch s or e as well.
    Run joined{s, e, {}};
    std::size_t first = firstEndingAtOrAfter(list, s);
    std::size_t last = first;
    while (last < list.size() && list[last].start <= e) {
        joined.start = std::min(joined.start, list[last].start);
        joined.end = std::max(joined.end, list[last].end);
        ++last;
    }
    auto pos = list.erase(list.begin() + static_cast<std::ptrdiff_t>(first),
                          list.begin() + static_cast<std::ptrdiff_t>(last));
    list.insert(pos, std::move(joined));
}

// Cutting first frees the range, so the new run overlaps nothing: adding 5-7 over a run 3-10
// leaves 3-5, 5-7 and 7-10, not joined. The returned reference holds only until the list next
// changes.
Run& FormatLists::addRun(SubformatKind kind, std::int32_t s, std::int32_t e, RunData data) {
    cutRuns(kind, s, e);
    RunList& list = runs_[kindIndex(kind)];
    auto pos =
        std::partition_point(list.begin(), list.end(), [s](const Run& r) { return r.start < s; });
    return *list.insert(pos, Run{s, e, std::move(data)});
}

} // namespace twk
