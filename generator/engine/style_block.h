#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace twk::engine {

// The slots of a style block: one property each.
namespace styleSlot {
inline constexpr std::size_t bg = 0;
inline constexpr std::size_t fg = 1;
inline constexpr std::size_t actBg = 2; // menu entry under the mouse
inline constexpr std::size_t actFg = 3;
inline constexpr std::size_t selBg = 4; // selected menu entry
inline constexpr std::size_t selFg = 5;
inline constexpr std::size_t frameAttributes = 6; // of a frame child; never inherited
inline constexpr std::size_t font = 7;
inline constexpr std::size_t fontSize = 8;
inline constexpr std::size_t fontWeight = 9;
inline constexpr std::size_t marginLeft = 10;
inline constexpr std::size_t marginTop = 11;
inline constexpr std::size_t marginRight = 12;
inline constexpr std::size_t marginBottom = 13;
inline constexpr std::size_t textAlign = 14;
inline constexpr std::size_t fontStyle = 15;
inline constexpr std::size_t lineHeight = 16;
inline constexpr std::size_t textDecoration = 17;
inline constexpr std::size_t classNumber = 18; // serial of the object whose class is used
inline constexpr std::size_t bgImage = 19;
} // namespace styleSlot

// The style properties of one object: 20 slots, each empty or one property value as text.
class StyleBlock {
  public:
    static constexpr std::size_t slotCount = 20;
    static constexpr std::size_t slotLimit = 255; // longest text of one slot

    std::string_view slot(std::size_t index) const {
        return slots_.empty() ? std::string_view() : std::string_view(slots_.at(index));
    }
    // Stores the text, cut to slotLimit bytes.
    void setSlot(std::size_t index, std::string_view text) {
        if (slots_.empty()) {
            if (text.empty()) {
                return;
            }
            slots_.resize(slotCount);
        }
        slots_.at(index) = text.substr(0, slotLimit);
    }
    bool isEmpty() const {
        return std::all_of(slots_.begin(), slots_.end(),
                           [](const std::string& text) { return text.empty(); });
    }
    // Whether a property slot (any slot but the class number) holds a value.
    bool holdsValue() const {
        for (std::size_t index = 0; index < slots_.size(); ++index) {
            if (index != styleSlot::classNumber && !slots_[index].empty()) {
                return true;
            }
        }
        return false;
    }

  private:
    std::vector<std::string> slots_; // all slotCount slots once the first one is set
};

// The text elements that may carry a style block of their own, in the order of an object's
// sub-style pointers.
enum class SubStyle { h1, h2, p, pSmall, bold, fixed, anchor, subAnchor };
inline constexpr std::size_t subStyleCount = 8;

} // namespace twk::engine
