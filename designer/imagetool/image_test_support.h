#pragma once

// For tests: image files written without any image tool, and a decorator of the image library.

#include "designer/imagetool/image_library.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace twk {

// Writes a 24-bit Windows bitmap of the given size with a colour gradient, for tests that
// need an image file without any image tool.
void writeTestBitmap(const std::string& path, int width, int height);

// The real image library with a record of every conversion target. Conversions can be made to
// fail with a given result text, and to wait while the gate is closed, so a test can look at a
// window while a run is under way. Safe to call from several threads.
class TestImageLibrary : public ImageLibrary {
  public:
    explicit TestImageLibrary(const ImageLibrary& real) : real_(real) {}
    IdentifyAnswer identify(const std::string& file) const override { return real_.identify(file); }
    ImageAnswer convert(const ConvertRequest& request) const override;

    // Every conversion from now on fails with this result text.
    void failConversions(std::string resultText);
    void setOpen(bool open);
    // The targets converted since the last call, sorted.
    std::vector<std::string> takeTargets();

  private:
    const ImageLibrary& real_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable std::vector<std::string> targets_;
    std::optional<std::string> failure_;
    bool open_ = true;
};

} // namespace twk
