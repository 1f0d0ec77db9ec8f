/*
 * Checks galleryIndexPage by comparing whole pages and by counting pieces of them. Two tests hold
 * the full text for one image, one for each placement, so a single changed byte in the markup
 * shows there. The others mostly build pages from numbered images and count row markers, which
 * shows how thumbsPerLine splits the images into rows. pageLines gives the literals the line ends
 * of the real page before they are compared.
 */
#include "designer/gallery/gallery_page.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

// Lines written with LF here become CR LF; "@LF@" stands for a bare LF inside a line.
std::string pageLines(std::string_view text) {
    // The line ends are converted before the markers, because a marker replaced first would have
    // its bare LF turned into CR LF as well. The text a@LF@b with a newline after it ends as a,
    // LF, b, CR, LF.
    std::string out;
    for (char c : text) {
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    std::string bare;
    for (std::size_t at = 0; at < out.size();) {
        if (out.compare(at, 4, "@LF@") == 0) {
            bare += '\n';
            at += 4;
        } else {
            bare += out[at++];
        }
    }
    return bare;
}

// The search goes on one character past the start of each hit, so overlapping hits would count
// too.
std::size_t occurrences(const std::string& text, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

std::vector<GalleryImageTexts> numberedImages(int count) {
    std::vector<GalleryImageTexts> images;
    for (int n = 0; n < count; ++n) {
        images.push_back({"i" + std::to_string(n) + ".jpg", "line " + std::to_string(n), ""});
    }
    return images;
}

// The cell width is the table width shared by thumbsPerLine, 100 / 4 = 25 percent, even with one
// image. The index line loses both kinds of quotes inside mi('...'). The title in the script loses
// quotes and tags, and a backslash before its line break lets the script string go on in the next
// line.
TEST(GalleryPage, BelowWithOneImageByteForByte) {
    GalleryPageLayout layout{"trip", "My Trip", true, 4, "120"};
    std::vector<GalleryImageTexts> images = {
        {"a.jpg", "Tom's \"view\"", "At the \"beach\"\n<b>late</b>"}};
    const std::string expected = pageLines(R"(<_il_>
<script language="JavaScript" src="./gentrip.js" type="text/javascript">
</script>
</_il_>
<_h1_>My Trip</_h1_>
<_p_></_p_>
<_il_><table width="100%"></_il_>
<_il_><tr></_il_>
<_il_><td class="__pc__p" align="center" valign="bottom" width="25%"></_il_>
<_il_><script language="JavaScript" type="text/javascript">
<!--</_il_>
<_il_>document.write("<a class=\"__ac__\" href=\"javascript:fImg(0,0,'__bc__','__pc__','__ac__');\"\n");
document.write("title=\"At the beach\@LF@late\"\n");
document.write("onMouseOver=\"mi('Toms view'); return true;\"\n");
document.write("onMouseOut=\"mo(); return true;\"\n");
document.write("><img src=\"../userfiles/gallery/trip/a.jpg\" border=0></a>\n");</_il_>
<_il_>// -->
</script>
<noscript></_il_>
<_il_><a class="__ac__" href="../userfiles/gallery/trip/images/a.jpg" target="_blank"
title="At the "beach"@LF@<b>late</b>"
onMouseOver="mi('Toms view'); return true;"
onMouseOut="mo(); return true;"
><img src="../userfiles/gallery/trip/a.jpg" border=0></a></_il_>
<_il_></noscript>
</_il_>
<_il_></td></_il_>
<_il_></tr><tr></_il_>
<_il_><td class="__pc__p" align="center" valign="top" width="25%"></_il_>
<_il_><script language="JavaScript" type="text/javascript">
<!--</_il_>
<_il_>document.write("<a class=\"__ac__\" href=\"javascript:fImg(0,0,'__bc__','__pc__','__ac__');\"\n");
document.write("title=\"At the beach\@LF@late\"\n");
document.write("onMouseOver=\"mi('Toms view'); return true;\"\n");
document.write("onMouseOut=\"mo(); return true;\"\n");
document.write(">Tom's \"view\"</a>\n");</_il_>
<_il_>// -->
</script>
<noscript></_il_>
<_il_><a class="__ac__" href="../userfiles/gallery/trip/images/a.jpg" target="_blank"
title="At the "beach"@LF@<b>late</b>"
onMouseOver="mi('Toms view'); return true;"
onMouseOut="mo(); return true;"
>Tom's "view"</a></_il_>
<_il_></noscript>
</_il_>
<_il_></td></_il_>
<_il_></tr></_il_>
<_il_><tr><td>&nbsp;</td></tr></_il_>
<_il_><tr><td>&nbsp;</td></tr></_il_>
<_il_></table></_il_>
)");
    EXPECT_EQ(galleryIndexPage(layout, images), expected);
}

TEST(GalleryPage, RightWithAnEmptyIndexLineKeepsOnlyTheThumbnailLink) {
    GalleryPageLayout layout{"g", "H", false, 3, "80"};
    // The cell width of 80 comes from maxThumbSizeText. With no index line the right cell holds
    // just the spacer image and no second link. One image does not fill a row of three, so its
    // cell ends alone before the table closes.
    const std::string expected = pageLines(R"(<_il_>
<script language="JavaScript" src="./geng.js" type="text/javascript">
</script>
</_il_>
<_h1_>H</_h1_>
<_p_></_p_>
<_il_><table></_il_>
<_il_><tr><td class="__pc__p" width=80 align="right" valign="bottom"></_il_>
<_il_><script language="JavaScript" type="text/javascript">
<!--</_il_>
<_il_>document.write("<a class=\"__ac__\" href=\"javascript:fImg(0,0,'__bc__','__pc__','__ac__');\"\n");
document.write("title=\"\"\n");
document.write("onMouseOver=\"mi(''); return true;\"\n");
document.write("onMouseOut=\"mo(); return true;\"\n");
document.write("><img src=\"../userfiles/gallery/g/x.jpg\" border=0></a>\n");</_il_>
<_il_>// -->
</script>
<noscript></_il_>
<_il_><a class="__ac__" href="../userfiles/gallery/g/images/x.jpg" target="_blank"
title=""
onMouseOver="mi(''); return true;"
onMouseOut="mo(); return true;"
><img src="../userfiles/gallery/g/x.jpg" border=0></a></_il_>
<_il_></noscript>
</_il_>
<_il_></td><td class="__pc__p" align="left" valign="bottom"></_il_>
<_il_><img src="../userfiles/void.gif" width=100 height=1 vspace=0 hspace=0><br></_il_>
<_il_></td></_il_>
<_il_></table></_il_>
)");
    EXPECT_EQ(galleryIndexPage(layout, {{"x.jpg", "", ""}}), expected);
}

TEST(GalleryPage, BelowGroupsImagesByThumbsPerLine) {
    const std::string page = galleryIndexPage({"g", "H", true, 4, "120"}, numberedImages(5));
    // Five images at four per line make two groups. The row of index lines opens in the same block
    // that closes the thumbnail row above it, so a row tag in a block of its own marks a group,
    // not a row.
    EXPECT_EQ(occurrences(page, "<_il_><tr></_il_>"), 2u);
    EXPECT_EQ(occurrences(page, "valign=\"bottom\" width=\"25%\""), 5u);
    EXPECT_EQ(occurrences(page, "valign=\"top\" width=\"25%\""), 5u);
    // The second group holds the fifth image alone, in each of its two rows.
    std::size_t secondGroup = page.find("<_il_><tr></_il_>", page.find("<_il_><tr></_il_>") + 1);
    std::string second = page.substr(secondGroup);
    EXPECT_EQ(occurrences(second, "valign=\"bottom\""), 1u);
    EXPECT_EQ(occurrences(second, "valign=\"top\""), 1u);
    // Two hits for one image: its thumbnail script and its index line script. The noscript links
    // go straight to the image file and add none.
    EXPECT_EQ(occurrences(second, "fImg(4,0,"), 2u);
    EXPECT_EQ(occurrences(page, "<_il_></tr></_il_>"), 2u);
}

TEST(GalleryPage, RightClosesARowAfterEveryThirdImageOnly) {
    const std::string page = galleryIndexPage({"g", "H", false, 3, "120"}, numberedImages(7));
    const std::string rowEnd =
        "<_il_></td></tr><tr><td>&nbsp;</td></tr><tr><td>&nbsp;</td></tr></_il_>\r\n";
    // Seven images at three per line: the rows end after index 2 and 5, while the five others, 0,
    // 1, 3, 4 and 6, close their cell alone.
    EXPECT_EQ(occurrences(page, rowEnd), 2u);
    EXPECT_EQ(occurrences(page, "<_il_></td></_il_>\r\n"), 5u);
    EXPECT_EQ(occurrences(page, "<_il_><tr><td class="), 3u);
    // The sixth image (index 5) ends the second row; the seventh stays open.
    std::size_t sixth = page.find("fImg(5,0,");
    std::size_t seventh = page.find("fImg(6,0,");
    // Found after the sixth image but not after the seventh, the last row end must lie between the
    // two.
    EXPECT_NE(page.find(rowEnd, sixth), std::string::npos);
    EXPECT_EQ(page.find(rowEnd, seventh), std::string::npos);
    EXPECT_TRUE(page.ends_with("<_il_></td></_il_>\r\n<_il_></table></_il_>\r\n"));
}

TEST(GalleryPage, EmptyGalleryOpensAndClosesTheTable) {
    const std::string below = galleryIndexPage({"g", "H", true, 4, "120"}, {});
    EXPECT_TRUE(below.ends_with(
        "<_p_></_p_>\r\n<_il_><table width=\"100%\"></_il_>\r\n<_il_></table></_il_>\r\n"));
    const std::string right = galleryIndexPage({"g", "H", false, 4, "120"}, {});
    EXPECT_TRUE(
        right.ends_with("<_p_></_p_>\r\n<_il_><table></_il_>\r\n<_il_></table></_il_>\r\n"));
}

} // namespace
} // namespace twk
