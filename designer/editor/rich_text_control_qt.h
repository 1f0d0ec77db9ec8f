#pragma once

#include "designer/editor/rich_text_control.h"

#include <QTextCursor>
#include <optional>

class QTextEdit;

namespace twk {

// The RichTextControl over a QTextEdit: a paragraph mark is the document's block separator
// and the end-of-text mark the end of its last block. The widget's own undo is off; the
// buffer keeps the undo. While the selection is hidden, the selection lives in a cursor of
// the control's own and the widget keeps showing the one it had; showing the selection again
// hands the control's cursor to the widget.
class QtRichTextControl : public RichTextControl {
  public:
    explicit QtRichTextControl(QTextEdit& edit);

    Selection selection() const override;
    void setSelection(std::int32_t start, std::int32_t end) override;
    std::string selectedText() const override;
    void replaceSelection(std::string_view text) override;

    std::int32_t lineCount() const override;
    std::int32_t lineIndex(std::int32_t line) const override;
    std::int32_t lineLength(std::int32_t line) const override;
    std::int32_t lineFromChar(std::int32_t position) const override;

    bool setSelectionCharFormat(const CharFormat& format) override;
    bool setDefaultCharFormat(const CharFormat& format) override;
    bool setParagraphFormat(const ParagraphFormat& format) override;
    void setBackgroundColour(Rgb colour) override;
    void setSingleCodePageText() override;
    void setRedraw(bool on) override;
    void hideSelection(bool hide) override;

    // False while redrawing is off (inside one of the buffer's batches).
    bool redrawing() const;

    // The format of the character at position, read back from the document.
    CharFormat formatAt(std::int32_t position) const;

  private:
    std::int32_t endOfText() const;
    // The cursor that holds the selection: the control's own while hidden, else the widget's.
    QTextCursor current() const;
    void setCurrent(const QTextCursor& cursor);

    QTextEdit& edit_;
    bool selectionHidden_ = false;
    QTextCursor hiddenCursor_;
    // Open while redrawing is off.
    std::optional<QTextCursor> editBlock_;
};

} // namespace twk
