/*
 * Turns the decoded settings text of an image gallery into a Gallery and renders it as HTML that
 * works through fragment links instead of script. The text becomes a key and value map, from which
 * images are read by number. Rendering walks the images once and fills two strings side by side:
 * the thumbnail list and the full views that follow it. A thumbnail links to image-N, and the
 * close link of that view leads back to thumb-N.
 */
#include "generator/engine/modern/gallery_grid.h"

#include "generator/engine/modern/html_text.h"
#include "generator/engine/modern/modern_page_text.h"

#include <charconv>
#include <map>

namespace twk::engine {
namespace {

// The entries of a decoded settings text ("section.name=value" lines).
std::map<std::string, std::string, std::less<>> settingsOf(std::string_view text) {
    std::map<std::string, std::string, std::less<>> entries;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline. Without this case end + 1 would wrap to 0 and the loop
        // would repeat that line for ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Splits at the first equals sign, so global.headline=A=B has the value A=B. Since emplace
        // doesn't overwrite, the first of two equal keys wins.
        std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            entries.emplace(std::string(line.substr(0, equals)),
                            std::string(line.substr(equals + 1)));
        }
    }
    return entries;
}

// Missing, unreadable or overflowing numbers give 0, because from_chars then leaves value
// untouched. Trailing text is ignored, so 12x gives 12; a negative count makes the loops below run
// zero times.
int numberIn(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string sizeAttributes(const std::optional<ImageSize>& size) {
    return size ? " width=\"" + std::to_string(size->width) + "\" height=\"" +
                      std::to_string(size->height) + "\""
                : std::string();
}

std::string widthDescriptor(const std::string& source, const std::optional<ImageSize>& size) {
    return htmlText(source) + (size ? " " + std::to_string(size->width) + "w" : std::string());
}

// Index 0 gives image-1. The view's id and the links to it must all use this function, or the
// links lead nowhere.
std::string viewId(std::size_t index) {
    return "image-" + std::to_string(index + 1);
}

} // namespace

std::optional<std::string> galleryNameOf(std::string_view pageTextName) {
    if (!pageTextName.starts_with("_gal") || pageTextName.size() == 4) {
        return std::nullopt;
    }
    return std::string(pageTextName.substr(4));
}

Gallery galleryFromDescription(std::string name, std::string_view text) {
    auto entries = settingsOf(text);
    auto value = [&](const std::string& key) {
        auto found = entries.find(key);
        return found == entries.end() ? std::string() : found->second;
    };
    Gallery gallery;
    gallery.name = std::move(name);
    gallery.headline = value("global.headline");
    // In this loop text is the label to fill and hides the parameter. A missing or empty setting
    // keeps the label a new Gallery starts with.
    for (auto [key, text] :
         {std::pair{"gallery.previous", &gallery.previous},
          std::pair{"gallery.next", &gallery.next}, std::pair{"gallery.close", &gallery.close}}) {
        if (std::string given = value(key); !given.empty()) {
            *text = given;
        }
    }
    int count = numberIn(value("images.imagecount"));
    // The cap bounds the work for a huge stated count. Unnamed images are skipped and positions
    // close up: if only 0 and 2 have names, they become the first and second image, but their
    // descriptions are still read under 0 and 2.
    for (int n = 0; n < count && n < 100000; ++n) {
        std::string image = value("images.imagename" + std::to_string(n));
        if (image.empty()) {
            continue;
        }
        GalleryImage entry;
        // Replaces the last extension, so a.b.png becomes a.b.jpg; a name without a dot just gains
        // .jpg.
        entry.file = image.substr(0, image.rfind('.')) + ".jpg";
        int lines = numberIn(value("images.imagedesccount" + std::to_string(n)));
        for (int k = 0; k < lines && k < 1000; ++k) {
            std::string line =
                value("images.imagedesc" + std::to_string(n) + "_line" + std::to_string(k));
            // Lines A, B and C give A as the thumbnail caption and B, newline, C as the text of
            // the full view.
            if (k == 0) {
                entry.indexLine = line;
            } else {
                entry.pageLines += (k > 1 ? "\n" : "") + line;
            }
        }
        gallery.images.push_back(std::move(entry));
    }
    return gallery;
}

std::string galleryHtml(const Gallery& gallery, const ImageSizeLookup& imageSize) {
    std::string folder = "../userfiles/gallery/" + gallery.name + "/";
    std::string html;
    if (!gallery.headline.empty()) {
        html += "<h1>" + htmlText(gallery.headline) + "</h1>\n";
    }
    html += "<ul class=\"gallery\">\n";
    std::string views;
    std::size_t count = gallery.images.size();
    for (std::size_t index = 0; index < count; ++index) {
        const GalleryImage& image = gallery.images[index];
        std::string thumb = folder + image.file;
        std::string full = folder + "images/" + image.file;
        std::optional<ImageSize> thumbSize = imageSize ? imageSize(thumb) : std::nullopt;
        std::optional<ImageSize> fullSize = imageSize ? imageSize(full) : std::nullopt;
        // Escaped once here, then used as it is in three attributes below.
        std::string alt =
            htmlText(image.indexLine.empty() ? altTextOf(image.file) : image.indexLine);
        std::string id = viewId(index);
        html += "<li><figure><a href=\"#" + id + "\" id=\"thumb-" + std::to_string(index + 1) +
                "\"><img src=\"" + htmlText(thumb) + "\" srcset=\"" +
                widthDescriptor(thumb, thumbSize) + ", " + widthDescriptor(full, fullSize) +
                "\" sizes=\"(max-width: 30em) 45vw, 10rem\" alt=\"" + alt + "\"" +
                sizeAttributes(thumbSize) + (index >= 8 ? " loading=\"lazy\"" : "") + "></a>";
        if (!image.indexLine.empty()) {
            html += "<figcaption>" + htmlText(image.indexLine) + "</figcaption>";
        }
        html += "</figure></li>\n";

        std::string back = "#thumb-" + std::to_string(index + 1);
        views += "<div class=\"full-view\" id=\"" + id + "\" role=\"group\" aria-label=\"" + alt +
                 "\">\n<figure><img src=\"" + htmlText(full) + "\" alt=\"" + alt + "\"" +
                 sizeAttributes(fullSize) + " loading=\"lazy\">";
        if (!image.pageLines.empty()) {
            // Breaks are inserted after escaping, which would otherwise turn them into visible
            // text. The search resumes at the inserted break, which holds no newline.
            std::string lines = htmlText(withoutTags(image.pageLines));
            for (std::size_t at = lines.find('\n'); at != std::string::npos;
                 at = lines.find('\n', at)) {
                lines.replace(at, 1, "<br>");
            }
            views += "<figcaption>" + lines + "</figcaption>";
        }
        views += "</figure>\n<p>";
        // The first view gets no previous link and the last no next link, so neither points to an
        // id that doesn't exist.
        if (index > 0) {
            views +=
                "<a href=\"#" + viewId(index - 1) + "\">" + htmlText(gallery.previous) + "</a>";
        }
        views += "<a href=\"" + back + "\" class=\"close\">" + htmlText(gallery.close) + "</a>";
        if (index + 1 < count) {
            views += "<a href=\"#" + viewId(index + 1) + "\">" + htmlText(gallery.next) + "</a>";
        }
        views += "</p>\n</div>\n";
    }
    return html + "</ul>\n" + views;
}

} // namespace twk::engine
