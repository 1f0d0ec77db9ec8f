#pragma once

// A page text (blocks "<_h1_>", "<_h2_>", "<_p_>", "<_il_>" with bold, italic, underline,
// links and images) as the HTML5 of a page for phones and current browsers: headlines and
// paragraphs as their own elements, runs closed and opened again so that they always nest,
// images with a size, an alt text and lazy loading below the first screen.

#include "generator/engine/modern/image_size.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace twk::engine {

struct ModernTextContext {
    // Put before image sources without "/" or "@", as in the other variants.
    std::string userFilesPrefix = "../userfiles/";
    // The size of an image by its source as written into the page; nothing when unknown.
    std::function<std::optional<ImageSize>(const std::string& source)> imageSize;
    // Images of the first blocks load at once; the rest when they come near the screen.
    int eagerBlocks = 2;
};

struct ModernText {
    std::string html;       // UTF-8
    std::string firstImage; // source of the first image, for link previews
    std::string firstTitle; // text of the first headline, UTF-8 without tags
};

ModernText translateModernPageText(std::string_view pageText, const ModernTextContext& context);

// The page's own description for search engines and link previews: the text of the first
// paragraph of a translation that has any, escaped, blanks run together, cut at a blank
// before summaryLimit bytes with "..." (one character) after it; empty when there is none.
inline constexpr std::size_t summaryLimit = 160;
std::string summaryOf(std::string_view translationHtml);

// The alt text of an image file without a description: its name without folder and
// extension, "_" and "-" read as blanks.
std::string altTextOf(std::string_view source);

} // namespace twk::engine
