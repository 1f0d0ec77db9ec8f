#include "designer/publish/publish_texts.h"

namespace twk::publish_texts {

std::string withName(std::string_view pattern, std::string_view name) {
    std::string text(pattern);
    if (std::size_t marker = text.find("%s"); marker != std::string::npos) {
        text.replace(marker, 2, name);
    }
    return text;
}

} // namespace twk::publish_texts
