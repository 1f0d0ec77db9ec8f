/*
 * Turns typed sizes and file names into the values the image tool shows and writes. The size
 * functions parse a field into an int and then scale a pair of sides with integer arithmetic that
 * rounds down; the name functions work on bytes and keep no state.
 */
#include "designer/imagetool/image_tool_rules.h"

#include "common/text_forms.h"

#include <algorithm>

namespace twk {
namespace {

// Compares before narrowing, so a side that rounds down to 0 still leaves a pixel.
int atLeastOne(long long value) {
    return value < 1 ? 1 : static_cast<int>(value);
}

// The largest size inside both maxima with the source proportions.
SidePair fitInside(ImageSide changed, ImageSide other) {
    // 64-bit operands keep the cross products below from overflowing int.
    long long c = changed.source;
    long long o = other.source;
    // Compares the proportions without dividing. With sources 1000 and 3000 and maxima of 2000,
    // 2000 * 1000 is less than 2000 * 3000, so the other side limits and the result is 666 by
    // 2000.
    if (static_cast<long long>(other.maximum) * c < static_cast<long long>(changed.maximum) * o) {
        return {atLeastOne(other.maximum * c / o), other.maximum};
    }
    return {changed.maximum, atLeastOne(changed.maximum * o / c)};
}

} // namespace

std::optional<int> sizeFieldValue(std::string_view text) {
    if (text.empty() || text.size() > 4 || text.front() == '0') {
        return std::nullopt;
    }
    int value = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + (digit - '0');
    }
    return value;
}

SidePair keepAspect(int value, ImageSide changed, ImageSide other) {
    long long c = changed.source;
    long long o = other.source;
    if (value > changed.maximum || other.maximum * c < value * o) {
        return fitInside(changed, other);
    }
    int follower = atLeastOne(value * o / c);
    // Apart from a maximum of 1, the check above lets the follower reach its maximum only on an
    // exact product, so the value comes back unchanged.
    if (follower == other.maximum) {
        value = atLeastOne(follower * c / o);
    }
    return {value, follower};
}

std::string_view extensionOf(OutputFormat format) {
    switch (format) {
    case OutputFormat::gif:
        return ".gif";
    case OutputFormat::png:
        return ".png";
    case OutputFormat::jpg:
        break;
    }
    return ".jpg";
}

std::string outputNameFor(std::string_view base, OutputFormat format) {
    // Without a dot rfind gives npos, and min then keeps the whole base.
    std::string name(base.substr(0, std::min(base.size(), base.rfind('.'))));
    std::replace(name.begin(), name.end(), ' ', '_');
    return asciiLowerCase(name) + std::string(extensionOf(format));
}

std::optional<char> firstNonAscii(std::string_view text) {
    // The cast matters where char is signed: 0xE9 would be negative there.
    auto found = std::find_if(text.begin(), text.end(),
                              [](char c) { return static_cast<unsigned char>(c) > 127; });
    if (found == text.end()) {
        return std::nullopt;
    }
    return *found;
}

bool hasExtension(std::string_view name, std::string_view extension) {
    // The size check keeps the subtraction from wrapping.
    return name.size() >= extension.size() &&
           asciiLowerCase(name.substr(name.size() - extension.size())) == asciiLowerCase(extension);
}

} // namespace twk
