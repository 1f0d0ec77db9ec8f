/*
 * Runs a table of filter strings through dialogFilters and compares the filters and the suffix,
 * printing the input on a mismatch.
 */
#include "designer/shell/file_filter.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

TEST(FileFilter, RebuildsEachFilterWithBlankSeparatedPatterns) {
    struct Case {
        const char* designer;
        std::vector<std::string> filters;
        const char* suffix;
    };
    // The cases cover a blank after ";", a second filter that leaves the suffix alone, a plain
    // file name and "*.*" that give no suffix, and an empty string that gives no filter.
    const Case cases[] = {
        {"Template Files (*.ttp)|*.ttp||", {"Template Files (*.ttp)"}, "ttp"},
        {"Images (*.jpg;*.gif)|*.jpg; *.gif|All Files (*.*)|*.*||",
         {"Images (*.jpg *.gif)", "All Files (*.*)"},
         "jpg"},
        {"Site Settings (kvb.cfg)|kvb.cfg||", {"Site Settings (kvb.cfg)"}, ""},
        {"All (*.*)|*.*||", {"All (*.*)"}, ""},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        DialogFilters result = dialogFilters(c.designer);
        EXPECT_EQ(result.filters, c.filters) << c.designer;
        EXPECT_EQ(result.defaultSuffix, c.suffix) << c.designer;
    }
}

} // namespace
} // namespace twk
