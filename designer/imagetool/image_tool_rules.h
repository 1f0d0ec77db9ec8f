#pragma once

// The image tool's pure rules: size field texts, the aspect rule and the output name.

#include <optional>
#include <string>
#include <string_view>

namespace twk {

// Largest value a size field or its up-down control takes.
constexpr int largestSide = 9999;

// The value of a size field: 1 to 4 digits without a leading zero, else none.
std::optional<int> sizeFieldValue(std::string_view text);

// One side of an image: its size in the source and the largest size allowed.
struct ImageSide {
    int source = 0;
    int maximum = 0;
};

// A pair of sides: the one the user changed and the other one.
struct SidePair {
    int changed = 0;
    int other = 0;
};

// The changed side's new value with Keep Aspect Ratio on: both sides follow the source
// proportions and stay inside the maximum; results of 0 become 1.
SidePair keepAspect(int value, ImageSide changed, ImageSide other);

// The output name: base without its extension, blanks made "_", ASCII letters lower case,
// then ".gif", ".png" or ".jpg".
enum class OutputFormat { jpg, png, gif };
std::string outputNameFor(std::string_view base, OutputFormat format);

// The extension (with dot) an output format writes.
std::string_view extensionOf(OutputFormat format);

// The first byte above 127 of text, if any.
std::optional<char> firstNonAscii(std::string_view text);

// True when name ends with extension (with dot), letter case ignored.
bool hasExtension(std::string_view name, std::string_view extension);

} // namespace twk
