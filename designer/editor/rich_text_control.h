#pragma once

#include "designer/shell/prompter.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace twk {

enum class PitchAndFamily { swiss, modernFixed };

// A character format: every field is set whenever the buffer sets a format.
struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Height in twips (1/20 point).
    std::int32_t height = 200;
    std::int32_t offset = 0;
    Rgb colour = 0;
    std::string face = "Arial";
    PitchAndFamily pitchAndFamily = PitchAndFamily::swiss;

    bool operator==(const CharFormat&) const = default;
};

enum class Alignment { left };

struct ParagraphFormat {
    Alignment alignment = Alignment::left;

    bool operator==(const ParagraphFormat&) const = default;
};

// A selection [start, end); start == end is the caret.
struct Selection {
    std::int32_t start = 0;
    std::int32_t end = 0;

    bool operator==(const Selection&) const = default;
    bool empty() const { return start == end; }
};

// The text widget the format buffer edits, reduced to the operations the buffer uses. Text is
// Windows-1252; a paragraph mark is one character, CR. After the last character the control
// keeps one more paragraph mark that cannot be deleted (the end-of-text mark); if N is the
// position after the last character, positions run from 0 to N and a selection never reaches
// beyond N. Lines are paragraphs: line i runs from lineIndex(i) for lineLength(i) characters,
// followed by its paragraph mark.
class RichTextControl {
  public:
    virtual ~RichTextControl() = default;

    virtual Selection selection() const = 0;
    virtual void setSelection(std::int32_t start, std::int32_t end) = 0;
    virtual std::string selectedText() const = 0;
    // Replaces the selection by text (CR starts a new paragraph); the caret ends after it.
    virtual void replaceSelection(std::string_view text) = 0;

    virtual std::int32_t lineCount() const = 0;
    virtual std::int32_t lineIndex(std::int32_t line) const = 0;
    virtual std::int32_t lineLength(std::int32_t line) const = 0;
    virtual std::int32_t lineFromChar(std::int32_t position) const = 0;

    // The setters report false when the control refuses the format.
    virtual bool setSelectionCharFormat(const CharFormat& format) = 0;
    virtual bool setDefaultCharFormat(const CharFormat& format) = 0;
    virtual bool setParagraphFormat(const ParagraphFormat& format) = 0;
    virtual void setBackgroundColour(Rgb colour) = 0;
    // Switches the control to plain text of one code page.
    virtual void setSingleCodePageText() = 0;

    // Redrawing off and on; turning it on repaints at once.
    virtual void setRedraw(bool on) = 0;
    virtual void hideSelection(bool hide) = 0;
};

} // namespace twk
