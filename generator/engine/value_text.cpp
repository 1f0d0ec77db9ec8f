/*
 * Builds texts that remember where plain values of the description stand in them. ofValue notes
 * one span over the whole value, joins shift the spans of the right-hand text by the length of the
 * left one, and encoded() in the header turns to lost() when it cannot place a value again. The
 * lost mark passes through every join, so one value without a place marks the whole result.
 */
#include "generator/engine/value_text.h"

#include "generator/engine/modern/html_text.h"

#include <algorithm>
#include <array>

namespace twk::engine {
namespace {

// Bytes that some encoding of the writers changes, or that the value syntax reads.
constexpr std::string_view specialBytes = "<>\"'\\{}|";

// Whether a byte may stand in a plain value wherever it is ("&" only before an entity).
constexpr std::array<bool, 256> plainBytes = [] {
    std::array<bool, 256> plain{};
    for (std::size_t byte = 0; byte < plain.size(); ++byte) {
        // 0xdc passes as a letter, 0x80 falls into the gap between the two ranges, and "&" stays
        // false here so that isPlainValue looks at what follows it.
        plain[byte] = byte >= 0x20 && (byte <= 0x7e || byte >= 0xa0) && byte != '&' &&
                      specialBytes.find(static_cast<char>(byte)) == std::string_view::npos;
    }
    return plain;
}();

} // namespace

bool isPlainValue(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!plainBytes[static_cast<unsigned char>(text[at])] &&
            (text[at] != '&' || !startsEntity(text, at))) {
            return false;
        }
    }
    return true;
}

std::string valueForm(std::string_view text, bool html) {
    return html ? htmlText(text) : std::string(text);
}

ValueText ValueText::ofValue(std::string text, std::string key) {
    ValueText value(std::move(text));
    if (isPlainValue(value.text_)) {
        value.spans_.push_back({0, value.text_.size(), std::move(key), false});
    }
    return value;
}

ValueText& ValueText::operator+=(const ValueText& more) {
    for (const ValueSpan& span : more.spans_) {
        // Must come before the text is appended: joining "Page" to the 15 bytes of "Site - Topic &
        // " moves its span from 0 to 15.
        spans_.push_back({span.offset + text_.size(), span.length, span.key, span.html});
    }
    text_ += more.text_;
    lost_ = lost_ || more.lost_;
    return *this;
}

ValueText& ValueText::operator+=(std::string_view more) {
    text_.append(more);
    return *this;
}

ValueText ValueText::lost(std::string text) const {
    ValueText result(std::move(text));
    // A text that never held a value has nothing to lose and stays unmarked.
    result.lost_ = !spans_.empty() || lost_;
    return result;
}

ValueText ValueText::withSpans(std::string text, std::vector<ValueSpan> spans, bool lost) {
    ValueText result(std::move(text));
    result.spans_ = std::move(spans);
    result.lost_ = lost;
    return result;
}

ValueText operator+(ValueText left, const ValueText& right) {
    left += right;
    return left;
}

ValueText operator+(ValueText left, std::string_view right) {
    left += right;
    return left;
}

ValueText operator+(std::string_view left, const ValueText& right) {
    return ValueText(left) + right;
}

} // namespace twk::engine
