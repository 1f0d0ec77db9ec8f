#pragma once

// The one style sheet of the variant for phones and current browsers ("modern.css"): the
// framework's colours, fonts and bullets as CSS custom properties, then the rules that use
// them.

#include <string>

namespace twk::engine {

class Tarnmill;

inline constexpr const char* modernStyleSheetName = "modern.css";

std::string modernStyleSheet(Tarnmill& run);

} // namespace twk::engine
