/*
 * Compares the exact bytes of translated page texts with expected HTML. The table rows go through
 * translatePageText() with one shared set of styles, so an expected text follows from the row's
 * input and class texts such as "x7" and "h1x7". A second test looks at the image count alone. No
 * run or object tree is needed, because the styles are passed in as plain strings.
 */
#include "generator/engine/page_text_translation.h"

#include <gtest/gtest.h>

namespace twk::engine {
namespace {

// A page of class 7 whose headline 2 block has no class of its own.
const TranslationStyles styles{
    "x7",       " class=\"x7\"", " class=\"h1x7\"",  " class=\"h2\"",
    "psmallx7", " class=\"x7\"", " class=\"subx7\"", "../userfiles/",
};

// The space rows show how the state carries over. In "see <_img_ ...> it" the first space turns
// hard because the look-ahead finds an image, and the second because an image opening switches the
// space rule on. In "a\r\n  b c" the line break switches the rule on for the two leading spaces,
// and the "b" switches it off again, so the space before "c" stays plain.
TEST(PageTextTranslation, BytesOfEachText) {
    struct Case {
        std::string_view what;
        std::string_view text;
        std::string_view html;
    };
    // A line end is rewritten only while a block is open. "<_p_>\r\n</_p_>\r\n" holds one such
    // line end, which gives two paragraphs with "&nbsp;" each, while the line end after the block
    // is copied.
    const Case cases[] = {
        {"two lines of one paragraph become two paragraphs", "<_p_>One\r\nTwo</_p_>\r\n",
         "<p class=\"x7\">One</p><p class=\"x7\">Two</p>\r\n"},
        {"an empty paragraph", "<_p_></_p_>\r\n", "<p class=\"x7\">&nbsp;</p>\r\n"},
        {"the empty page", "<_p_>\r\n</_p_>\r\n",
         "<p class=\"x7\">&nbsp;</p><p class=\"x7\">&nbsp;</p>\r\n"},
        {"headlines, the second without a class number",
         "<_h1_>Big</_h1_>\r\n<_h2_>Small</_h2_>\r\n",
         "<p class=\"h1x7\">Big</p>\r\n<p class=\"h2\">Small</p>\r\n"},
        {"a bold run across two blocks", "<_p_>a <b>bold</_p_>\r\n<_h1_>still</b> not</_h1_>\r\n",
         "<p class=\"x7\">a <b>bold</b></p>\r\n<p class=\"h1x7\"><b>still</b> not</p>\r\n"},
        {"runs across a line break, closed innermost first",
         "<_p_><u><i><b>a\r\nb</b></i></u></_p_>",
         "<p class=\"x7\"><u><i><b>a</b></i></u></p><p class=\"x7\"><u><i><b>b</b></i></u></p>"},
        {"an image source gets the user-files prefix",
         "<_p_>x<_img_ src=\"pic.gif\" border=0></_p_>",
         "<p class=\"x7\">x<img src=\"../userfiles/pic.gif\" border=0></p>"},
        {"a source with / stays", "<_p_>x<_img_ src=\"http://a.org/p.gif\" border=0></_p_>",
         "<p class=\"x7\">x<img src=\"http://a.org/p.gif\" border=0></p>"},
        {"a source with @ stays", "<_p_>x<_img_ src=\"me@pic.gif\" border=0></_p_>",
         "<p class=\"x7\">x<img src=\"me@pic.gif\" border=0></p>"},
        {"a line of nothing but an image counts as empty",
         "<_p_><_img_ src=\"pic.gif\" border=0></_p_>",
         "<p class=\"x7\"><img src=\"../userfiles/pic.gif\" border=0>&nbsp;</p>"},
        {"three leading spaces keep their width", "<_p_>   three</_p_>",
         "<p class=\"x7\">&nbsp;&nbsp;&nbsp;three</p>"},
        {"leading spaces of a second line", "<_p_>a\r\n  b c</_p_>",
         "<p class=\"x7\">a</p><p class=\"x7\">&nbsp;&nbsp;b c</p>"},
        {"leading spaces inside a bold run", "<_p_><b>  b</b></_p_>",
         "<p class=\"x7\"><b>&nbsp;&nbsp;b</b></p>"},
        {"a space before and after an image", "<_p_>see <_img_ src=\"i.gif\" border=0> it</_p_>",
         "<p class=\"x7\">see&nbsp;<img src=\"../userfiles/i.gif\" border=0>&nbsp;it</p>"},
        {"spaces before an image with a tag between",
         "<_p_>see  <b><_img_ src=\"i.gif\" border=0></b></_p_>",
         "<p class=\"x7\">see&nbsp;&nbsp;<b><img src=\"../userfiles/i.gif\" border=0></b></p>"},
        {"a link and a link of a nested level",
         "<_p_><_a_ href=\"f10000.htm\" target=\"_top\">Home</_a_> "
         "<_asub_ href=\"m1_1.htm\">Sub</_a_></_p_>",
         "<p class=\"x7\"><a class=\"x7\" href=\"f10000.htm\" target=\"_top\">Home</a> "
         "<a class=\"subx7\" href=\"m1_1.htm\">Sub</a></p>"},
        {"inline HTML with the class markers, bold tags and line ends copied",
         "<_il_><div class=\"__bc__\">Hi  <b>there</b>\r\n"
         "<span class=\"__pc__ __ac__\" _psub_>s</span></div></_il_>\r\n",
         "<div class=\"x7\">Hi  <b>there</b>\r\n"
         "<span class=\"x7 x7\" id=\"psmallx7\">s</span></div>\r\n"},
        {"inline HTML image source and a tag name inside a quoted value",
         "<_il_><img src=\"a.gif\"><a href=\"x_a_y.htm\">l</a></_il_>",
         "<img src=\"../userfiles/a.gif\"><a href=\"x_a_y.htm\">l</a>"},
        {"unknown tags are copied", "<_p_>a<br>b<font size=2>c</font></_p_>",
         "<p class=\"x7\">a<br>b<font size=2>c</font></p>"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows every failing row, named by
    // its what text.
    for (const Case& c : cases) {
        EXPECT_EQ(translatePageText(c.text, styles).html, c.html) << c.what;
    }
}

// The count takes in both spellings of an image tag: two "<_img_" in the paragraph and one "<img"
// in the inline HTML make three.
TEST(PageTextTranslation, CountsTheImagesItWrites) {
    Translation translation = translatePageText(
        "<_p_><_img_ src=\"a.gif\" border=0> and <_img_ src=\"b.gif\" border=0></_p_>\r\n"
        "<_il_><img src=\"c.gif\"></_il_>\r\n",
        styles);
    EXPECT_EQ(translation.images, 3);
}

} // namespace
} // namespace twk::engine
