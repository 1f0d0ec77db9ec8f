/*
 * Builds the size argument for a conversion and interprets the result texts of the image library.
 * A text that starts with the failure mark counts as failed; the read functions turn this into an
 * ok flag and keep the whole text in the answer, so a caller can still take the system's reason
 * from it.
 */
#include "designer/imagetool/image_answers.h"

#include <cstdio>

namespace twk {
namespace {

constexpr std::string_view failureMark = "IERR-Fatal";
constexpr std::string_view systemFailureMark = "IERR-Fatal-System: ";
constexpr int smallestSide = 1;

bool sideInRange(int side) {
    return side >= smallestSide && side <= largestImageSide;
}

} // namespace

std::string geometryArgument(int width, int height, bool exact, bool shrinkOnly) {
    std::string geometry = std::to_string(width) + "x" + std::to_string(height);
    if (exact) {
        geometry += '!';
    }
    if (shrinkOnly) {
        geometry += '>';
    }
    return geometry;
}

bool isFailureText(std::string_view text) {
    // substr stops at the end of a shorter text, which then compares unequal.
    return text.substr(0, failureMark.size()) == failureMark;
}

IdentifyAnswer readIdentifyText(std::string text) {
    IdentifyAnswer answer;
    int width = 0;
    int height = 0;
    // Both numbers must be read: "Geometry: 10" yields one and fails. The text must begin with the
    // word, so a geometry on a later line is not found.
    bool read = !isFailureText(text) &&
                std::sscanf(text.c_str(), "Geometry: %dx%d\n", &width, &height) == 2;
    answer.ok = read && sideInRange(width) && sideInRange(height);
    // The sides are passed on only when both are in range; 30000x10 leaves the answer's sides at
    // their defaults.
    if (answer.ok) {
        answer.width = width;
        answer.height = height;
    }
    answer.text = std::move(text);
    return answer;
}

std::string systemReason(std::string_view text) {
    if (!text.starts_with(systemFailureMark)) {
        return {};
    }
    // "IERR-Fatal-System: disk full\r\n" gives "disk full", so the reason can be placed in a
    // message without a blank line after it.
    text.remove_prefix(systemFailureMark.size());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string withSystemReason(std::string message, std::string_view failureText) {
    if (std::string reason = systemReason(failureText); !reason.empty()) {
        message += "\n" + reason;
    }
    return message;
}

ImageAnswer readConvertText(std::string text) {
    ImageAnswer answer;
    answer.ok = !isFailureText(text);
    answer.text = std::move(text);
    return answer;
}

} // namespace twk
