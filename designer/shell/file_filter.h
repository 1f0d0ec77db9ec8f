#pragma once

// The designer's file dialog filters, "Desc (*.a;*.b)|*.a; *.b||", in the form a Qt file dialog
// takes: one "Desc (*.a *.b)" per filter (Qt splits patterns on blanks only).

#include <string>
#include <string_view>
#include <vector>

namespace twk {

struct DialogFilters {
    std::vector<std::string> filters;
    // The extension of the first filter's first pattern ("ttp" for "*.ttp"); empty when that
    // pattern names no single extension.
    std::string defaultSuffix;
};

DialogFilters dialogFilters(std::string_view designerFilter);

} // namespace twk
