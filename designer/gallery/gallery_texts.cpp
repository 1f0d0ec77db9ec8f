/*
 * Text helpers for cutting and replacing, both of which return a new string.
 */
#include "designer/gallery/gallery_texts.h"

namespace twk {

std::string withinTextLimit(std::string_view text) {
    return std::string(text.substr(0, galleryTextLimit));
}

// Scans the source text only, so inserted text is not searched again. from must not be empty, or
// the search would never advance.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, start)) {
        out.append(text.substr(start, found - start));
        out.append(to);
        start = found + from.size();
    }
    out.append(text.substr(start));
    return out;
}

} // namespace twk
