#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace twk::engine {

// The style properties of one object: 20 slots, each empty or one property value as text.
class StyleBlock {
  public:
    static constexpr std::size_t slotCount = 20;
    static constexpr std::size_t slotLimit = 255; // longest text of one slot
    static constexpr std::size_t frameAttributesSlot = 6;
    static constexpr std::size_t classNumberSlot = 18;

    std::string_view slot(std::size_t index) const {
        return slots_.empty() ? std::string_view() : std::string_view(slots_.at(index));
    }
    // Stores the text, cut to slotLimit bytes.
    void setSlot(std::size_t index, std::string_view text) {
        if (slots_.empty()) {
            slots_.resize(slotCount);
        }
        slots_.at(index) = text.substr(0, slotLimit);
    }
    bool isEmpty() const {
        return std::all_of(slots_.begin(), slots_.end(),
                           [](const std::string& text) { return text.empty(); });
    }

  private:
    std::vector<std::string> slots_; // all slotCount slots once the first one is set
};

// The text elements that may carry a style block of their own, in the order of an object's
// sub-style pointers.
enum class SubStyle { h1, h2, p, pSmall, bold, fixed, anchor, subAnchor };
inline constexpr std::size_t subStyleCount = 8;

} // namespace twk::engine
