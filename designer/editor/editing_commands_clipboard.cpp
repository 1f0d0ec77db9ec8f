// Cut, copy, paste and paste special.

#include "designer/editor/editing_commands.h"

#include <algorithm>

namespace twk {
namespace {

// Every CR that is not followed by LF becomes CR LF.
std::string withLineEnds(std::string_view text) {
    // Worked case: "a\rb\r" becomes "a\r\nb\r\n", as a CR at the very end counts as unpaired. A CR
    // that already has its LF gets no second one.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
            out += '\n';
        }
    }
    return out;
}

// Turns CR LF into a bare LF for the page text reader, so "one\r\ntwo" goes in as "one\ntwo".
std::string withoutCr(std::string_view text) {
    std::string out(text);
    std::erase(out, '\r');
    return out;
}

} // namespace

bool EditingCommands::putOnClipboard(Selection selection) {
    const std::string pageText =
        buffer_.writeRange(selection.start, selection.end, WriteMode::fragment);
    PageStretch stretch = buffer_.copyStretch(selection.start, selection.end);
    if (!clipboard_.put(withLineEnds(stretch.text), pageText)) {
        return false;
    }
    // Page text has no escape, so the editor's own copy is pasted from the stretch itself:
    // text that looks like markup stays text.
    copied_ = std::move(stretch);
    return true;
}

void EditingCommands::copy() {
    buffer_.beginBatch();
    const Selection sel = buffer_.selection();
    if (!refuseHole(sel, cutCopyRefusal) && !sel.empty()) {
        putOnClipboard(sel);
        buffer_.control().setSelection(sel.start, sel.end);
    }
    finish(false);
}

void EditingCommands::cut() {
    buffer_.beginBatch();
    Selection sel = buffer_.selection();
    if (refuseHole(sel, cutCopyRefusal)) {
        finish(false);
        return;
    }
    // A caret right before an image cuts the image: in "a[image:x.gif]b" the empty selection at 1
    // grows to [1, 14). This needs the refusal above to come first.
    const Run* image = buffer_.lists().runCovering(SubformatKind::image, sel.start);
    if (image && image->start == sel.start) {
        sel.end = std::max(sel.end, image->end);
    }
    // A cut from a paragraph start may take the closing mark, so the whole line goes. From inside
    // a paragraph the mark stays, so the next line is not pulled up.
    if (!buffer_.isParagraphStart(sel.start)) {
        sel = keepClosingMark(sel);
    }
    // The deletion waits for the clipboard: if the text could not be put there, it stays in the
    // page.
    if (sel.empty() || !putOnClipboard(sel)) {
        buffer_.control().setSelection(sel.start, sel.end);
        finish(false);
        return;
    }
    deleteWithUndo(sel);
    finish(true);
}

void EditingCommands::paste() {
    const std::optional<ClipboardContent> content = clipboard_.get();
    if (!content) {
        return;
    }
    if (!content->pageText) {
        pasteSpecial();
        return;
    }
    // paste() has three sources: the kept stretch for the editor's own copy, page text from
    // elsewhere, and plain text when there is no page text.
    if (clipboard_.holdsOwnCopy()) {
        insertPasted([this](std::int32_t at) { return buffer_.pasteStretch(copied_, at); });
        return;
    }
    insertPageText(withoutCr(*content->pageText));
}

void EditingCommands::pasteSpecial() {
    const std::optional<ClipboardContent> content = clipboard_.get();
    if (!content || !content->plainText) {
        return;
    }
    // The tags of the block at the selection start give the pasted lines that format. The text
    // between them is not escaped, so markup in it is read as markup.
    const BlockKindInfo& kind = blockKindInfo(buffer_.formatAt(buffer_.selection().start));
    std::string wrapped(kind.openTag);
    wrapped += withoutCr(*content->plainText);
    wrapped += kind.closeTag;
    wrapped += "\r\n";
    insertPageText(wrapped);
}

void EditingCommands::insertPageText(std::string_view text) {
    insertPasted([this, text](std::int32_t at) {
        return buffer_.insertPageText(text, at, true, ReadMode::fragment).length;
    });
}

void EditingCommands::insertPasted(const std::function<std::int32_t(std::int32_t)>& put) {
    buffer_.beginBatch();
    Selection sel = buffer_.selection();
    if (refuseHole(sel, pasteRefusal)) {
        finish(false);
        return;
    }
    sel = keepClosingMark(sel);
    const std::int32_t s = sel.start;
    // Must come before removeStretch(), as both the end of the change and the saved text are read
    // from the page as it still is. Away from a paragraph start the deletion may join two
    // paragraphs, so the record can reach past the selection.
    UndoStretch stretch = beginUndo(s, changedEnd(sel, !buffer_.isParagraphStart(s)));
    removeStretch(s, sel.end);
    const std::int32_t length = put(s);
    buffer_.normalizeBlocks();
    // The net growth of the stretch: putting in 7 characters over 4 deleted ones records 3. It is
    // recorded after normalizeBlocks().
    recordUndo(std::move(stretch), length - (sel.end - s));
    buffer_.reformatAround({s, s + length});
    buffer_.control().setSelection(s + length, s + length);
    finish(true);
}

} // namespace twk
