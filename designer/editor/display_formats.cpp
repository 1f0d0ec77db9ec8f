/*
 * Turns the editor settings into ready-made character formats, so that showing text is a lookup by
 * block format and subformat mask. Small readers fetch sizes, colours and faces and fall back to
 * defaults; the builder scales the sizes to the screen and fills in each mask. Headlines and
 * paragraphs share one table-driven loop, while inline HTML is filled separately with a fixed
 * look.
 */
#include "designer/editor/display_formats.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace twk {
namespace {

constexpr Rgb defaultLinkColour = 0xff6666;
constexpr std::int32_t inlineHeight = 10 * 20; // 10 points
constexpr const char* inlineFace = "Courier New";
constexpr const char* defaultFace = "Arial";

// The settings behind a headline or paragraph format.
struct TextFormatKeys {
    BlockFormat format;
    const char* sizeKey;
    int defaultSize;
    const char* colourKey;
    Rgb defaultColour;
    const char* faceKey;
};
// Inline HTML has no row because its size and face do not come from the settings.
constexpr TextFormatKeys textFormats[] = {
    {BlockFormat::h1, "h1size", 16, "h1fg", 0x000066, "h1name"},
    {BlockFormat::h2, "h2size", 14, "h2fg", 0x000033, "h2name"},
    {BlockFormat::paragraph, "tpsize", 10, "pfg", 0x000000, "tpname"},
};

// A missing value, one that does not start with a number, one too large for an int and one not
// above zero all give the fallback. Parsing stops at the first other character, so "12pt" counts
// as 12.
int sizeSetting(const CCfgContainter& settings, const char* key, int fallback) {
    const std::string* value = settings.Get("font", key);
    int size = 0;
    if (!value ||
        std::from_chars(value->data(), value->data() + value->size(), size).ec != std::errc() ||
        size <= 0) {
        return fallback;
    }
    return size;
}

// A missing colour and an unreadable one are treated alike.
Rgb colourSetting(const CCfgContainter& settings, const char* key, Rgb fallback) {
    const std::string* value = settings.Get("color", key);
    std::optional<Rgb> colour = value ? parseColour(*value) : std::nullopt;
    return colour.value_or(fallback);
}

std::string faceSetting(const CCfgContainter& settings, const char* key) {
    const std::string* value = settings.Get("font", key);
    return value && !value->empty() ? *value : defaultFace;
}

bool hasBit(unsigned mask, SubformatKind kind) {
    return (mask & maskBit(kind)) != 0;
}

} // namespace

int twipsPerPixel(int dpi) {
    // q is the number of pixels in 20 points, or 400 twips, rounded to nearest. At 96 dpi it is
    // 1956 / 72 = 27, and (400 + 13) / 27 gives 15. The test for zero avoids a division by zero at
    // very low dpi.
    const int q = (20 * dpi + 36) / 72;
    return q > 0 ? (400 + q / 2) / q : 15;
}

std::optional<Rgb> parseColour(std::string_view value) {
    // sscanf needs a terminated string, which a view does not promise.
    const std::string text(value);
    unsigned r = 0;
    unsigned g = 0;
    unsigned b = 0;
    // Each field takes at most two digits, so "ff66" fills two of the three numbers and is
    // refused.
    if (std::sscanf(text.c_str(), "%2x%2x%2x", &r, &g, &b) != 3) {
        return std::nullopt;
    }
    return (r << 16) | (g << 8) | b;
}

DisplayFormats buildDisplayFormats(const CCfgContainter& settings, int dpi) {
    DisplayFormats result;
    const int t = twipsPerPixel(dpi);
    const Rgb linkColour = colourSetting(settings, "afg", defaultLinkColour);
    const Rgb paragraphColour = colourSetting(settings, "pfg", 0x000000);
    // Unlike the other colours this one has no default; it stays empty when the setting is missing
    // or unreadable.
    result.background = [&]() -> std::optional<Rgb> {
        const std::string* value = settings.Get("color", "pbg");
        return value ? parseColour(*value) : std::nullopt;
    }();

    for (const TextFormatKeys& keys : textFormats) {
        DisplayFormat& display = result.formats[static_cast<std::size_t>(keys.format)];
        const Rgb colour = colourSetting(settings, keys.colourKey, keys.defaultColour);
        // The size setting counts pixels: 16 at 15 twips per pixel gives a height of 240 twips.
        const std::int32_t height = sizeSetting(settings, keys.sizeKey, keys.defaultSize) * t;
        const std::string face = faceSetting(settings, keys.faceKey);
        for (unsigned mask = 0; mask < subformatMaskCount; ++mask) {
            // A link is underlined even without the underline bit, and its colour replaces that of
            // the block format. The image bit is not looked at, so it changes nothing.
            const bool link = hasBit(mask, SubformatKind::link);
            display.byMask[mask] = CharFormat{hasBit(mask, SubformatKind::bold),
                                              hasBit(mask, SubformatKind::italic),
                                              hasBit(mask, SubformatKind::underline) || link,
                                              height,
                                              0,
                                              link ? linkColour : colour,
                                              face,
                                              PitchAndFamily::swiss};
        }
    }

    DisplayFormat& inlineHtml = result.formats[static_cast<std::size_t>(BlockFormat::inlineHtml)];
    // The link bit alone makes a difference here; text stays italic and not bold whatever the
    // other bits say.
    for (unsigned mask = 0; mask < subformatMaskCount; ++mask) {
        const bool link = hasBit(mask, SubformatKind::link);
        inlineHtml.byMask[mask] = CharFormat{false,      true,
                                             link,       inlineHeight,
                                             0,          link ? linkColour : paragraphColour,
                                             inlineFace, PitchAndFamily::modernFixed};
    }
    return result;
}

} // namespace twk
