#pragma once

#include "designer/editor/format_lists.h"
#include "designer/editor/rich_text_control.h"
#include "designer/settings/cfg_container.h"

#include <array>
#include <optional>
#include <string_view>

namespace twk {

// Bits of the subformat mask of a position, one per subformat kind.
constexpr unsigned maskBit(SubformatKind kind) {
    return 1u << kindIndex(kind);
}
constexpr std::size_t subformatMaskCount = 1u << subformatKindCount;

// How text of one block format shows: a character format for every subformat mask and the
// paragraph format.
struct DisplayFormat {
    std::array<CharFormat, subformatMaskCount> byMask;
    ParagraphFormat paragraph;
};

struct DisplayFormats {
    std::array<DisplayFormat, blockFormatCount> formats;
    // The page background, when the settings give one.
    std::optional<Rgb> background;

    const DisplayFormat& of(BlockFormat format) const {
        return formats[static_cast<std::size_t>(format)];
    }
};

// Twips per screen pixel at the screen's vertical dots per inch (15 at 96, 12 at 120).
int twipsPerPixel(int dpi);

// A colour given as three two-digit hexadecimal numbers, red, green, blue.
std::optional<Rgb> parseColour(std::string_view value);

// The four display formats from the editor settings.
DisplayFormats buildDisplayFormats(const CCfgContainter& settings, int dpi);

} // namespace twk
