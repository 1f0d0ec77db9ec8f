#pragma once

#include "designer/imagetool/image_library.h"

#include <string>
#include <string_view>

namespace twk {

// The geometry argument of a conversion: "WxH", then "!" if exact, then ">" if shrink-only.
std::string geometryArgument(int width, int height, bool exact, bool shrinkOnly);

// True when a result text reports a failure (it begins with "IERR-Fatal").
bool isFailureText(std::string_view text);

// Reads an identify result: success needs no failure text, a first line
// "Geometry: WxH" and both sides in 1..29999.
IdentifyAnswer readIdentifyText(std::string text);

// The system's reason of a failure text ("IERR-Fatal-System: " and the reason): a full disk,
// a missing permission. Empty for any other text.
std::string systemReason(std::string_view text);
// A failure message followed, on a line of its own, by the system's reason the failure text
// gives, so a full disk is not taken for a corrupt image; unchanged when it gives none.
std::string withSystemReason(std::string message, std::string_view failureText);

// Reads a convert result: success unless it is a failure text.
ImageAnswer readConvertText(std::string text);

} // namespace twk
