#pragma once

#include "common/status.h"
#include "designer/editor/display_formats.h"
#include "designer/editor/editor_dialogs.h"
#include "designer/editor/editor_messages.h"
#include "designer/editor/format_lists.h"
#include "designer/editor/page_text.h"
#include "designer/editor/rich_text_control.h"
#include "designer/settings/cfg_container.h"
#include "designer/shell/prompter.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twk {

// A stretch of the page as the buffer holds it: the shown text (paragraph marks as CR) and
// the blocks and runs inside it, cut at its ends, positions counted from its start. Text that
// looks like markup stays text.
struct PageStretch {
    std::string text;
    FormatLists lists;
    // The format of the block at the stretch's end: an empty page keeps its format only here.
    BlockFormat endFormat = BlockFormat::paragraph;
};

// The one-step undo record: [start, end) holds what the command made of the stretch that was
// `before`.
struct UndoRecord {
    bool available = false;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t caret = 0;
    PageStretch before;
};

struct InsertResult {
    // Characters put into the control, paragraph marks put in included.
    std::int32_t length = 0;
    // The reading stopped at a malformed block.
    bool readingError = false;
};

// One failed integrity check: its message and the stretch it selects, if any.
struct IntegrityFailure {
    std::string message;
    std::optional<Selection> select;
};

// The page editor's model of the page being edited. The text lives in the rich-text control;
// the buffer keeps beside it the blocks, the runs with their link and image data, the display
// formats, the undo record, the page file's path and title and the modified flag. Every change
// goes through the buffer, which changes the control's text and its lists together.
class CRTFBuffer {
  public:
    // File names looked up in the current folder (the site folder).
    static constexpr const char* debugMarkerFile = "dbg.on";

    // screenDpi: the screen's vertical dots per inch, for the sizes of the display formats.
    CRTFBuffer(RichTextControl& control, Prompter& prompter, int screenDpi = 96);
    CRTFBuffer(const CRTFBuffer&) = delete;
    CRTFBuffer& operator=(const CRTFBuffer&) = delete;

    RichTextControl& control() { return control_; }
    const FormatLists& lists() const { return lists_; }
    FormatLists& lists() { return lists_; }
    UndoRecord& undo() { return undo_; }
    const UndoRecord& undo() const { return undo_; }

    bool debug() const { return debug_; }
    bool modified() const { return modified_; }
    void setModified() { modified_ = true; }
    const std::string& path() const { return path_; }
    const std::string& title() const { return title_; }
    ShownDialog shownDialog() const { return shownDialog_; }
    void setShownDialog(ShownDialog dialog) { shownDialog_ = dialog; }
    bool pasteEnabled() const { return pasteEnabled_; }
    void setPasteEnabled(bool enabled) { pasteEnabled_ = enabled; }
    // Called when a batch ends, so the status bar can show the caret's format.
    void setSelectionListener(std::function<void()> listener) { listener_ = std::move(listener); }

    // Queries on the control and the lists.
    std::int32_t endOfText() const;
    // The selection with its end clamped to the end of text.
    Selection selection() const;
    std::int32_t paragraphStart(std::int32_t p) const;
    // The position after the next paragraph mark (N + 1 in the last paragraph).
    std::int32_t paragraphEnd(std::int32_t p) const;
    bool isParagraphStart(std::int32_t p) const { return paragraphStart(p) == p; }
    // The format of the block containing p (the last block's for p beyond it).
    BlockFormat formatAt(std::int32_t p) const;
    // The shown text of [s, e); leaves the control's selection on it.
    std::string textOf(std::int32_t s, std::int32_t e);

    // Model operations.
    InsertResult insertPageText(std::string_view text, std::int32_t a, bool paste, ReadMode mode);
    std::string writeRange(std::int32_t from, std::int32_t to, WriteMode mode);
    // The stretch [s, e) (e clamped to the end of text); leaves the selection on it.
    PageStretch copyStretch(std::int32_t s, std::int32_t e);
    // Puts a copied stretch in at a with its blocks and runs; returns its length.
    std::int32_t putStretch(const PageStretch& stretch, std::int32_t a);
    // Puts a copied stretch in at a as pasted page text goes in: blocks of another format start
    // and end on paragraph boundaries. Returns the length put in, paragraph marks included.
    std::int32_t pasteStretch(const PageStretch& stretch, std::int32_t a);
    void applyFormats(std::int32_t s, std::int32_t e);
    // Applies the formats from one position before the selection to one after it.
    void reformatAround(Selection selection);
    void normalizeBlocks() { lists_.normalizeBlocks(endOfText()); }
    void beginBatch();
    void endBatch();
    // Shows a message with the batch ended around it.
    Answer showMessage(const MessageRequest& request);
    Answer showMessage(EditorMessage message) { return showMessage(editorMessage(message)); }
    void loadDisplayFormats();

    // Integrity checks: checkIntegrity reports every failure and leaves the selection as it
    // was; runIntegrityChecks shows them when the debug flag is set.
    std::vector<IntegrityFailure> checkIntegrity();
    void runIntegrityChecks();

    // The page file.
    void openPage(const std::string& path);
    // Lets go of the page: an empty page with no file behind it, not modified, so nothing can
    // be saved over a file any more.
    void closePage();
    Status savePage();
    Status savePageIfModified();

  private:
    std::int32_t lineEnd(std::int32_t line) const;
    // Puts shown text (paragraph marks as CR) with its lists, positions from 0, in at a.
    std::int32_t insertShown(const std::string& text, const FormatLists& lists, std::int32_t a,
                             bool paste);
    void resetToEmptyPage();
    void checkBlocks(std::vector<IntegrityFailure>& failures) const;
    void checkRuns(std::vector<IntegrityFailure>& failures) const;
    void checkLines(std::vector<IntegrityFailure>& failures);

    RichTextControl& control_;
    Prompter& prompter_;
    int screenDpi_;
    UndoRecord undo_;
    ShownDialog shownDialog_ = ShownDialog::none;
    bool batch_ = false;
    bool debug_ = false;
    CCfgContainter settings_ = CCfgContainter::editorStore();
    DisplayFormats formats_;
    FormatLists lists_;
    std::function<void()> listener_;
    std::string path_;
    std::string title_;
    bool modified_ = false;
    bool pasteEnabled_ = false;
};

} // namespace twk
