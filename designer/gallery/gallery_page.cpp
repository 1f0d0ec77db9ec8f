/*
 * Builds the index page of a gallery as one string of markup. galleryIndexPage writes the opening,
 * lets writeBelow or writeRight fill a table with the thumbnails and index lines, and closes that
 * table itself. Both layouts send their links through writeAnchorBlock, passing the image's
 * position in the whole list. The writers append to one PageText, so the order of the calls is the
 * order of the markup.
 */
#include "designer/gallery/gallery_page.h"

#include "common/text_forms.h"

#include <algorithm>

namespace twk {
namespace {

constexpr std::string_view crlf = "\r\n";

// Appends each piece followed by CR LF.
class PageText {
  public:
    PageText& line(std::string_view piece) {
        text_.append(piece);
        text_.append(crlf);
        return *this;
    }
    // Adds no line end, so writeRight can put one output line together from several parts.
    PageText& piece(std::string_view piece) {
        text_.append(piece);
        return *this;
    }
    // Moves the text out, so it has to be the last call on the object.
    std::string take() { return std::move(text_); }

  private:
    std::string text_;
};

// The thumbnail lies directly in the gallery's folder; the full-size image that writeAnchorBlock
// links to has the same file name below images.
std::string thumbnailTag(const std::string& galleryName, const GalleryImageTexts& image) {
    return "<img src=\"../userfiles/gallery/" + galleryName + "/" + image.fileName + "\" border=0>";
}

std::string removeDoubleQuotes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

// The link of one image: to the pop-up window for script-capable browsers, to the plain
// full-size image for the others.
void writeAnchorBlock(PageText& page, const std::string& galleryName, std::size_t index,
                      const GalleryImageTexts& image, const std::string& content) {
    const std::string status = stripQuotes(image.indexLine);
    // The title ends up inside a JavaScript string in double quotes. A double quote would end that
    // string, so they are removed; a backslash before a line feed continues the string on the next
    // line.
    const std::string scriptTitle =
        removeTags(removeDoubleQuotes(replaceAll(image.pageLines, "\n", "\\\n")));
    // The thumbnail tag has double quotes of its own, which need a backslash inside the
    // document.write string. The noscript link takes the content unescaped, since it is plain
    // markup there.
    const std::string scriptContent = replaceAll(content, "\"", "\\\"");
    // In the raw strings \n stays a backslash and an n for the browser's JavaScript to read; the
    // real line ends come from line().
    page.line(R"(<_il_><script language="JavaScript" type="text/javascript">)")
        .line("<!--</_il_>")
        .line(R"js(<_il_>document.write("<a class=\"__ac__\" href=\"javascript:fImg()js" +
              std::to_string(index) + R"js(,0,'__bc__','__pc__','__ac__');\"\n");)js")
        .line(R"js(document.write("title=\")js" + scriptTitle + R"js(\"\n");)js")
        .line(R"js(document.write("onMouseOver=\"mi(')js" + status +
              R"js('); return true;\"\n");)js")
        .line(R"js(document.write("onMouseOut=\"mo(); return true;\"\n");)js")
        .line(R"js(document.write(">)js" + scriptContent + R"js(</a>\n");</_il_>)js")
        .line("<_il_>// -->")
        .line("</script>")
        .line("<noscript></_il_>")
        .line(R"(<_il_><a class="__ac__" href="../userfiles/gallery/)" + galleryName + "/images/" +
              image.fileName + R"(" target="_blank")")
        .line("title=\"" + image.pageLines + "\"")
        .line("onMouseOver=\"mi('" + status + "'); return true;\"")
        .line(R"(onMouseOut="mo(); return true;")")
        .line(">" + content + "</a></_il_>")
        .line("<_il_></noscript>")
        .line("</_il_>");
}

void writeOpening(PageText& page, const GalleryPageLayout& layout) {
    page.line("<_il_>")
        .line(R"(<script language="JavaScript" src="./gen)" + layout.galleryName +
              R"(.js" type="text/javascript">)")
        .line("</script>")
        .line("</_il_>")
        .line("<_h1_>" + layout.headline + "</_h1_>")
        .line("<_p_></_p_>");
}

// Only opens the cell; the caller adds the content and the closing tag.
void writeCell(PageText& page, const char* valign, int width) {
    page.line(R"(<_il_><td class="__pc__p" align="center" valign=")" + std::string(valign) +
              R"(" width=")" + std::to_string(width) + R"(%"></_il_>)");
}

// Groups of thumbsPerLine images, each a row of thumbnails over a row of index lines.
void writeBelow(PageText& page, const GalleryPageLayout& layout, int thumbsPerLine,
                const std::vector<GalleryImageTexts>& images) {
    // Integer division: 3 per line gives 33 percent and 8 gives 12, so a full row may add up to
    // less than 100.
    const int width = 100 / thumbsPerLine;
    const auto group = static_cast<std::size_t>(thumbsPerLine);
    page.line(R"(<_il_><table width="100%"></_il_>)");
    for (std::size_t first = 0; first < images.size(); first += group) {
        // With 5 images and 2 per line the groups are 0 to 1, 2 to 3, and 4 alone; min stops the
        // last one at the end of the list.
        const std::size_t end = std::min(images.size(), first + group);
        page.line("<_il_><tr></_il_>");
        for (std::size_t i = first; i < end; ++i) {
            writeCell(page, "bottom", width);
            writeAnchorBlock(page, layout.galleryName, i, images[i],
                             thumbnailTag(layout.galleryName, images[i]));
            page.line("<_il_></td></_il_>");
        }
        page.line("<_il_></tr><tr></_il_>");
        for (std::size_t i = first; i < end; ++i) {
            writeCell(page, "top", width);
            // The cell is written even without an index line, so the texts after it stay under
            // their own thumbnails.
            if (!images[i].indexLine.empty()) {
                writeAnchorBlock(page, layout.galleryName, i, images[i], images[i].indexLine);
            }
            page.line("<_il_></td></_il_>");
        }
        page.line("<_il_></tr></_il_>");
        page.line("<_il_><tr><td>&nbsp;</td></tr></_il_>");
        page.line("<_il_><tr><td>&nbsp;</td></tr></_il_>");
    }
}

// One image per cell pair, thumbsPerLine pairs to a row; a last row that is not full stays
// open up to the end of the table.
void writeRight(PageText& page, const GalleryPageLayout& layout, int thumbsPerLine,
                const std::vector<GalleryImageTexts>& images) {
    page.line("<_il_><table></_il_>");
    int column = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
        page.piece("<_il_>").piece(column == 0 ? "<tr>" : "");
        page.line(R"(<td class="__pc__p" width=)" + layout.maxThumbSizeText +
                  R"( align="right" valign="bottom"></_il_>)");
        writeAnchorBlock(page, layout.galleryName, i, images[i],
                         thumbnailTag(layout.galleryName, images[i]));
        page.line(R"(<_il_></td><td class="__pc__p" align="left" valign="bottom"></_il_>)");
        // This image is 100 pixels wide and keeps the text cell from becoming narrower than that.
        page.line(R"(<_il_><img src="../userfiles/void.gif" width=100 height=1 vspace=0 )"
                  R"(hspace=0><br></_il_>)");
        if (!images[i].indexLine.empty()) {
            writeAnchorBlock(page, layout.galleryName, i, images[i], images[i].indexLine);
        }
        page.piece("<_il_></td>");
        if (column == thumbsPerLine - 1) {
            // The increment at the end of the loop turns -1 into 0, so the next image opens a new
            // row. With 2 pairs to a row the column runs 0, 1, 0, 1.
            column = -1;
            page.piece("</tr>").piece("<tr><td>&nbsp;</td></tr>").piece("<tr><td>&nbsp;</td></tr>");
        }
        page.line("</_il_>");
        ++column;
    }
}

} // namespace

std::string galleryIndexPage(const GalleryPageLayout& layout,
                             const std::vector<GalleryImageTexts>& images) {
    PageText page;
    writeOpening(page, layout);
    // Zero or a negative count becomes 1, because writeBelow divides by it and also steps its loop
    // by it.
    const int thumbsPerLine = std::max(1, layout.thumbsPerLine);
    if (layout.placementBelow) {
        writeBelow(page, layout, thumbsPerLine, images);
    } else {
        writeRight(page, layout, thumbsPerLine, images);
    }
    // Closes the table that either layout leaves open, also when there are no images.
    page.line("<_il_></table></_il_>");
    return page.take();
}

} // namespace twk
