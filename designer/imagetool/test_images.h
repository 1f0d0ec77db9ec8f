#pragma once

#include <string>

namespace twk {

// Writes a 24-bit Windows bitmap of the given size with a colour gradient, for tests that
// need an image file without any image tool.
void writeTestBitmap(const std::string& path, int width, int height);

} // namespace twk
