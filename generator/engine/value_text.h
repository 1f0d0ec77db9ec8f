#pragma once

// Texts that hold names and titles of the description's items, with where each one stands.
// A rename changes nothing but the bytes of the name wherever it was written, as long as
// the name is plain: every way the writers encode a text (HTML, script strings, tags
// removed) gives a plain text back unchanged, and no object is named by it. So a run after
// renames can put the new names into the places the last run noted, and get the bytes of a
// whole run.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace twk::engine {

// Whether a value text stays the same through every encoding of the writers but one:
// printable Windows-1252 without quotes, backslashes, tags, braces or bars, and "&" only where
// it starts an entity. The HTML of the pages for phones gives its letters beyond ASCII as
// UTF-8 (see valueForm).
bool isPlainValue(std::string_view text);

// Where a value stands in a text: its key is the owner's and attribute's names of the
// description line it came from ("M1M1.NAME"); html tells that it stands as UTF-8 HTML.
struct ValueSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string key;
    bool html = false;

    bool operator==(const ValueSpan&) const = default;
};

// The bytes of a plain value as a span of that form holds them.
std::string valueForm(std::string_view text, bool html);

class ValueText {
  public:
    ValueText() = default;
    explicit ValueText(std::string literal) : text_(std::move(literal)) {}
    explicit ValueText(std::string_view literal) : text_(literal) {}
    explicit ValueText(const char* literal) : text_(literal) {}

    // The text of a value of the description; noted where it stands only when it is plain.
    static ValueText ofValue(std::string text, std::string key);
    // A text with the values at spans (written into an output before, to be written again).
    static ValueText withSpans(std::string text, std::vector<ValueSpan> spans, bool lost);

    const std::string& text() const { return text_; }
    const std::vector<ValueSpan>& spans() const { return spans_; }
    bool empty() const { return text_.empty(); }
    // A value went into the text at a place that is not known: a rename may change the text
    // elsewhere than the spans.
    bool lostValues() const { return lost_; }

    ValueText& operator+=(const ValueText& more);
    ValueText& operator+=(std::string_view more);
    ValueText& operator+=(const std::string& more) { return *this += std::string_view(more); }
    ValueText& operator+=(const char* more) { return *this += std::string_view(more); }

    // The text through an encoding that leaves plain values as they are (toHtml: that gives
    // them as UTF-8 HTML, valueForm's html form): the spans stay where the encoding kept the
    // text of every value (and their places are worked out again); when it changed one
    // otherwise, or a value was HTML already, the result has lost its values.
    template <typename Encoding>
    ValueText encoded(const Encoding& encode, bool toHtml = false) const;

  private:
    ValueText lost(std::string text) const;

    std::string text_;
    std::vector<ValueSpan> spans_;
    bool lost_ = false;
};

ValueText operator+(ValueText left, const ValueText& right);
ValueText operator+(ValueText left, std::string_view right);
ValueText operator+(std::string_view left, const ValueText& right);

template <typename Encoding>
ValueText ValueText::encoded(const Encoding& encode, bool toHtml) const {
    // The encoded text is the encoded parts one after the other when the encoding works on
    // single characters; the spans are then found by the lengths of the encoded parts.
    std::string whole = encode(text_);
    ValueText result;
    std::size_t done = 0;
    for (const ValueSpan& span : spans_) {
        result += encode(std::string_view(text_).substr(done, span.offset - done));
        std::string_view old = std::string_view(text_).substr(span.offset, span.length);
        std::string value(encode(old));
        if ((toHtml && span.html) || value != (toHtml ? valueForm(old, true) : std::string(old))) {
            return lost(std::move(whole));
        }
        result.spans_.push_back({result.text_.size(), value.size(), span.key, span.html || toHtml});
        result.text_ += value;
        done = span.offset + span.length;
    }
    result += encode(std::string_view(text_).substr(done));
    if (result.text_ != whole) {
        return lost(std::move(whole));
    }
    result.lost_ = lost_;
    return result;
}

} // namespace twk::engine
