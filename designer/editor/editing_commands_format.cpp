// Paragraph formats, bold, italic and underline, links and images.

#include "designer/editor/editing_commands.h"

#include <algorithm>

namespace twk {
namespace {

// The rules for a paragraph mark put in so that a format starts or ends on a paragraph
// boundary: it belongs to the paragraph before it, like Enter typed there.
StretchRules boundaryMarkRules() {
    return insertionRules(false, false);
}

// Put before an image's name for the dialog; the run itself holds the bare name.
constexpr const char* userFilesFolder = "html/userfiles/";

} // namespace

void EditingCommands::setFormat(BlockFormat format) {
    buffer_.beginBatch();
    const Selection sel = buffer_.selection();
    const FormatLists& lists = buffer_.lists();
    const std::size_t holder = lists.blockContaining(sel.start);
    // One block of the wanted format already holds the whole selection, so nothing changes. This
    // comes before the refusal below, so a caret inside an image whose paragraph has the format
    // returns without a message.
    if (holder != FormatLists::none && lists.blocks()[holder].format == format &&
        (sel.empty() || lists.blocks()[holder].end >= sel.end)) {
        finish(false);
        return;
    }
    Selection range = sel;
    if (sel.empty()) {
        // A bare caret stands for its whole paragraph, closing mark included.
        range = {buffer_.paragraphStart(sel.start), buffer_.paragraphEnd(sel.start)};
    }
    if (refuseHole(range, operationRefusal)) {
        finish(false);
        return;
    }
    const std::int32_t n = buffer_.endOfText();
    // A range that ends right before a paragraph mark takes the mark, so the paragraph does not
    // leave an empty paragraph of the old format behind.
    if (range.end < n && buffer_.paragraphEnd(range.end) == range.end + 1 &&
        !buffer_.isParagraphStart(range.end)) {
        ++range.end;
    }
    // Both marks are decided before either is put in, because an insertion shifts the positions
    // these tests read. Neither is needed where the text beside the boundary already has the
    // format.
    const bool markStart =
        buffer_.formatAt(range.start) != format && !buffer_.isParagraphStart(range.start);
    const bool markEnd = range.end < n && !buffer_.isParagraphStart(range.end) &&
                         buffer_.formatAt(range.end - 1) != format;

    const std::int32_t undoStart = range.start;
    // Taken before the marks go in, so undo removes them too; their count is the length change
    // recorded below.
    UndoStretch stretch = beginUndo(range.start, range.end);
    const std::int32_t marks = (markStart ? 1 : 0) + (markEnd ? 1 : 0);
    std::int32_t caret = sel.end;
    // The start mark stays outside the range and pushes range and caret on by one. In "abcdef",
    // [3, 6) gives "abc\rdef" with the caret moved from 6 to 7.
    if (markStart) {
        insertStretch(range.start, "\r", boundaryMarkRules());
        ++range.start;
        ++range.end;
        ++caret;
    }
    // The end mark closes the newly formatted paragraph, so the range takes it in, while the caret
    // stays before it. range.end already includes the shift from the start mark.
    if (markEnd) {
        insertStretch(range.end, "\r", boundaryMarkRules());
        ++range.end;
    }
    buffer_.lists().setRangeFormat(range.start, range.end, format);
    buffer_.normalizeBlocks();
    recordUndo(std::move(stretch), marks);
    // Starts at undoStart, as a start mark lies just before the moved range.start.
    buffer_.reformatAround({undoStart, range.end});
    buffer_.control().setSelection(caret, caret);
    finish(true);
}

void EditingCommands::toggle(SubformatKind kind) {
    buffer_.beginBatch();
    const Selection sel = buffer_.selection();
    if (sel.empty()) {
        finish(false);
        return;
    }
    // There is no refusal here: a selection may cut into an image or a link, because the text does
    // not change and beginUndo() widens the record to the whole unit.
    UndoStretch stretch = beginUndo(sel.start, sel.end);
    buffer_.lists().toggle(kind, sel.start, sel.end);
    recordUndo(std::move(stretch), 0);
    buffer_.applyFormats(sel.start, sel.end);
    buffer_.control().setSelection(sel.start, sel.end);
    finish(true);
}

void EditingCommands::link() {
    buffer_.beginBatch();
    Selection sel = buffer_.selection();
    const FormatLists& lists = buffer_.lists();
    // Looks for a link to edit, from the closest match to the loosest: one around the selection,
    // one at its start, and last the first one it touches. A selection [4, 7) over a link [0, 5)
    // thus edits that link.
    const Run* found = lists.runStrictlyContaining(SubformatKind::link, sel.start, sel.end);
    if (!found) {
        found = lists.runContaining(SubformatKind::link, sel.start, sel.end);
    }
    if (!found) {
        found = lists.runCovering(SubformatKind::link, sel.start);
    }
    if (!found) {
        found = lists.firstRunOverlapping(SubformatKind::link, sel.start, sel.end);
    }
    const bool editing = found != nullptr;
    // A fresh LinkRecord supplies the target proposed for a new link; an existing link overwrites
    // it below.
    LinkDialogRequest request{LinkRecord{}.target, 0, editing};
    if (editing) {
        sel = {found->start, found->end};
        if (const LinkRecord* record = std::get_if<LinkRecord>(&found->data)) {
            request.target = record->target;
            request.newWindow = record->newWindow;
        }
    } else {
        // A new link would put its blank or its ends into an image's placeholder.
        if (refuseImageHole(sel)) {
            finish(false);
            return;
        }
        const std::int32_t paragraphEnd = buffer_.paragraphEnd(sel.start);
        // Selecting a whole line takes its mark along, which a link must not cover: in
        // "one\rtwo\r" the selection [0, 4) shrinks to [0, 3).
        if (!sel.empty() && paragraphEnd == sel.end) {
            --sel.end;
        }
        // paragraphEnd - 1 is the position of the mark. For [1, 6) in "one\rtwo\r" it is 3, which
        // is less than 6, so the selection reaches into the next line and is refused.
        if (paragraphEnd - 1 < sel.end) {
            buffer_.showMessage(EditorMessage::multilineLink);
            finish(false);
            return;
        }
    }
    buffer_.control().setSelection(sel.start, sel.end);
    // The batch is closed while the dialog is open and a new one starts after acceptance, so a
    // cancelled dialog returns without finish().
    buffer_.endBatch();

    buffer_.setShownDialog(ShownDialog::link);
    const LinkDialogAnswer answer = dialogs_.askLink(request);
    buffer_.setShownDialog(ShownDialog::none);
    if (!answer.accepted) {
        return;
    }

    buffer_.beginBatch();
    const std::int32_t s = sel.start;
    const bool blank = !editing && sel.empty();
    UndoStretch stretch;
    if (!editing) {
        stretch = beginUndo(s, sel.end);
        if (blank) {
            // With nothing selected the link needs text to cover, so one blank goes in and the
            // range becomes [s, s + 1).
            insertStretch(s, " ", insertionRules(buffer_.isParagraphStart(s), false));
            sel.end = s + 1;
        }
        // Added with an empty record; the lookup below then fills in the answer for new and edited
        // links alike.
        buffer_.lists().addRun(SubformatKind::link, s, sel.end, LinkRecord{});
    }
    FormatLists& mutableLists = buffer_.lists();
    Run* run = mutableLists.mutableRun(mutableLists.runContaining(SubformatKind::link, s, sel.end));
    if (run) {
        run->data = LinkRecord{1, answer.target, answer.newWindow};
    }
    if (!editing) {
        recordUndo(std::move(stretch), blank ? 1 : 0);
    }
    buffer_.applyFormats(s, sel.end);
    buffer_.control().setSelection(s, sel.end);
    finish(true);
}

void EditingCommands::image() {
    buffer_.beginBatch();
    Selection sel = buffer_.selection();
    const FormatLists& lists = buffer_.lists();
    // Unlike link(), there is no last search for an overlapping run: a selection that starts
    // before an image and ends inside it is refused below, not taken as an edit.
    const Run* found = lists.runStrictlyContaining(SubformatKind::image, sel.start, sel.end);
    if (!found) {
        found = lists.runContaining(SubformatKind::image, sel.start, sel.end);
    }
    if (!found) {
        found = lists.runCovering(SubformatKind::image, sel.start);
    }
    const bool editing = found != nullptr;
    // A new image replaces the selection, which must not cut into another image.
    if (!editing && refuseImageHole(sel)) {
        finish(false);
        return;
    }
    std::string input;
    if (editing) {
        sel = {found->start, found->end};
        if (const std::string* name = std::get_if<std::string>(&found->data)) {
            input = userFilesFolder + *name;
        }
    }
    buffer_.control().setSelection(sel.start, sel.end);
    buffer_.endBatch();

    buffer_.setShownDialog(ShownDialog::image);
    const ImageDialogAnswer answer = dialogs_.askImage(input);
    buffer_.setShownDialog(ShownDialog::none);
    if (!answer.accepted) {
        return;
    }

    buffer_.beginBatch();
    // The placeholder is the image's text in the control: "[image:pic.gif]" is 15 characters, so
    // at position 1 it covers [1, 16).
    const std::string placeholder = imagePlaceholder(answer.name);
    const auto length = static_cast<std::int32_t>(placeholder.size());
    const std::int32_t s = sel.start;
    UndoStretch stretch;
    if (editing) {
        stretch = beginUndo(s, sel.end);
        RichTextControl& control = buffer_.control();
        control.setSelection(s, sel.end);
        control.replaceSelection(placeholder);
        // The control has changed only its own text, so the lists must follow the new length
        // before the run is looked up. Going from pic.gif to logo.png makes the stretch one
        // character longer.
        buffer_.lists().resizeStretch(s, sel.end, length);
        FormatLists& mutableLists = buffer_.lists();
        if (Run* run = mutableLists.mutableRun(mutableLists.runCovering(SubformatKind::image, s))) {
            run->data = answer.name;
        }
    } else {
        // As in a paste, the undo stretch is taken before the deletion and may reach into the
        // paragraph that the deletion joins.
        stretch = beginUndo(s, changedEnd(sel, !buffer_.isParagraphStart(s)));
        removeStretch(s, sel.end);
        insertStretch(s, placeholder, insertionRules(buffer_.isParagraphStart(s), false));
        // The run can be added only once its text is in the lists, since it covers exactly the
        // placeholder.
        buffer_.lists().addRun(SubformatKind::image, s, s + length, answer.name);
    }
    recordUndo(std::move(stretch), length - (sel.end - s));
    buffer_.reformatAround({s, s + length});
    // Leaves the image selected as a whole, so calling image() again finds this run and edits it.
    buffer_.control().setSelection(s, s + length);
    finish(true);
}

} // namespace twk
