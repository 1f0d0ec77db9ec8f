/*
 * Collects the options from the description's comment lines: modernOptionsOf cuts the text into
 * lines, and apply stores the names it knows and passes over others. A later line for the same
 * option replaces the earlier one, even when its address is refused and leaves the field empty.
 */
#include "generator/engine/modern/modern_options.h"

namespace twk::engine {
namespace {

bool isUsableAddress(std::string_view address) {
    bool web = address.starts_with("https://") || address.starts_with("http://");
    std::size_t host = address.find("//") + 2;
    return web && address.size() > host &&
           address.find_first_of(" \t\"'<>\\") == std::string_view::npos;
}

void apply(ModernOptions& options, std::string_view name, std::string_view value) {
    if (name == "genmodern") {
        options.enabled = value.starts_with("1");
    } else if (name == "siteaddress") {
        // pageAddress adds "/_twm/" itself, so a final slash kept here would be doubled.
        while (value.ends_with("/")) {
            value.remove_suffix(1);
        }
        options.siteAddress = isUsableAddress(value) ? std::string(value) : std::string();
    }
}

} // namespace

ModernOptions modernOptionsOf(std::string_view text) {
    ModernOptions options;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without the npos case, npos + 1 would wrap to 0 and the loop would never end.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (!line.starts_with(optionLinePrefix)) {
            continue;
        }
        line.remove_prefix(optionLinePrefix.size());
        std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            apply(options, line.substr(0, equals), line.substr(equals + 1));
        }
    }
    return options;
}

} // namespace twk::engine
