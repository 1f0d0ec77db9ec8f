#pragma once

// The metadata a phone writes into a photo, built byte by byte, for tests that plant it in an
// image file and look for it afterwards.

#include <string>
#include <string_view>

namespace twk {

// Texts that stand in the planted metadata and must not leave with an image.
constexpr std::string_view testCameraModel = "TestPhone X1";
constexpr std::string_view testLocationText = "GPS-TEST-LOCATION";

// A TIFF structure as an EXIF block holds it: the orientation, the camera model and a GPS
// directory (latitude and a processing method of testLocationText).
std::string phoneExifTiff(unsigned orientation, bool littleEndian = false);

// A JPEG segment: 0xFF, the marker, the length and the payload.
std::string jpegSegment(unsigned marker, std::string_view payload);

// The APP1 EXIF segment of a phone photo.
std::string phoneExifSegment(unsigned orientation);

// The JPEG with segments put right after its first segment (the JFIF header).
std::string withSegmentsAfterHeader(std::string_view jpeg, std::string_view segments);

// A PNG chunk: length, type, data and CRC.
std::string testPngChunk(std::string_view type, std::string_view data);

} // namespace twk
