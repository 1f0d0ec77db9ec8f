#pragma once

#include "twimg/geometry.h"

#include <optional>
#include <string>

namespace twk::twimg {

// The answer of one operation: its text, and whether it succeeded. A failure's text begins
// with "IERR-Fatal".
struct Reply {
    bool ok = false;
    std::string text;
};

Reply failure(const std::string& reason);

// Measures an image without decoding its pixels. The text begins with "Geometry: WxH" and
// a line end; verbose adds the format.
Reply identifyImage(const std::string& path, bool verbose);

// Reads source, resizes it by the geometry when one is given, and writes it to target in
// the format of the target's extension.
Reply convertImage(const std::string& source, const std::optional<Geometry>& geometry,
                   const std::string& target);

} // namespace twk::twimg
