/*
 * Turns a range of the format lists and its shown text back into tagged page text. writePageText
 * clips each touched block to the range and hands it to a SegmentWriter, which walks from one run
 * boundary to the next, writing closing tags, then opening tags, then the characters up to the
 * next boundary. Each segment is complete in itself: runs that reach over its borders are closed
 * at its end and opened again in the next one. The walk relies on the runs of a kind being in
 * ascending order without overlap.
 */
#include "designer/editor/page_text.h"

#include <algorithm>
#include <cctype>

namespace twk {
namespace {

// Must stay the reverse of openingOrder, or tags that open and close at the same positions would
// cross. Images are absent because their tag has no closing form.
constexpr std::array<SubformatKind, 4> closingOrder = {
    SubformatKind::bold, SubformatKind::italic, SubformatKind::underline, SubformatKind::link};
constexpr std::array<SubformatKind, 5> openingOrder = {
    SubformatKind::link, SubformatKind::underline, SubformatKind::italic, SubformatKind::bold,
    SubformatKind::image};

bool isMailTarget(std::string_view target) {
    constexpr std::string_view prefix = "mailto:";
    // Needed because std::equal below reads as many characters from target as the prefix has.
    if (target.size() < prefix.size()) {
        return false;
    }
    return std::equal(prefix.begin(), prefix.end(), target.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

void writeOpeningTag(std::string& out, SubformatKind kind, const Run& run) {
    switch (kind) {
    case SubformatKind::link: {
        const LinkRecord* link = std::get_if<LinkRecord>(&run.data);
        // The conditional yields a temporary string, which the const reference keeps alive to the
        // end of this case. A run without link data is written with an empty target.
        const std::string& target = link ? link->target : std::string();
        out += "<_a_ href=\"";
        out += target;
        // Tested before the window flag, so a mail link never gets a target attribute.
        if (isMailTarget(target)) {
            out += "\">";
        } else if (link && link->newWindow != 0) {
            out += "\" target=\"_blank\">";
        } else {
            out += "\" target=\"_top\">";
        }
        break;
    }
    case SubformatKind::underline:
        out += "<u>";
        break;
    case SubformatKind::italic:
        out += "<i>";
        break;
    case SubformatKind::bold:
        out += "<b>";
        break;
    case SubformatKind::image: {
        const std::string* name = std::get_if<std::string>(&run.data);
        out += "<_img_ src=\"";
        out += name ? *name : std::string();
        out += "\" border=0>";
        break;
    }
    }
}

void writeClosingTag(std::string& out, SubformatKind kind) {
    switch (kind) {
    case SubformatKind::bold:
        out += "</b>";
        break;
    case SubformatKind::italic:
        out += "</i>";
        break;
    case SubformatKind::underline:
        out += "</u>";
        break;
    case SubformatKind::link:
        out += "</_a_>";
        break;
    case SubformatKind::image:
        break;
    }
}

// Writes one block's segment [segStart, segEnd) of the range.
class SegmentWriter {
  public:
    // Keeps references to the lists and the output string, so both must outlive the writer.
    SegmentWriter(const FormatLists& lists, std::string_view text, std::int32_t from,
                  std::string& out)
        : lists_(lists), text_(text), from_(from), out_(out) {}

    void write(const Block& block, std::int32_t segStart, std::int32_t segEnd, WriteMode mode) {
        const BlockKindInfo& kind = blockKindInfo(block.format);
        styles_ = block.format != BlockFormat::inlineHtml;
        segStart_ = segStart;
        segEnd_ = segEnd;
        // The end-of-text mark is a position without a character; this limit keeps charAt inside
        // the text. For the text "x" and the segment [0, 2) it is 1.
        takenEnd_ = std::min<std::int32_t>(segEnd, from_ + static_cast<std::int32_t>(text_.size()));
        // In file mode just one CR at the very end is dropped. The length test comes first so that
        // charAt is not called on a segment without characters.
        if (mode == WriteMode::file && takenEnd_ > segStart && charAt(takenEnd_ - 1) == '\r') {
            --takenEnd_;
        }
        for (std::size_t k = 0; k < subformatKindCount; ++k) {
            const RunList& list = lists_.allRuns()[k];
            // The runs ending before the segment are skipped by binary search. One ending exactly
            // at segStart is kept, as the helpers below deal with it.
            cursor_[k] = static_cast<std::size_t>(
                std::partition_point(list.begin(), list.end(),
                                     [segStart](const Run& r) { return r.end < segStart; }) -
                list.begin());
        }
        out_ += kind.openTag;
        std::int32_t p = segStart;
        while (true) {
            // Comes before the end test because the tags still open at segEnd must be closed.
            writeTags(p);
            if (p == segEnd) {
                break;
            }
            const std::int32_t next = nextBoundary(p);
            // Placeholder characters are not written, as the image tag has already taken their
            // place. When the range starts inside a placeholder, the whole tag is still written.
            if (!lists_.runCovering(SubformatKind::image, p)) {
                writeCharacters(p, std::min(next, takenEnd_));
            }
            p = next;
        }
        out_ += kind.closeTag;
        out_ += "\r\n";
    }

  private:
    char charAt(std::int32_t p) const { return text_[static_cast<std::size_t>(p - from_)]; }

    bool written(SubformatKind kind) const { return styles_ || !isStyleKind(kind); }

    // The first run of the kind whose end is p or above, moving the kind's cursor forward.
    const Run* runEndingAtOrAfter(SubformatKind kind, std::int32_t p) {
        // p must not decrease within a segment, since the cursor does not go back. Empty runs are
        // passed over, as they would produce tags around nothing.
        const RunList& list = lists_.runs(kind);
        std::size_t& c = cursor_[kindIndex(kind)];
        while (c < list.size() && (list[c].end < p || list[c].start >= list[c].end)) {
            ++c;
        }
        return c < list.size() ? &list[c] : nullptr;
    }

    // The first run of the kind whose end is above p.
    const Run* runEndingAfter(SubformatKind kind, std::int32_t p) {
        const Run* r = runEndingAtOrAfter(kind, p);
        if (r && r->end == p) {
            const RunList& list = lists_.runs(kind);
            // Looks ahead with a copy of the cursor. With runs [0, 2) and [2, 5) and p = 2 the
            // second is returned, while the cursor stays on the first.
            std::size_t c = cursor_[kindIndex(kind)] + 1;
            while (c < list.size() && list[c].start >= list[c].end) {
                ++c;
            }
            r = c < list.size() ? &list[c] : nullptr;
        }
        return r;
    }

    void writeTags(std::int32_t p) {
        for (SubformatKind kind : closingOrder) {
            const Run* r = written(kind) ? runEndingAtOrAfter(kind, p) : nullptr;
            // A run that ends exactly at segStart was never opened in this segment, so it gets no
            // closing tag; at segEnd every written run that began earlier is closed, even if it
            // goes on.
            if (r && r->start < p && ((r->end == p && p != segStart_) || p == segEnd_)) {
                writeClosingTag(out_, kind);
            }
        }
        if (p == segEnd_) {
            return;
        }
        for (SubformatKind kind : openingOrder) {
            const Run* r = written(kind) ? runEndingAfter(kind, p) : nullptr;
            // The second condition reopens, at the segment's start, a run that began before it.
            if (r && (r->start == p || (p == segStart_ && r->start < p))) {
                writeOpeningTag(out_, kind, *r);
            }
        }
    }

    // The next position after p where a run starts or ends, or the segment end.
    std::int32_t nextBoundary(std::int32_t p) {
        std::int32_t next = segEnd_;
        // Goes through all kinds, even styles that inline HTML does not write; those merely split
        // the text into more pieces. The result is always above p, so the walk in write comes to
        // an end.
        for (std::size_t k = 0; k < subformatKindCount; ++k) {
            const Run* r = runEndingAfter(static_cast<SubformatKind>(k), p);
            if (r) {
                next = std::min(next, r->start > p ? r->start : r->end);
            }
        }
        return next;
    }

    // With to at or below from nothing is written, which is what happens beyond takenEnd_.
    void writeCharacters(std::int32_t from, std::int32_t to) {
        for (std::int32_t p = from; p < to; ++p) {
            const char ch = charAt(p);
            if (ch == '\r') {
                out_ += "\r\n";
            } else {
                out_ += ch;
            }
        }
    }

    const FormatLists& lists_;
    std::string_view text_;
    std::int32_t from_;
    std::string& out_;
    bool styles_ = true;
    std::int32_t segStart_ = 0;
    std::int32_t segEnd_ = 0;
    std::int32_t takenEnd_ = 0;
    std::array<std::size_t, subformatKindCount> cursor_{};
};

} // namespace

std::string writePageText(const FormatLists& lists, std::string_view text, std::int32_t from,
                          std::int32_t to, WriteMode mode) {
    std::string out;
    if (from >= to) {
        return out;
    }
    out.reserve(text.size() + text.size() / 8 + 32);
    SegmentWriter writer(lists, text, from, out);
    const std::vector<Block>& blocks = lists.blocks();
    // Starts at the block holding from and stops at the first one that begins at or after to. For
    // the range [2, 4) in a block [0, 7) the segment is [2, 4).
    for (std::size_t i = lists.blockContaining(from); i < blocks.size() && blocks[i].start < to;
         ++i) {
        const Block& block = blocks[i];
        writer.write(block, std::max(from, block.start), std::min(to, block.end), mode);
    }
    return out;
}

// Builds the page from the same tag table as the writer, with a line break as content that file
// mode would not write for an empty block.
std::string emptyPageOf(BlockFormat format) {
    const BlockKindInfo& kind = blockKindInfo(format);
    std::string out(kind.openTag);
    out += "\r\n";
    out += kind.closeTag;
    out += "\r\n";
    return out;
}

} // namespace twk
