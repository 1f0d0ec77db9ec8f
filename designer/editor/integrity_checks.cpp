// The integrity checks of the format buffer, run after every command in debug mode.

#include "designer/editor/rtf_buffer.h"

namespace twk {
namespace {

std::string checkMessage(const char* name) {
    return std::string("Integrity check [") + name + "] failed!";
}

Selection stretchOf(const Block& b) {
    return {b.start, b.end};
}
Selection stretchOf(const Run& r) {
    return {r.start, r.end};
}

} // namespace

// Blocks must tile the text from 0 without gaps, and the last one also holds the end-of-text mark:
// with endOfText() at 10 it must end at 11. Each loop stops at its first failure, so one wrong
// boundary does not set off a chain of messages.
void CRTFBuffer::checkBlocks(std::vector<IntegrityFailure>& failures) const {
    const std::vector<Block>& blocks = lists_.blocks();
    if (blocks.empty() || blocks.back().end != endOfText() + 1) {
        failures.push_back({checkMessage("buffer length"), std::nullopt});
    }
    std::int32_t expectedStart = 0;
    for (const Block& b : blocks) {
        if (b.start != expectedStart) {
            failures.push_back({checkMessage("block test"), stretchOf(b)});
            break;
        }
        expectedStart = b.end;
    }
    for (const Block& b : blocks) {
        if (b.start >= b.end) {
            failures.push_back({checkMessage("empty block test"), stretchOf(b)});
            break;
        }
    }
    // Equal neighbours break the rule that a block is maximal; the earlier one of the pair is
    // reported.
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        if (blocks[i - 1].format == blocks[i].format) {
            failures.push_back({checkMessage("same formats block test"), stretchOf(blocks[i - 1])});
            break;
        }
    }
}

// Touching runs pass, as [1, 3) and [3, 5) do, while [1, 4) and [3, 5) fail. Runs out of order
// fail too, since each start is compared with the end before it. Every such pair is reported.
void CRTFBuffer::checkRuns(std::vector<IntegrityFailure>& failures) const {
    for (const RunList& list : lists_.allRuns()) {
        for (std::size_t i = 1; i < list.size(); ++i) {
            if (list[i].start < list[i - 1].end) {
                failures.push_back(
                    {checkMessage("overlapping subformat test"), stretchOf(list[i])});
            }
        }
    }
}

void CRTFBuffer::checkLines(std::vector<IntegrityFailure>& failures) {
    const std::vector<Block> blocks = lists_.blocks();
    if (blocks.empty()) {
        return;
    }
    // The last block is left out because it ends with the end-of-text mark, not a carriage return.
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        const std::string found = textOf(blocks[i].end - 1, blocks[i].end);
        if (found != "\r") {
            failures.push_back({checkMessage("line test") + " (str=" + found + ")\n" +
                                    textOf(blocks[i].start, blocks[i].end),
                                stretchOf(blocks[i])});
            return;
        }
    }
    // Reached only when the blocks before the last all end in a carriage return, so leaving out
    // the final character drops just that mark.
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        if (textOf(blocks[i].start, blocks[i].end - 1).find('\n') != std::string::npos) {
            failures.push_back({checkMessage("line content test"), std::nullopt});
            return;
        }
    }
}

std::vector<IntegrityFailure> CRTFBuffer::checkIntegrity() {
    const Selection saved = control_.selection();
    std::vector<IntegrityFailure> failures;
    checkBlocks(failures);
    checkRuns(failures);
    checkLines(failures);
    control_.setSelection(saved.start, saved.end);
    return failures;
}

// An outer batch stays open, because only a batch started here is ended. The checks finish before
// the first message appears; a failure without a stretch leaves the selection as the previous one
// set it, and the user's own selection returns after the last.
void CRTFBuffer::runIntegrityChecks() {
    if (!debug_) {
        return;
    }
    const bool wasBatch = batch_;
    beginBatch();
    const Selection saved = control_.selection();
    for (const IntegrityFailure& failure : checkIntegrity()) {
        if (failure.select) {
            control_.setSelection(failure.select->start, failure.select->end);
        }
        showMessage(plainMessage(failure.message));
    }
    control_.setSelection(saved.start, saved.end);
    if (!wasBatch) {
        endBatch();
    }
}

} // namespace twk
