// For tests: image files written without any image tool, and a decorator of the image library.

#include "designer/imagetool/image_test_support.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace twk {
namespace {

// Builds a small bitmap file byte by byte, and wraps a real image library so that a test can hold,
// fail and record conversions. The test thread sets the gate and the failure text, which convert()
// reads on the converting threads. One mutex guards these and the target list, and a condition
// variable wakes the threads waiting at the gate.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int n = 0; n < bytes; ++n) {
        out += static_cast<char>((value >> (8 * n)) & 0xFF);
    }
}

} // namespace

void writeTestBitmap(const std::string& path, int width, int height) {
    constexpr std::uint32_t headerSize = 14 + 40;
    // Bitmap rows are padded to a multiple of four bytes: width 5 gives 15 colour bytes, and (15 +
    // 3) / 4 * 4 = 16.
    std::uint32_t rowSize = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    std::uint32_t pixelSize = rowSize * static_cast<std::uint32_t>(height);
    std::string bytes = "BM";
    putLittleEndian(bytes, headerSize + pixelSize, 4);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, headerSize, 4);
    putLittleEndian(bytes, 40, 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(width), 4);
    // A positive height means the rows are stored bottom to top, so the row written for y = 0 is
    // the lowest.
    putLittleEndian(bytes, static_cast<std::uint32_t>(height), 4);
    putLittleEndian(bytes, 1, 2);  // planes
    putLittleEndian(bytes, 24, 2); // bits per pixel
    putLittleEndian(bytes, 0, 4);  // no compression
    putLittleEndian(bytes, pixelSize, 4);
    putLittleEndian(bytes, 2835, 4); // 72 dpi
    putLittleEndian(bytes, 2835, 4);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, 0, 4);
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row += static_cast<char>(x * 255 / width);  // blue
            row += static_cast<char>(y * 255 / height); // green
            row += static_cast<char>((x + y) % 256);    // red
        }
        row.resize(rowSize, '\0');
        bytes += row;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error("cannot write test bitmap " + path);
    }
}

ImageAnswer TestImageLibrary::convert(const ConvertRequest& request) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The target is recorded only after this wait, so takeTargets() does not list a conversion
    // still held at the gate.
    changed_.wait(lock, [this] { return open_; });
    targets_.push_back(request.target);
    if (failure_) {
        return {false, *failure_};
    }
    // Released before the real work, so that conversions can overlap and the test can call the
    // other methods meanwhile.
    lock.unlock();
    return real_.convert(request);
}

void TestImageLibrary::failConversions(std::string resultText) {
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = std::move(resultText);
}

void TestImageLibrary::setOpen(bool open) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = open;
    }
    changed_.notify_all();
}

std::vector<std::string> TestImageLibrary::takeTargets() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> targets = std::move(targets_);
    targets_.clear();
    // Threads record their targets in no fixed order; sorting gives tests a stable list to
    // compare.
    std::sort(targets.begin(), targets.end());
    return targets;
}

} // namespace twk
