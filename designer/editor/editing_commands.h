#pragma once

#include "designer/editor/clipboard.h"
#include "designer/editor/editor_dialogs.h"
#include "designer/editor/rtf_buffer.h"

#include <functional>
#include <string>
#include <string_view>

namespace twk {

enum class DeleteKey { forward, backward };

// The editing operations of the page editor, each on the format buffer and its control
// together. A link or an image is a unit that is cut, copied, pasted or formatted only whole,
// and a paragraph format always belongs to whole paragraphs. Refusals are shown through the
// buffer's prompter; every command runs in a batch and records the one-step undo.
class EditingCommands {
  public:
    EditingCommands(CRTFBuffer& buffer, Clipboard& clipboard, EditorDialogs& dialogs)
        : buffer_(buffer), clipboard_(clipboard), dialogs_(dialogs) {}

    // c == '\r' is Enter.
    void type(char c);
    void erase(DeleteKey key);
    void cut();
    void copy();
    void paste();
    void pasteSpecial();
    void setFormat(BlockFormat format);
    void toggle(SubformatKind kind);
    void link();
    void image();
    void undo();
    bool canUndo() const { return buffer_.undo().available; }

  private:
    bool endsStrictlyInside(SubformatKind kind, Selection selection) const;
    // Shows the refusal and returns true when an end of the selection lies strictly inside an
    // image or a link.
    bool refuseHole(Selection selection, const HoleRefusal& refusal);
    // The same for images only, for commands that may cut into a link but not an image.
    bool refuseImageHole(Selection selection);
    // Shortens a non-empty selection that ends right after a paragraph mark by that mark.
    Selection keepClosingMark(Selection selection) const;
    // The end of what deleting the selection changes: the selection end, or, when joins is set
    // and the deletion joins two paragraphs of different formats, the end of the paragraph it
    // reaches into (the repair gives that paragraph the first one's format).
    std::int32_t changedEnd(Selection selection, bool joins) const;
    // Deletes [s, e) from the lists and the control and repairs the joined paragraph.
    void removeStretch(std::int32_t s, std::int32_t e);
    void repairJoinedParagraph(const DeletedBlocks& deleted, std::int32_t s);
    // Puts text into the control at p and into the lists by the rules.
    void insertStretch(std::int32_t p, std::string_view text, const StretchRules& rules);
    // Deletes the selection with its undo record, as Delete, Backspace and Cut do.
    void deleteWithUndo(Selection selection);
    void insertPageText(std::string_view text);
    // Pastes what put puts in at the selection start (it returns the length put in), with the
    // paste refusals, the undo record and the formats.
    void insertPasted(const std::function<std::int32_t(std::int32_t)>& put);
    bool putOnClipboard(Selection selection);
    // The stretch [start, end) a command is about to change, widened to whole links and images
    // at both ends (so undo never puts back part of one), with its text, blocks and runs;
    // caret is where undo puts the caret.
    struct UndoStretch {
        std::int32_t start = 0;
        std::int32_t end = 0;
        std::int32_t caret = 0;
        PageStretch before;
    };
    UndoStretch beginUndo(std::int32_t start, std::int32_t end);
    // Records the undo step once the stretch has changed its length by lengthChange.
    void recordUndo(UndoStretch stretch, std::int32_t lengthChange);
    // Ends a command: the modified flag when it changed something, the integrity checks in
    // debug mode, the end of the batch.
    void finish(bool changed);

    CRTFBuffer& buffer_;
    Clipboard& clipboard_;
    EditorDialogs& dialogs_;
    // The stretch of the last copy or cut that reached the clipboard.
    PageStretch copied_;
};

} // namespace twk
