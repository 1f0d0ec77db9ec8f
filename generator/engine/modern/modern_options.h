#pragma once

// What a site description asks of the variant for phones and current browsers. The designer
// writes it as comment lines (";option NAME=VALUE"), which the parser passes over, so the
// object tree, its serial numbers and every page of the other variants stay as they are.

#include <string>
#include <string_view>

namespace twk::engine {

struct ModernOptions {
    bool enabled = false;    // ";option genmodern=1"
    std::string siteAddress; // ";option siteaddress=https://...", without a final "/"
};

inline constexpr std::string_view optionLinePrefix = ";option ";

// The options of a decoded description text. A site address counts only when it is an
// http or https address without blanks, quotes or angle brackets.
ModernOptions modernOptionsOf(std::string_view descriptionText);

} // namespace twk::engine
