#pragma once

#include <string>

namespace twk {

// The answer of one image library call: whether it succeeded and the library's result text
// (at most 4095 characters).
struct ImageAnswer {
    bool ok = false;
    std::string text;
};

struct IdentifyAnswer : ImageAnswer {
    int width = 0;
    int height = 0;
};

// The largest side the library measures or asks for.
constexpr int largestImageSide = 29999;

struct ConvertRequest {
    std::string source;
    std::string target;
    int width = 0;
    int height = 0;
    // Exactly width x height pixels.
    bool exact = false;
    // Scaled down, proportions kept, to fit inside width x height; smaller images stay.
    bool shrinkOnly = false;
    // The highest quality the target's format holds, the source's colour profile kept.
    bool bestQuality = false;
};

// Measures and converts images. Implementations are safe to call from several threads.
class ImageLibrary {
  public:
    virtual ~ImageLibrary() = default;
    // Succeeds when the image's size is known and both sides lie in 1..29999.
    virtual IdentifyAnswer identify(const std::string& file) const = 0;
    // Writes the target in the format of its extension.
    virtual ImageAnswer convert(const ConvertRequest& request) const = 0;
};

} // namespace twk
