#pragma once

// The translation of a page text (blocks "<_p_>", "<_h1_>", "<_h2_>", inline HTML "<_il_>",
// with bold, italic, underline, links and images) into the HTML of a content page.

#include <string>
#include <string_view>

namespace twk::engine {

class ParsedObj;
class Tarnmill;

// The class texts of the page whose text is translated, and the user-files prefix.
struct TranslationStyles {
    std::string mainClass;       // replaces the "__bc__", "__pc__" and "__ac__" markers
    std::string paragraphClass;  // class attribute of paragraphs
    std::string headline1Class;  // class attribute of headline 1 blocks
    std::string headline2Class;  // class attribute of headline 2 blocks
    std::string smallPrintClass; // class name of small print
    std::string anchorClass;     // class attribute of links
    std::string subAnchorClass;  // class attribute of links of nested levels
    std::string userFilesPrefix; // put before image sources without "/" or "@"

    bool operator==(const TranslationStyles&) const = default;
};

// The class texts of an object's style blocks.
TranslationStyles translationStyles(const Tarnmill& run, const ParsedObj& object);

struct Translation {
    std::string html;
    int images = 0; // image tags written
};

Translation translatePageText(std::string_view text, const TranslationStyles& styles);

} // namespace twk::engine
