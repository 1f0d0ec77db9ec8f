/*
 * Compares the HTML and script written for navigation menus with literal text, spaces included. A
 * test sets up a small site with prepare, has the fixture write the menu page without a selection,
 * and inspects either the returned page or the files written along with it. Those files exist only
 * after menuPage has run, so the tests of copies, opened submenus and captions call it first, some
 * of them ignoring its result.
 */
#include "generator/engine/menu_writer.h"
#include "generator/engine/page_names.h"
#include "generator/engine/site_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace twk::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class MenuWriterTest : public SiteTest {
  protected:
    // Writes the menu's own page (and its copies) and returns the page.
    std::string menuPage(std::string_view name) {
        ParsedObj& menu = object(name);
        std::string file = pageFileName(run, menu).name;
        GenFileContext context;
        // The selection -1, -1 asks for the unselected page, which also brings the copies. The
        // generic folder used here is the one read back below as html/_twg.
        genFileOpen(run, folders().generic + file, context);
        writeMenu(run, menu, context, -1, -1);
        tempFileClose(run, context);
        return readSiteFile("html/_twg/" + file);
    }

    std::string serialOf(std::string_view name) { return std::to_string(object(name).serial); }

    // The entries of a menu page as "[NAME]label</a>" with what stands between them.
    static std::string entries(const std::string& page) {
        // Skips the body tag and one character after it, so expected texts start at the first
        // content. A page without a body tag makes substr throw, which fails the test.
        std::string body = page.substr(page.find("<body"));
        body = body.substr(body.find('>') + 2);
        // An anchor tag named ONE shrinks to [ONE]; its label and closing tag stay. The pattern
        // needs an attribute before name and stops at the first closing bracket, so no attribute
        // value may contain one.
        return std::regex_replace(body, std::regex("<a [^>]* name=\"(\\w+)\"[^>]*>"), "[$1]");
    }
};

// The values are chosen for contrast: BG equals ACTBG while FG differs from ACTFG, so only the
// text colour reacts to the mouse. The first name holds a quote and a backslash to exercise
// escaping; TWO and THREE have no name and show their object names.
constexpr std::string_view verticalMenu =
    "default=colframe:menu{150}|content{*}|\r\n"
    "content=genpage:c\r\n"
    "menu=vmenu:one|two|three|\r\n"
    "menu.style=ms\r\n"
    "menu.targetloc=content\r\n"
    "ms=style:bg{#111111}|actbg{#111111}|fg{#000000}|actfg{#ff0000}|selbg{#ffff00}|"
    "selfg{#0000ff}|\r\n"
    "one=menuitem:one_file\r\none.name=Bob's \\ page\r\none_file=genpage:one\r\n"
    "two=menuitem:two_file\r\ntwo_file=genpage:two\r\n"
    "three=menuitem:three_file\r\nthree_file=genpage:three\r\n";

TEST_F(MenuWriterTest, RolloverFunctionsWithoutImages) {
    prepare(verticalMenu);
    std::string page = menuPage("MENU");
    // Without a selection both variables are -1, which matches no anchor id, so all entries react:
    // ff0000 under the mouse, 000000 after it.
    EXPECT_THAT(page, HasSubstr("var aAnchor_1=-1; var aSub_1=-1; "
                                "function mOver_1(id, stat) {    id=id+0;   if (id!=aAnchor_1 && "
                                "id!=aSub_1) { if (document.getElementById) {     "
                                "document.anchors[id].style.color='#ff0000';  }status=stat;    } "
                                "else { status=window.defaultStatus;  }  } "
                                "function mOut_1(id)  {    id=id+0;   if (id!=aAnchor_1 && "
                                "id!=aSub_1) { if (document.getElementById) {     "
                                "document.anchors[id].style.color='#000000'; } } "
                                "status=window.defaultStatus;  } //--> </script> </head> "));
    EXPECT_THAT(page, Not(HasSubstr("backgroundColor"))); // ACTBG equals BG
    EXPECT_THAT(page, Not(HasSubstr("window.document.images")));
}

TEST_F(MenuWriterTest, VerticalEntriesWithEscapedTitleAndLineBreaksBetween) {
    prepare(verticalMenu);
    std::string page = menuPage("MENU");
    // The title attribute and label take the name as it stands, but the script string needs a
    // backslash before the quote and the backslash, or the quote would end the string early.
    EXPECT_THAT(page, HasSubstr("<nobr> <img src=\"../userfiles/void.gif\" width=1 height=1 "
                                "vspace=8 hspace=0><a class=\"x1\" name=\"ONE\" href=\"one_1.htm\" "
                                "target=\"_top\"  title=\"Bob's \\ page\" "
                                "style=\"background-color:#111111;color:#000000;\" "
                                "onMouseOver=\"mOver_1(0, 'Bob\\'s \\\\ page'); return true;\" "
                                "onMouseOut=\"mOut_1(0); return true;\" >Bob's \\ page</a><br> "));
    // The break stands between entries and not after the last one.
    EXPECT_EQ(entries(page),
              "<nobr> <img src=\"../userfiles/void.gif\" width=1 height=1 vspace=8 "
              "hspace=0>[ONE]Bob's \\ page</a><br> <img src=\"../userfiles/void.gif\" "
              "width=1 height=1 vspace=8 hspace=0>[TWO]TWO</a><br> <img "
              "src=\"../userfiles/void.gif\" width=1 height=1 vspace=8 "
              "hspace=0>[THREE]THREE</a> </nobr> </body></html> ");
}

TEST_F(MenuWriterTest, CopiesHighlightTheirEntry) {
    prepare(verticalMenu);
    menuPage("MENU");
    // The digit after c is the zero-based entry index, so this copy has TWO selected, whose anchor
    // number is also 1.
    std::string copy = readSiteFile("html/_twg/f10001c1.htm");
    EXPECT_THAT(copy, HasSubstr("var aAnchor_1=1; "));
    EXPECT_THAT(copy, HasSubstr("name=\"TWO\" href=\"two_1.htm\" target=\"_top\"  title=\"TWO\" "
                                "style=\"background-color:#ffff00;color:#0000ff;\""));
    EXPECT_THAT(copy, HasSubstr("name=\"ONE\" href=\"one_1.htm\" target=\"_top\"  title=\"Bob's "
                                "\\ page\" style=\"background-color:#111111;color:#000000;\""));
}

TEST_F(MenuWriterTest, FiveCopiesForTwoEntriesAndASubmenuOfThree) {
    prepare("default=colframe:menu{150}|content{*}|\r\n"
            "content=genpage:c\r\n"
            "menu=vmenu:item|sub|\r\n"
            "menu.targetloc=content\r\n"
            "item=menuitem:item_file\r\nitem_file=genpage:i\r\n"
            "sub=submenu:s1|s2|s3|\r\nsub.target=sub_file\r\nsub_file=genpage:s\r\n"
            "s1=menuitem:s1_file\r\ns1_file=genpage:s1\r\n"
            "s2=menuitem:s2_file\r\ns2_file=genpage:s2\r\n"
            "s3=menuitem:s3_file\r\ns3_file=genpage:s3\r\n");
    menuPage("MENU");
    // Pads the serial to four digits, so 7 would give f10007. This holds for serials of at most
    // four digits.
    std::string sub = "f1" + std::string(4 - serialOf("SUB").size(), '0') + serialOf("SUB");
    // The five copies are c0 for ITEM, the submenu's own file for SUB opened, and c0 to c2 for its
    // entries; the unselected page makes six files. ElementsAre also fails on a surplus file.
    EXPECT_THAT(filesIn("html/_twg"), ElementsAre("f10001.htm", "f10001c0.htm", sub + ".htm",
                                                  sub + "c0.htm", sub + "c1.htm", sub + "c2.htm"));
    // This copy has S2 selected. Anchors count in page order: ITEM 0, SUB 1, S1 2, S2 3.
    std::string opened = readSiteFile("html/_twg/" + sub + "c1.htm");
    EXPECT_THAT(opened, HasSubstr("var aAnchor_1=3; ")); // a + b + 1 with a 1, b 1
    EXPECT_THAT(opened, HasSubstr("hspace=4><a class=\"subx1\" name=\"S2\""));
}

TEST_F(MenuWriterTest, HorizontalMenuSeparatorsAndTheSubmenuRow) {
    prepare("default=rowframe:menu{30}|content{*}|\r\n"
            "content=genpage:c\r\n"
            "menu=hmenu:a|sub|c|\r\n"
            "menu.targetloc=content\r\n"
            "a=menuitem:a_file\r\na_file=genpage:a\r\n"
            "sub=submenu:x|y|\r\nsub.target=sub_file\r\nsub_file=genpage:s\r\n"
            "x=menuitem:x_file\r\nx_file=genpage:x\r\n"
            "y=menuitem:y_file\r\ny_file=genpage:y\r\n"
            "c=menuitem:c_file\r\nc_file=genpage:c\r\n");
    EXPECT_EQ(entries(menuPage("MENU")), "[A]A</a>&nbsp;&middot;&nbsp;[SUB]SUB</a>&nbsp;&middot;"
                                         "&nbsp;[C]C</a></body></html> ");
    std::string opened = readSiteFile("html/_twg/" + pageFileName(run, object("SUB")).name);
    // The submenu row follows the complete top row, so A, SUB and C keep the anchor numbers 0 to
    // 2.
    EXPECT_EQ(entries(opened), "[A]A</a>&nbsp;&middot;&nbsp;[SUB]SUB</a>&nbsp;&middot;&nbsp;[C]C"
                               "</a><br> [X]X</a> &nbsp;&middot;&nbsp;[Y]Y</a> </body></html> ");
    EXPECT_THAT(opened, HasSubstr("var aSub_1=1; ")); // a + anchor offset for a row
}

TEST_F(MenuWriterTest, BulletsSwapUnderTheMouse) {
    prepare("default=colframe:menu{150}|content{*}|\r\n"
            "content=genpage:c\r\n"
            "menu=vmenu:one|\r\n"
            "menu.targetloc=content\r\n"
            "menu.menuitembullet=dot\r\nmenu.activemenuitembullet=dotactive\r\n"
            "one=menuitem:one_file\r\none_file=genpage:one\r\n"
            "dot=image:dot.gif{8,8}|\r\ndotactive=image:dotactive.gif{8,8}|\r\n");
    std::string page = menuPage("MENU");
    // The name ending in 0 holds the normal bullet, the one ending in 1 the active bullet. sIInd
    // is read in the head, before the body adds its images, and serves as the offset for the image
    // numbers passed to the functions.
    EXPECT_THAT(page, HasSubstr("var sIInd=document.images.length; m1_1_0 =  new Image(); "
                                "m1_1_0.src = \"../userfiles/dot.gif\"; m1_1_1 =  new Image(); "
                                "m1_1_1.src = \"../userfiles/dotactive.gif\"; var aAnchor_1"));
    EXPECT_THAT(
        page,
        HasSubstr("function mOver_1(id, stat, mImg, mId) {    id=id+0;   if "
                  "(id!=aAnchor_1 && id!=aSub_1) { "
                  "window.document.images[mImg+sIInd].src=mId.src; if (document.getElementById)"));
    // The spacer is image 0, the bullet image 1.
    EXPECT_THAT(page, HasSubstr("hspace=0><img src=\"../userfiles/dot.gif\" width=8 height=8 "
                                "border=0><a "));
    // The first argument is the anchor number, the 1 is the image number. Moving in passes the
    // active picture, moving out the normal one.
    EXPECT_THAT(page, HasSubstr("onMouseOver=\"mOver_1(0, 'ONE', 1, m1_1_1); return true;\" "
                                "onMouseOut=\"mOut_1(0, 1, m1_1_0); return true;\""));
}

TEST_F(MenuWriterTest, MenuEntriesWithATitleLocationGetCaptionPages) {
    prepare("default=rowframe:caption{40}|body{*}|\r\n"
            "body=colframe:menu{150}|content{*}|\r\n"
            "content=genpage:c\r\n"
            "menu=vmenu:group|\r\n"
            "menu.targetloc=content\r\n"
            "menu.titleloc=caption\r\n"
            "group=vmenu:leaf|\r\ngroup.title=Our group|\r\ngroup.target=group_file\r\n"
            "group_file=genpage:g\r\n"
            "leaf=menuitem:leaf_file\r\nleaf_file=genpage:l\r\n");
    menuPage("MENU");
    // The caption file is the frame name plus t and the entry index, 0 for GROUP. Its title ends
    // in a bar in the site text, which the caption must not show.
    std::string caption = readSiteFile("html/_twg/" + frameName(run, object("MENU")) + "t0.htm");
    EXPECT_THAT(caption, HasSubstr("<p> <nobr>Our group</nobr> </p> </body> </html> "));
}

} // namespace
} // namespace twk::engine
