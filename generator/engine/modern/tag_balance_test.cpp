#include "generator/engine/modern/modern_page_text.h"
#include "generator/engine/modern/tag_balance.h"

#include <gtest/gtest.h>

namespace twk::engine {
namespace {

TEST(TagBalanceTest, PiecesLeaveThePageAroundThemWhole) {
    struct Case {
        std::string_view html;
        std::string_view balanced;
    };
    const Case cases[] = {
        {"<b>bold", "<b>bold</b>"},
        {"</div>text</main>", "text"},
        {"<div><b><i>open", "<div><b><i>open</i></b></div>"},
        // void elements stay, their closing tags are stray
        {"a<br>b<img src=\"x.gif\" alt=\"x\"></img></br><hr/>",
         "a<br>b<img src=\"x.gif\" alt=\"x\"><hr/>"},
        {"<ul><li>a<ul><li>b</ul></ul>", "<ul><li>a<ul><li>b</li></ul></li></ul>"},
        // closed in the wrong order: formatting elements go on with the next text or inline
        // element, others do not
        {"<b><i>x</b>y</i>", "<b><i>x</i></b><i>y</i>"},
        {"<div><b>x</div>y</b>z", "<div><b>x</b></div><b>y</b>z"},
        {"<b><i>x</b></i>y<br>", "<b><i>x</i></b>y<br>"},
        {"<div><span>x</div>y</span>", "<div><span>x</span></div>y"},
        {"<a href=\"m1_1.htm\"><div>x</a>", "<a href=\"m1_1.htm\"><div>x</div></a>"},
        // elements ended by the start of the next one, as browsers end them
        {"<p>one<p>two<div>three", "<p>one</p><p>two</p><div>three</div>"},
        {"<p><b>a<ul><li>b<li><i>c</ul>",
         "<p><b>a</b></p><ul><li><b>b</b></li><li><b><i>c</i></b></li></ul>"},
        {"<table><tr><td>a<td>b<tr><td>c</table>",
         "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>"},
        // names in any letter case, ">" inside a quoted value, "/>" on an element that
        // has content
        {"<DIV class=\"a>b\">x</Div>", "<DIV class=\"a>b\">x</div>"},
        {"<span/>x", "<span/>x</span>"},
        // comments, declarations and raw text run to their end, which is added when missing
        {"<!-- note", "<!-- note -->"},
        {"<!DOCTYPE html><!-- </div> --><b>", "<!DOCTYPE html><!-- </div> --><b></b>"},
        {"<script>if (a < b) x(\"</div>\");", "<script>if (a < b) x(\"</div>\");</script>"},
        {"<STYLE>p{}</style ><b>x</b>", "<STYLE>p{}</style ><b>x</b>"},
        {"<textarea><b></textareas></textarea>x", "<textarea><b></textareas></textarea>x"},
        // a "<" that starts no complete tag would take the page's next tag for its end
        {"a < b <b", "a &lt; b &lt;b"},
        {"<a href=\"x>y", "&lt;a href=\"x>y"},
        {"1 <3 </ 4 <>", "1 &lt;3 &lt;/ 4 &lt;>"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(balancedHtml(c.html), c.balanced) << c.html;
    }
}

// The pages for phones balance the inline HTML of each block on its own; the blocks of text
// nest their runs already, and the other variants pass inline HTML through as it stands.
TEST(TagBalanceTest, EachInlineBlockOfAPageTextIsBalanced) {
    struct Case {
        std::string_view text;
        std::string_view html;
    };
    const Case cases[] = {
        {"<_il_><b>bold</_il_>\r\n<_p_>after</_p_>\r\n", "<b>bold</b>\n<p>after</p>\n"},
        {"<_il_><div>open</_il_>\r\n<_il_></div>x</_il_>\r\n", "<div>open</div>\nx\n"},
        {"<_il_><_p_>a<b>b</_il_>", "<p>a<b>b</b></p>\n"},
        {"<_p_><b>a</b></div></_p_>\r\n", "<p><b>a</b></p>\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translateModernPageText(c.text, {}).html, c.html) << c.text;
    }
}

} // namespace
} // namespace twk::engine
