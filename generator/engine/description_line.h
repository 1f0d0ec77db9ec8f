#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace twk::engine {

// One object or attribute line of a site description: the name part (everything before the
// first "=") and the value (everything after it up to the LF, less the byte before the LF,
// which is the CR of a CR LF line end).
struct DescriptionLine {
    std::string_view namePart;
    std::string_view value;
};

// The next object or attribute line from pos on; comments (first byte ";" or " ") and lines
// without "=" are passed over. pos moves past the line. Nothing when no complete line (one
// ended by an LF) is left.
std::optional<DescriptionLine> nextDescriptionLine(std::string_view text, std::size_t& pos);

} // namespace twk::engine
