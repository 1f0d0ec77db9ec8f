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
// A failure the system caused, such as a full disk: the reason names the system's cause.
Reply systemFailure(const std::string& reason);

// Measures an image without decoding its pixels. The text begins with "Geometry: WxH" and
// a line end; verbose adds the format.
Reply identifyImage(const std::string& path, bool verbose);

struct ConvertOptions {
    // the target's size; the source's own without one
    std::optional<Geometry> geometry;
    // the JPEG quality; the library's usual one without
    std::optional<std::size_t> quality;
};

// Reads source, turns it upright, resizes it by the geometry when one is given (sizes are
// those of the upright image), and writes it to target in the format of the target's
// extension, without metadata but with the source's colour profile.
Reply convertImage(const std::string& source, const ConvertOptions& options,
                   const std::string& target);

} // namespace twk::twimg
