// Typing, deleting and undo, and the helpers every command shares.

#include "designer/editor/editing_commands.h"

#include <algorithm>

namespace twk {

// Looks at the two ends separately, so a run lying wholly between them does not count.
bool EditingCommands::endsStrictlyInside(SubformatKind kind, Selection selection) const {
    const FormatLists& lists = buffer_.lists();
    return lists.runStrictlyContaining(kind, selection.start) ||
           lists.runStrictlyContaining(kind, selection.end);
}

// A true result means the message has been shown and the caller has to stop. Images are tested
// before links, so at most one message appears when both apply.
bool EditingCommands::refuseHole(Selection selection, const HoleRefusal& refusal) {
    for (auto [kind, message] : {std::pair{SubformatKind::image, refusal.image},
                                 std::pair{SubformatKind::link, refusal.link}}) {
        if (endsStrictlyInside(kind, selection)) {
            buffer_.showMessage(message);
            return true;
        }
    }
    return false;
}

// Tests images alone; an end inside a link passes.
bool EditingCommands::refuseImageHole(Selection selection) {
    if (endsStrictlyInside(SubformatKind::image, selection)) {
        buffer_.showMessage(operationRefusal.image);
        return true;
    }
    return false;
}

// A selection ending at a paragraph start has the previous paragraph's mark as its last character.
// Leaving that mark out keeps the next paragraph from being joined on. A selection of just the
// mark, say 4 to 5, comes back empty, so callers have to allow for that.
Selection EditingCommands::keepClosingMark(Selection selection) const {
    if (!selection.empty() && selection.end > 0 && buffer_.isParagraphStart(selection.end)) {
        --selection.end;
    }
    return selection;
}

// Gives the end of the text an undo must save. When a deletion joins paragraphs of different
// formats, repairJoinedParagraph extends the first block over the rest of the last paragraph, so
// that rest has to be saved with its old format too.
std::int32_t EditingCommands::changedEnd(Selection selection, bool joins) const {
    if (!joins || selection.empty()) {
        return selection.end;
    }
    const FormatLists& lists = buffer_.lists();
    const std::size_t first = lists.blockContaining(selection.start);
    const std::size_t last = lists.blockContaining(selection.end);
    if (first == FormatLists::none || last == FormatLists::none ||
        lists.blocks()[first].format == lists.blocks()[last].format) {
        return selection.end;
    }
    return std::min(buffer_.paragraphEnd(selection.end), buffer_.endOfText());
}

// Call this once both the lists and the control have lost the text, with s as the place of the
// join. If s is a paragraph start, nothing was joined to text before it and the blocks stay as
// they are.
void EditingCommands::repairJoinedParagraph(const DeletedBlocks& deleted, std::int32_t s) {
    const std::vector<Block>& blocks = buffer_.lists().blocks();
    if (deleted.first == deleted.last || deleted.last >= blocks.size() ||
        blocks[deleted.first].format == blocks[deleted.last].format ||
        buffer_.isParagraphStart(s)) {
        return;
    }
    buffer_.lists().extendBlock(deleted.first, buffer_.paragraphEnd(s));
}

void EditingCommands::removeStretch(std::int32_t s, std::int32_t e) {
    if (s >= e) {
        return;
    }
    // The affected blocks are noted as the lists shrink, and normalising waits until the end,
    // because the repair still uses those block indexes.
    const DeletedBlocks deleted = buffer_.lists().deleteRange(s, e);
    RichTextControl& control = buffer_.control();
    control.setSelection(s, e);
    control.replaceSelection("");
    repairJoinedParagraph(deleted, s);
    buffer_.normalizeBlocks();
}

// The control and the lists must grow by the same length at the same position, or the runs would
// no longer match the text.
void EditingCommands::insertStretch(std::int32_t p, std::string_view text,
                                    const StretchRules& rules) {
    RichTextControl& control = buffer_.control();
    control.setSelection(p, p);
    control.replaceSelection(text);
    buffer_.lists().insertStretch(p, static_cast<std::int32_t>(text.size()), rules);
}

// Call before the edit. The stretch is widened to whole images and links, so a run is saved in one
// piece, while the caret keeps the original start. Typing at 12 in a link from 10 to 20 saves 10
// to 20 with the caret at 12.
EditingCommands::UndoStretch EditingCommands::beginUndo(std::int32_t start, std::int32_t end) {
    UndoStretch stretch{start, end, start, {}};
    const FormatLists& lists = buffer_.lists();
    for (SubformatKind kind : {SubformatKind::image, SubformatKind::link}) {
        if (const Run* r = lists.runStrictlyContaining(kind, stretch.start)) {
            stretch.start = r->start;
        }
        if (const Run* r = lists.runStrictlyContaining(kind, stretch.end)) {
            stretch.end = r->end;
        }
    }
    stretch.end = std::min(stretch.end, buffer_.endOfText());
    stretch.before = buffer_.copyStretch(stretch.start, stretch.end);
    return stretch;
}

// Call after the edit, since the end is stored in the new positions: a stretch from 10 to 20 with
// three characters replaced by one changes by -2 and ends at 18. The buffer's record is
// overwritten, so the previous undo is lost.
void EditingCommands::recordUndo(UndoStretch stretch, std::int32_t lengthChange) {
    UndoRecord& undo = buffer_.undo();
    undo.available = true;
    undo.start = stretch.start;
    undo.end = std::min(stretch.end + lengthChange, buffer_.endOfText());
    undo.caret = stretch.caret;
    undo.before = std::move(stretch.before);
}

void EditingCommands::deleteWithUndo(Selection selection) {
    const std::int32_t s = selection.start;
    // Text left in front of s in its paragraph is what makes a join possible; at a paragraph start
    // there is none.
    UndoStretch stretch = beginUndo(s, changedEnd(selection, !buffer_.isParagraphStart(s)));
    removeStretch(s, selection.end);
    recordUndo(std::move(stretch), s - selection.end);
    buffer_.reformatAround({s, s});
    buffer_.control().setSelection(s, s);
}

// Closes the batch a command has begun, so refusals after beginBatch have to leave through here
// too.
void EditingCommands::finish(bool changed) {
    if (changed) {
        buffer_.setModified();
    }
    buffer_.runIntegrityChecks();
    buffer_.endBatch();
}

void EditingCommands::type(char c) {
    buffer_.beginBatch();
    Selection sel = buffer_.selection();
    const FormatLists& lists = buffer_.lists();
    const bool enter = c == '\r';
    if (lists.runStrictlyContaining(SubformatKind::image, sel.start, sel.end)) {
        finish(false);
        return;
    }
    // A link holding the whole selection takes the typed character. Otherwise a link touching
    // either end refuses it.
    const Run* link = lists.runContaining(SubformatKind::link, sel.start, sel.end);
    if (!link && (lists.runTouching(SubformatKind::link, sel.start) ||
                  lists.runTouching(SubformatKind::link, sel.end))) {
        buffer_.showMessage(EditorMessage::overlapLinks);
        finish(false);
        return;
    }
    // Return is refused for a selection in a link and for a caret between its ends; at either edge
    // of the link it goes through.
    if (enter && link && (!sel.empty() || (link->start < sel.start && sel.start < link->end))) {
        buffer_.showMessage(EditorMessage::newlineInLink);
        finish(false);
        return;
    }
    if (!sel.empty() && refuseHole(sel, operationRefusal)) {
        finish(false);
        return;
    }
    sel = keepClosingMark(sel);

    const std::int32_t s = sel.start;
    // Return puts a paragraph break between the two sides, so it does not count as joining them.
    UndoStretch stretch = beginUndo(s, changedEnd(sel, !enter));
    // The character goes in before the old selection is removed, which shifts that selection by
    // one. With 5 to 8 selected, it lands at 5, then 6 to 9 is deleted, and the length changes by
    // 1 - 3 = -2.
    insertStretch(s, std::string(1, c), insertionRules(buffer_.isParagraphStart(s), !enter));
    const DeletedBlocks deleted = buffer_.lists().deleteRange(s + 1, sel.end + 1);
    RichTextControl& control = buffer_.control();
    control.setSelection(s + 1, sel.end + 1);
    control.replaceSelection("");
    repairJoinedParagraph(deleted, s + 1);
    buffer_.normalizeBlocks();
    recordUndo(std::move(stretch), 1 - (sel.end - s));
    buffer_.reformatAround({s, s + 1});
    control.setSelection(s + 1, s + 1);
    finish(true);
}

void EditingCommands::erase(DeleteKey key) {
    buffer_.beginBatch();
    Selection sel = buffer_.selection();
    const FormatLists& lists = buffer_.lists();
    if (endsStrictlyInside(SubformatKind::image, sel)) {
        finish(false);
        return;
    }
    // An image beside the caret is taken whole: with one from 4 to 9, Delete at 4 and Backspace at
    // 9 both select 4 to 9.
    if (key == DeleteKey::forward) {
        const Run* image = lists.runCovering(SubformatKind::image, sel.start);
        if (image && image->start == sel.start) {
            sel.end = std::max(sel.end, image->end);
        }
    } else {
        const Run* image = lists.runTouching(SubformatKind::image, sel.end);
        if (image && image->end == sel.end) {
            sel.start = std::min(sel.start, image->start);
        }
    }
    // With no selection and no image, one character is taken. At the edge of the text the
    // selection stays empty and nothing is deleted.
    if (sel.empty()) {
        if (key == DeleteKey::forward && sel.start < buffer_.endOfText()) {
            ++sel.end;
        } else if (key == DeleteKey::backward && sel.start > 0) {
            --sel.start;
        }
    } else if (key == DeleteKey::forward && !buffer_.isParagraphStart(sel.start)) {
        // Applies when text remains in front of the selection in its paragraph; a selection from a
        // paragraph start loses its closing mark too. The result may be empty, hence the test that
        // follows.
        sel = keepClosingMark(sel);
    }
    if (sel.empty()) {
        finish(false);
        return;
    }
    deleteWithUndo(sel);
    finish(true);
}

void EditingCommands::undo() {
    UndoRecord& record = buffer_.undo();
    if (!record.available) {
        return;
    }
    buffer_.beginBatch();
    // The stretch can be empty after a deletion: removing 5 to 8 from plain text leaves 5 to 5,
    // and there is nothing to take out before the old text returns.
    if (record.start < record.end) {
        buffer_.lists().deleteRange(record.start, record.end);
        RichTextControl& control = buffer_.control();
        control.setSelection(record.start, record.end);
        control.replaceSelection("");
    }
    const std::int32_t length = buffer_.putStretch(record.before, record.start);
    buffer_.normalizeBlocks();
    // Undoing a character typed into plain text puts nothing back, so there is nothing to
    // reformat.
    if (length > 0) {
        buffer_.reformatAround({record.start, record.start + length});
    }
    buffer_.control().setSelection(record.caret, record.caret);
    // The record is used up, so a second undo in a row does nothing.
    record.available = false;
    finish(false);
}

} // namespace twk
