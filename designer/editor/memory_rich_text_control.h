#pragma once

#include "designer/editor/rich_text_control.h"

#include <cstdint>
#include <string>
#include <vector>

namespace twk {

// A RichTextControl in memory: the text, one character format per character and the line
// starts. Tests read back what the buffer did to it.
class MemoryRichTextControl : public RichTextControl {
  public:
    MemoryRichTextControl();

    Selection selection() const override { return selection_; }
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
    void setBackgroundColour(Rgb colour) override { background_ = colour; }
    void setSingleCodePageText() override { singleCodePage_ = true; }
    void setRedraw(bool on) override { redraw_ = on; }
    void hideSelection(bool hide) override { selectionHidden_ = hide; }

    // What tests look at.
    const std::string& text() const { return text_; }
    const CharFormat& formatAt(std::int32_t position) const;
    const CharFormat& defaultFormat() const { return formats_[defaultFormat_]; }
    Rgb background() const { return background_; }
    bool singleCodePage() const { return singleCodePage_; }
    bool redrawing() const { return redraw_; }
    bool selectionHidden() const { return selectionHidden_; }
    // Makes the format setters refuse, as a control may.
    void refuseFormats(bool refuse) { refuseFormats_ = refuse; }

  private:
    std::int32_t endOfText() const { return static_cast<std::int32_t>(text_.size()); }
    std::uint16_t formatId(const CharFormat& format);

    std::string text_;
    // Index into formats_ for every character of text_.
    std::vector<std::uint16_t> formatOfChar_;
    std::vector<CharFormat> formats_;
    std::uint16_t defaultFormat_ = 0;
    // First position of every line; the first line starts at 0.
    std::vector<std::int32_t> lineStarts_;
    Selection selection_;
    Rgb background_ = 0xffffff;
    bool singleCodePage_ = false;
    bool redraw_ = true;
    bool selectionHidden_ = false;
    bool refuseFormats_ = false;
};

} // namespace twk
