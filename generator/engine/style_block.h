#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
// The texts stand one after the other in one string, so a block takes one allocation at
// most; a view of a slot holds until the block is next changed.
class StyleBlock {
  public:
    static constexpr std::size_t slotCount = 20;
    static constexpr std::size_t slotLimit = 255; // longest text of one slot
    static_assert(slotCount * slotLimit <= UINT16_MAX);

    std::string_view slot(std::size_t index) const {
        std::size_t start = startOf(index);
        return std::string_view(texts_).substr(start, ends_[index] - start);
    }
    // Stores the text, cut to slotLimit bytes.
    void setSlot(std::size_t index, std::string_view text) {
        text = text.substr(0, slotLimit);
        std::size_t start = startOf(index);
        std::size_t size = ends_[index] - start;
        texts_.replace(start, size, text);
        for (std::size_t later = index; later < slotCount; ++later) {
            ends_[later] = static_cast<std::uint16_t>(ends_[later] - size + text.size());
        }
    }
    // Whether a property slot (any slot but the class number) holds a value.
    bool holdsValue() const { return texts_.size() > slot(styleSlot::classNumber).size(); }

  private:
    std::size_t startOf(std::size_t index) const { return index == 0 ? 0 : ends_[index - 1]; }

    std::string texts_;                           // the slot texts in slot order
    std::array<std::uint16_t, slotCount> ends_{}; // where the text of each slot ends in texts_
};

// The text elements that may carry a style block of their own, in the order of an object's
// sub-style pointers.
enum class SubStyle { h1, h2, p, pSmall, bold, fixed, anchor, subAnchor };
inline constexpr std::size_t subStyleCount = 8;

} // namespace twk::engine
