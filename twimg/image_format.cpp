/*
 * Names image formats in two independent ways: a source by its leading bytes, a target by its file
 * extension. Both search a constant table and return the first match as a view of a string
 * literal, which stays valid after the call. PCD is recognised as a source but has no target
 * extension.
 */
#include "twimg/image_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace twk::twimg {
namespace {

struct Signature {
    std::size_t offset;
    std::string_view bytes;
    std::string_view format;
};

using namespace std::string_view_literals;

// The longest reach is PCD's: 2048 + 7 = 2055 bytes, which formatHeadSize must cover. A new
// signature further in needs a larger head.
constexpr std::array<Signature, 6> signatures = {{
    {0, "\xFF\xD8\xFF"sv, "JPEG"},
    {0, "\x89PNG\r\n\x1A\n"sv, "PNG"},
    {0, "GIF87a"sv, "GIF"},
    {0, "GIF89a"sv, "GIF"},
    {0, "BM"sv, "BMP"},
    {2048, "PCD_IPI"sv, "PCD"},
}};

struct Extension {
    std::string_view suffix;
    std::string_view format;
};

constexpr std::array<Extension, 5> targetExtensions = {{
    {".jpg", "JPEG"},
    {".jpeg", "JPEG"},
    {".png", "PNG"},
    {".gif", "GIF"},
    {".bmp", "BMP"},
}};

} // namespace

std::optional<std::string_view> sniffFormat(std::string_view head) {
    for (const Signature& s : signatures) {
        // The length is checked first because substr throws when the offset lies past the end of a
        // short head.
        if (head.size() >= s.offset + s.bytes.size() &&
            head.substr(s.offset, s.bytes.size()) == s.bytes) {
            return s.format;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> targetFormat(std::string_view path) {
    std::size_t dot = path.rfind('.');
    // A slash after the last dot means the dot belongs to a folder, as in "folder.jpg/file".
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) {
        return std::nullopt;
    }
    std::string suffix(path.substr(dot));
    // tolower is undefined for negative values, so bytes above 127 must arrive as unsigned char.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    auto found = std::find_if(targetExtensions.begin(), targetExtensions.end(),
                              [&](const Extension& e) { return e.suffix == suffix; });
    if (found == targetExtensions.end()) {
        return std::nullopt;
    }
    return found->format;
}

} // namespace twk::twimg
