/*
 * Turns image descriptions into numbered lines of a settings file and back. splitDescription()
 * makes the lines and the count, storeDescription() writes them, and loadDescription() reads them
 * and has joinDescription() put the line ends back. The count is stored separately because it can
 * exceed the stored lines by one, which is how a line end at the end of the text survives.
 */
#include "designer/gallery/gallery_description.h"

#include <algorithm>
#include <charconv>

namespace twk {
namespace {

// No count read from a file can be larger than the file itself (at most 100000 bytes).
constexpr int largestCount = static_cast<int>(CfgLimits::maxFileBytes);

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

DescriptionLines splitDescription(std::string_view text) {
    DescriptionLines description;
    description.count = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find_first_of("\r\n", start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        // Counts before the test for the end: "a\r\nb\r\n" stores "a" and "b", yet the empty rest
        // makes the count 3.
        ++description.count;
        if (end == std::string_view::npos) {
            // A text that ends with a line end counts its last, empty line but stores nothing.
            if (!line.empty() || description.lines.empty()) {
                description.lines.emplace_back(line);
            }
            return description;
        }
        description.lines.emplace_back(line);
        start = end;
        // Passes over the whole run, so "a\r\n\r\nb" yields just "a" and "b".
        while (start < text.size() && isLineEnd(text[start])) {
            ++start;
        }
    }
}

std::string joinDescription(const std::vector<std::string>& lines, int count) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            text += "\r\n";
        }
        if (static_cast<std::size_t>(k) < lines.size()) {
            text += lines[static_cast<std::size_t>(k)];
        }
    }
    return text;
}

std::string GalleryKeys::imageName(int n) {
    return "imagename" + std::to_string(n);
}
std::string GalleryKeys::descriptionCount(int n) {
    return "imagedesccount" + std::to_string(n);
}
std::string GalleryKeys::descriptionLine(int n, int k) {
    return "imagedesc" + std::to_string(n) + "_line" + std::to_string(k);
}

void storeDescription(CCfgContainter& file, int n, const DescriptionLines& description) {
    file.Set(GalleryKeys::images, GalleryKeys::descriptionLine(n, 0), "");
    for (std::size_t k = 0; k < description.lines.size(); ++k) {
        file.Set(GalleryKeys::images, GalleryKeys::descriptionLine(n, static_cast<int>(k)),
                 description.lines[k]);
    }
    file.Set(GalleryKeys::images, GalleryKeys::descriptionCount(n),
             std::to_string(description.count));
}

std::string loadDescription(CCfgContainter& file, int n) {
    // A missing count is added to the file as 1, an unreadable one is taken as 1, and a negative
    // one becomes 0 and gives an empty text.
    int count = std::clamp(
        numberOr(file.GetOrCreate(GalleryKeys::images, GalleryKeys::descriptionCount(n), "1"), 1),
        0, largestCount);
    std::vector<std::string> lines;
    for (int k = 0; k < count; ++k) {
        const std::string* line = file.Get(GalleryKeys::images, GalleryKeys::descriptionLine(n, k));
        lines.push_back(line ? *line : std::string());
    }
    return joinDescription(lines, count);
}

int numberOr(std::string_view text, int fallback) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12px", "+5", an empty text and a number too large for int
    // all give the fallback.
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

} // namespace twk
