/*
 * Splits a site description into name and value, one line per call, with pos as the only state
 * between calls. Both parts are views into text, which must outlive them. An unfinished last line
 * yields nothing and leaves pos at its start.
 */
#include "generator/engine/description_line.h"

namespace twk::engine {

std::optional<DescriptionLine> nextDescriptionLine(std::string_view text, std::size_t& pos) {
    constexpr std::size_t none = std::string_view::npos;
    while (pos < text.size()) {
        if (text[pos] == ';' || text[pos] == ' ') {
            std::size_t lineEnd = text.find('\n', pos);
            if (lineEnd == none) {
                return std::nullopt;
            }
            pos = lineEnd + 1;
            continue;
        }
        std::size_t stop = text.find_first_of("=\n", pos);
        if (stop == none) {
            return std::nullopt;
        }
        if (text[stop] == '\n') {
            pos = stop + 1;
            continue;
        }
        std::size_t lineEnd = text.find('\n', stop + 1);
        if (lineEnd == none) {
            return std::nullopt;
        }
        std::size_t valueStart = stop + 1;
        // For "A=b" with CR LF the value starts at 2 and the LF is at 4, so the length is 1. When
        // the LF directly follows the "=", the guard keeps the unsigned subtraction from wrapping.
        std::size_t valueLength = lineEnd > valueStart ? lineEnd - valueStart - 1 : 0;
        DescriptionLine line{text.substr(pos, stop - pos), text.substr(valueStart, valueLength)};
        pos = lineEnd + 1;
        return line;
    }
    return std::nullopt;
}

} // namespace twk::engine
