/*
 * Models a rich text control in memory as parallel state: the text, a format index for each
 * character, a table of distinct formats and the ascending line starts. Edits go through the
 * selection: setSelection clamps a range, then replaceSelection or setSelectionCharFormat acts on
 * it. replaceSelection has to update text, format indexes and line starts together, because the
 * line queries rely on the stored starts instead of scanning the text. Positions count bytes, and
 * a CR ends a line.
 */
#include "designer/editor/memory_rich_text_control.h"

#include <algorithm>

namespace twk {

// Format 0 exists from the start so that defaultFormat_ is a valid index at once, and the single
// line start makes an empty text count as one line.
MemoryRichTextControl::MemoryRichTextControl() : formats_{CharFormat{}}, lineStarts_{0} {}

void MemoryRichTextControl::setSelection(std::int32_t start, std::int32_t end) {
    const std::int32_t n = endOfText();
    start = std::clamp(start, 0, n);
    end = std::clamp(end, 0, n);
    selection_ = {std::min(start, end), std::max(start, end)};
}

std::string MemoryRichTextControl::selectedText() const {
    return text_.substr(static_cast<std::size_t>(selection_.start),
                        static_cast<std::size_t>(selection_.end - selection_.start));
}

void MemoryRichTextControl::replaceSelection(std::string_view text) {
    const std::int32_t s = selection_.start;
    const std::int32_t e = selection_.end;
    const auto us = static_cast<std::size_t>(s);
    const auto removed = static_cast<std::size_t>(e - s);
    // Inserted text takes the format of the character before it, as a typed character does.
    std::uint16_t inserted = defaultFormat_;
    if (s > 0) {
        inserted = formatOfChar_[us - 1];
    } else if (!formatOfChar_.empty()) {
        // At position 0 the first character lends its format; it is read before the erase below,
        // which may remove that character.
        inserted = formatOfChar_[0];
    }
    text_.replace(us, removed, text);
    formatOfChar_.erase(formatOfChar_.begin() + s, formatOfChar_.begin() + e);
    formatOfChar_.insert(formatOfChar_.begin() + s, text.size(), inserted);

    const auto delta = static_cast<std::int32_t>(text.size()) - (e - s);
    // A line start q stems from the CR at q - 1, so exactly the starts in (s, e] lose their CR.
    // Replacing [1, 3) of "a\rb\rc" by "X" drops 2 from {0, 2, 4} and moves 4 by -1 to 3.
    auto lo = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), s);
    auto hi = std::upper_bound(lo, lineStarts_.end(), e);
    lo = lineStarts_.erase(lo, hi);
    for (auto it = lo; it != lineStarts_.end(); ++it) {
        *it += delta;
    }
    std::vector<std::int32_t> added;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            added.push_back(s + static_cast<std::int32_t>(i) + 1);
        }
    }
    // lo still marks the place after the last start not above s, so the list stays ascending for
    // the binary searches.
    lineStarts_.insert(lo, added.begin(), added.end());

    const std::int32_t caret = s + static_cast<std::int32_t>(text.size());
    selection_ = {caret, caret};
}

std::int32_t MemoryRichTextControl::lineCount() const {
    return static_cast<std::int32_t>(lineStarts_.size());
}

std::int32_t MemoryRichTextControl::lineIndex(std::int32_t line) const {
    if (line < 0 || line >= lineCount()) {
        return -1;
    }
    return lineStarts_[static_cast<std::size_t>(line)];
}

std::int32_t MemoryRichTextControl::lineLength(std::int32_t line) const {
    if (line < 0 || line >= lineCount()) {
        return 0;
    }
    const auto i = static_cast<std::size_t>(line);
    // The CR that ends a line is not counted; the last line has none and runs to the end of the
    // text.
    const std::int32_t end = i + 1 < lineStarts_.size() ? lineStarts_[i + 1] - 1 : endOfText();
    return end - lineStarts_[i];
}

std::int32_t MemoryRichTextControl::lineFromChar(std::int32_t position) const {
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
    return static_cast<std::int32_t>(it - lineStarts_.begin()) - 1;
}

std::uint16_t MemoryRichTextControl::formatId(const CharFormat& format) {
    // Equal formats share an entry and no entry is removed, so indexes already stored in
    // formatOfChar_ stay valid.
    auto it = std::find(formats_.begin(), formats_.end(), format);
    if (it == formats_.end()) {
        formats_.push_back(format);
        it = formats_.end() - 1;
    }
    return static_cast<std::uint16_t>(it - formats_.begin());
}

bool MemoryRichTextControl::setSelectionCharFormat(const CharFormat& format) {
    if (refuseFormats_) {
        return false;
    }
    const std::uint16_t id = formatId(format);
    std::fill(formatOfChar_.begin() + selection_.start, formatOfChar_.begin() + selection_.end, id);
    return true;
}

bool MemoryRichTextControl::setDefaultCharFormat(const CharFormat& format) {
    if (refuseFormats_) {
        return false;
    }
    defaultFormat_ = formatId(format);
    return true;
}

bool MemoryRichTextControl::setParagraphFormat(const ParagraphFormat&) {
    return !refuseFormats_;
}

const CharFormat& MemoryRichTextControl::formatAt(std::int32_t position) const {
    // A position outside the text makes at() throw. The reference points into formats_, so adding
    // a new format may invalidate it.
    return formats_[formatOfChar_.at(static_cast<std::size_t>(position))];
}

} // namespace twk
