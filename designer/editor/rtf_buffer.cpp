/*
 * Edits the text in a RichTextControl together with lists_, which records the block format and the
 * subformat runs of each stretch by position. Page text is read, prepared and inserted with its
 * lists, while stretches copied out of the buffer go back in with the lists they carry. Text and
 * lists have to change in step, since both count the same positions. applyFormats() then turns the
 * lists into visible formats, and a batch keeps the control from redrawing until the work is done.
 */
#include "designer/editor/rtf_buffer.h"

#include <algorithm>
#include <filesystem>

namespace twk {
namespace {

// A read page made ready for the control: empty blocks dropped, neighbours of one format
// joined, a paragraph mark put between blocks of different formats where the first lacks one;
// paragraph marks as CR; positions from 0.
struct PreparedText {
    std::string text;
    FormatLists lists;
};

// Makes room in the runs for a mark inserted at a position. With the mark at 3, [3, 5) becomes [4,
// 6) and [1, 5) grows to [1, 6), but [1, 3) stays, so a run that ends there does not take in the
// mark.
void shiftRunsForMark(RunLists& runs, std::int32_t at) {
    for (RunList& list : runs) {
        for (Run& r : list) {
            if (r.start >= at) {
                ++r.start;
            }
            if (r.end > at) {
                ++r.end;
            }
        }
    }
}

// Takes the page by value because its runs are shifted while the text is built. For "ab" and "cd"
// in two formats the text becomes "ab\rcd" with blocks [0, 3) and [3, 5).
PreparedText prepare(ParsedPage page) {
    PreparedText prepared;
    std::vector<Block> blocks;
    for (const ParsedBlock& parsed : page.blocks) {
        if (parsed.text.empty()) {
            continue;
        }
        const auto at = static_cast<std::int32_t>(prepared.text.size());
        if (!blocks.empty() && blocks.back().format != parsed.format &&
            prepared.text.back() != '\r') {
            prepared.text.push_back('\r');
            // The added mark belongs to the block it ends. The runs move with it at once, so later
            // blocks and their runs keep matching positions.
            blocks.back().end += 1;
            shiftRunsForMark(page.runs, at);
        }
        const auto start = static_cast<std::int32_t>(prepared.text.size());
        for (char c : parsed.text) {
            // One character replaces one, so the run positions stay valid.
            prepared.text.push_back(c == '\n' ? '\r' : c);
        }
        const auto end = static_cast<std::int32_t>(prepared.text.size());
        if (!blocks.empty() && blocks.back().format == parsed.format) {
            blocks.back().end = end;
        } else {
            blocks.push_back({start, end, parsed.format});
        }
    }
    prepared.lists = FormatLists(std::move(blocks), std::move(page.runs));
    return prepared;
}

// Works on copies, so the caller's stretch can be inserted again elsewhere.
FormatLists offsetLists(const FormatLists& lists, std::int32_t offset) {
    std::vector<Block> blocks = lists.blocks();
    for (Block& b : blocks) {
        b.start += offset;
        b.end += offset;
    }
    RunLists runs = lists.allRuns();
    for (RunList& list : runs) {
        for (Run& r : list) {
            r.start += offset;
            r.end += offset;
        }
    }
    return FormatLists(std::move(blocks), std::move(runs));
}

// The blocks and runs of lists inside [s, e), cut at both ends, positions from s.
FormatLists sliceLists(const FormatLists& lists, std::int32_t s, std::int32_t e) {
    std::vector<Block> blocks;
    for (const Block& b : lists.blocks()) {
        const std::int32_t from = std::max(b.start, s);
        const std::int32_t to = std::min(b.end, e);
        // Pieces that do not overlap the range come out empty or reversed and are dropped. For the
        // range [3, 8), a block [0, 5) is cut to [3, 5) and stored as [0, 2).
        if (from < to) {
            blocks.push_back({from - s, to - s, b.format});
        }
    }
    RunLists runs;
    for (std::size_t k = 0; k < subformatKindCount; ++k) {
        for (const Run& r : lists.allRuns()[k]) {
            const std::int32_t from = std::max(r.start, s);
            const std::int32_t to = std::min(r.end, e);
            if (from < to) {
                runs[k].push_back({from - s, to - s, r.data});
            }
        }
    }
    return FormatLists(std::move(blocks), std::move(runs));
}

} // namespace

CRTFBuffer::CRTFBuffer(RichTextControl& control, Prompter& prompter, int screenDpi)
    : control_(control), prompter_(prompter), screenDpi_(screenDpi) {
    std::error_code ignored;
    // The overload with an error code does not throw when the file system reports a failure.
    debug_ = std::filesystem::exists(debugMarkerFile, ignored);
    formats_ = buildDisplayFormats(settings_, screenDpi_);
    // One paragraph block covers the text and the end-of-text mark at N, hence the end N + 1.
    lists_ = FormatLists({Block{0, endOfText() + 1, BlockFormat::paragraph}}, {});
}

std::int32_t CRTFBuffer::lineEnd(std::int32_t line) const {
    return control_.lineIndex(line) + control_.lineLength(line);
}

std::int32_t CRTFBuffer::endOfText() const {
    return lineEnd(control_.lineCount() - 1);
}

Selection CRTFBuffer::selection() const {
    Selection s = control_.selection();
    s.end = std::min(s.end, endOfText());
    // The end is cut first, so that start cannot end up behind it.
    s.start = std::min(s.start, s.end);
    return s;
}

std::int32_t CRTFBuffer::paragraphStart(std::int32_t p) const {
    return control_.lineIndex(control_.lineFromChar(p));
}

std::int32_t CRTFBuffer::paragraphEnd(std::int32_t p) const {
    // Counts the paragraph's mark. In "ab\rcd" the first paragraph ends at 3 and the last at 6,
    // one past N, because it includes the end-of-text mark.
    return lineEnd(control_.lineFromChar(p)) + 1;
}

BlockFormat CRTFBuffer::formatAt(std::int32_t p) const {
    const std::vector<Block>& blocks = lists_.blocks();
    std::size_t i = lists_.blockContaining(p);
    if (i == FormatLists::none) {
        // A position in no block takes the format of the last block, or plain paragraph when there
        // are no blocks.
        return blocks.empty() ? BlockFormat::paragraph : blocks.back().format;
    }
    return blocks[i].format;
}

// Reads through the control's selection and leaves it on the range, so a caller that needs the old
// selection must save it first. An empty range returns before the selection is touched.
std::string CRTFBuffer::textOf(std::int32_t s, std::int32_t e) {
    const std::int32_t n = endOfText();
    s = std::clamp(s, 0, n);
    e = std::clamp(e, 0, n);
    if (s >= e) {
        return {};
    }
    control_.setSelection(s, e);
    return control_.selectedText();
}

InsertResult CRTFBuffer::insertPageText(std::string_view text, std::int32_t a, bool paste,
                                        ReadMode mode) {
    ParsedPage page = readPageText(text, mode);
    // Taken before page is moved from. A reading error does not stop the insertion; whatever was
    // read goes in and the caller gets the flag.
    const bool readingError = page.error;
    const PreparedText prepared = prepare(std::move(page));
    return {insertShown(prepared.text, prepared.lists, a, paste), readingError};
}

std::int32_t CRTFBuffer::pasteStretch(const PageStretch& stretch, std::int32_t a) {
    return insertShown(stretch.text, stretch.lists, a, true);
}

// Inserts text with its lists at a and returns the length added, marks included. When pasting, a
// mark is put on either side where the formats would otherwise meet inside one paragraph. Pasting
// "xy" into "ab" of another format at 1 gives "a\rxy\rb": 4 characters are added and the new block
// is [2, 5).
std::int32_t CRTFBuffer::insertShown(const std::string& text, const FormatLists& lists,
                                     std::int32_t a, bool paste) {
    if (text.empty()) {
        return 0;
    }
    const std::vector<Block>& inner = lists.blocks();
    const bool hasOld = !lists_.blocks().empty();
    const bool markBefore =
        paste && hasOld && a > 0 && !isParagraphStart(a) && formatAt(a - 1) != inner.front().format;
    // formatAt(a) must be read before the splice, while a still addresses the old text.
    const bool markAfter =
        paste && hasOld && text.back() != '\r' && formatAt(a) != inner.back().format;

    std::string inserted;
    inserted.reserve(text.size() + 2);
    if (markBefore) {
        inserted.push_back('\r');
    }
    inserted += text;
    if (markAfter) {
        inserted.push_back('\r');
    }
    // A leading mark takes position a, so the new blocks start one later; splice() is told of it
    // through markBefore.
    FormatLists placed = offsetLists(lists, a + (markBefore ? 1 : 0));
    if (markAfter) {
        std::vector<Block> blocks = placed.blocks();
        // The trailing mark belongs to the pasted block, so its end grows by one.
        blocks.back().end += 1;
        placed = FormatLists(std::move(blocks), placed.allRuns());
    }

    control_.setSelection(a, a);
    control_.replaceSelection(inserted);
    const auto length = static_cast<std::int32_t>(inserted.size());
    lists_.splice(a, length, std::move(placed), markBefore);
    return length;
}

std::string CRTFBuffer::writeRange(std::int32_t from, std::int32_t to, WriteMode mode) {
    // The range may include the end-of-text mark, which the control cannot select. The text is
    // therefore cut at N, while writePageText() gets the full range.
    const std::string text = textOf(from, std::min(to, endOfText()));
    return writePageText(lists_, text, from, to, mode);
}

PageStretch CRTFBuffer::copyStretch(std::int32_t s, std::int32_t e) {
    e = std::min(e, endOfText());
    // The format at e is kept as well, because an empty stretch has no block from which
    // putStretch() could restore it.
    return {textOf(s, e), sliceLists(lists_, s, e), formatAt(e)};
}

// Inserts the stretch exactly as it was copied, without the marks that pasteStretch() may add.
std::int32_t CRTFBuffer::putStretch(const PageStretch& stretch, std::int32_t a) {
    if (stretch.text.empty()) {
        // Nothing but the end-of-text mark left: its block takes the format it had.
        if (endOfText() == 0 && !lists_.blocks().empty()) {
            lists_.setRangeFormat(0, lists_.blocks().back().end, stretch.endFormat);
        }
        return 0;
    }
    control_.setSelection(a, a);
    control_.replaceSelection(stretch.text);
    const auto length = static_cast<std::int32_t>(stretch.text.size());
    lists_.splice(a, length, offsetLists(stretch.lists, a), false);
    return length;
}

// Walks the blocks that overlap [s, e), divides them where the subformat mask changes and sets the
// look for each piece. The control's selection is used for this and restored at the end.
void CRTFBuffer::applyFormats(std::int32_t s, std::int32_t e) {
    const Selection saved = control_.selection();
    const std::int32_t n = endOfText();
    const std::vector<Block>& blocks = lists_.blocks();
    bool refused = false;
    for (std::size_t i = lists_.blockContaining(s); i < blocks.size() && blocks[i].start < e; ++i) {
        const DisplayFormat& display = formats_.of(blocks[i].format);
        // Stops at N even if the block covers the end-of-text mark, which cannot be selected.
        const std::int32_t stop = std::min({e, blocks[i].end, n});
        std::int32_t p = std::max(s, blocks[i].start);
        while (p < stop) {
            const unsigned mask = lists_.subformatMask(p);
            std::int32_t q = lists_.nextBoundary(p, stop);
            // A boundary need not change the mask; joining such pieces saves calls to the control.
            while (q < stop && lists_.subformatMask(q) == mask) {
                q = lists_.nextBoundary(q, stop);
            }
            control_.setSelection(p, q);
            const bool charOk = control_.setSelectionCharFormat(display.byMask[mask]);
            // Called even when the character format was refused, so one refusal does not hold back
            // the other.
            const bool paragraphOk = control_.setParagraphFormat(display.paragraph);
            refused = refused || !charOk || !paragraphOk;
            p = q;
        }
    }
    control_.setSelection(saved.start, saved.end);
    // One message stands for the whole range. It comes after the selection is restored, because
    // showMessage() may end the batch and so show the selection.
    if (refused) {
        showMessage(EditorMessage::formatRefused);
    }
}

void CRTFBuffer::reformatAround(Selection selection) {
    // One character more on each side, within the text and its end mark: a caret at 5 reformats
    // [4, 6).
    applyFormats(std::max(0, selection.start - 1), std::min(endOfText() + 1, selection.end + 1));
}

void CRTFBuffer::beginBatch() {
    // Batches are not counted: a second begin does nothing, and the first endBatch() closes the
    // batch.
    if (batch_) {
        return;
    }
    control_.setRedraw(false);
    control_.hideSelection(true);
    batch_ = true;
}

void CRTFBuffer::endBatch() {
    if (!batch_) {
        return;
    }
    // The reverse of beginBatch(): the selection reaches the control before redrawing resumes, so
    // the repaint shows the final one.
    control_.hideSelection(false);
    control_.setRedraw(true);
    // Cleared before the listener runs, so the listener may begin a batch of its own.
    batch_ = false;
    if (listener_) {
        listener_();
    }
}

// Closes an open batch so that the control is up to date behind the prompt, then opens it again.
// The listener runs as well, so text and lists must agree before a message is shown.
Answer CRTFBuffer::showMessage(const MessageRequest& request) {
    const bool wasBatch = batch_;
    endBatch();
    const Answer answer = prompter_.message(request);
    if (wasBatch) {
        beginBatch();
    }
    return answer;
}

void CRTFBuffer::loadDisplayFormats() {
    control_.setSingleCodePageText();
    settings_ = CCfgContainter::editorStore();
    settings_.Load(); // a missing editor settings file leaves every format at its default
    formats_ = buildDisplayFormats(settings_, screenDpi_);
    if (formats_.background) {
        control_.setBackgroundColour(*formats_.background);
    }
    const DisplayFormat& paragraph = formats_.of(BlockFormat::paragraph);
    // Gives the text that is already there the plain paragraph look, mask 0 meaning no subformats,
    // and leaves the caret at 0. lists_ is not changed, so other formats become visible again
    // through applyFormats().
    control_.setSelection(0, endOfText());
    control_.setDefaultCharFormat(paragraph.byMask[0]);
    control_.setSelectionCharFormat(paragraph.byMask[0]);
    control_.setParagraphFormat(paragraph.paragraph);
    control_.setSelection(0, 0);
}

} // namespace twk
