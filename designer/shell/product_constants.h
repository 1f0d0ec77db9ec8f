#pragma once

// Names and addresses of the product itself.

#include <string_view>

namespace twk::product {

// The title of the wizard window and the caption of the designer's own messages.
inline constexpr std::string_view wizardTitle = "Korvala Tarnwick";
// The product's home page (the "Homepage" button).
inline constexpr std::string_view homepageAddress = "https://tarnwick.korvala.net/";
// The help page below the site folder.
inline constexpr std::string_view helpPage = "help/index.htm";
// The organisation under which the designer keeps its own preferences.
inline constexpr std::string_view organisation = "Tarnwick";
inline constexpr std::string_view applicationName = "tarnwick";

} // namespace twk::product
