#pragma once

// The names and titles of a site description apart from the rest of it: two descriptions
// with the same skeleton differ in the texts of plain names and titles only (see
// value_text.h), which a run can put into the places where the last run wrote them.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace twk::engine {

struct DescriptionValues {
    // The hash of the description with the texts of its plain NAME and TITLE lines left out.
    std::uint64_t skeletonHash = 0;
    // Those lines by key (owner and attribute name in upper case, "M1M1.NAME") and text
    // (the value without its closing "|"), in their order.
    std::vector<std::pair<std::string, std::string>> values;
    // A key stands on more than one line: which of them a text came from is not known.
    bool ambiguous = false;

    static DescriptionValues of(std::string_view description);
};

} // namespace twk::engine
