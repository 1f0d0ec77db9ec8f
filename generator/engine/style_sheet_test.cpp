/*
 * Checks the way from parsed STYLE values to the text of the style sheet and the class names in
 * tags, and the slot storage beneath it. The sheet cases parse a small source and call
 * computeStyles before they look at blocks or call writeHeadRules, because the rules are taken
 * from the computed blocks. Expected class numbers rest on serials: the root object appears as x0,
 * other serials are asked for by name. Sheet and written selectors belong to the run, so several
 * writeHeadRules calls in one case add to the same text.
 */
#include "generator/engine/style_sheet.h"
#include "generator/engine/writer_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace twk::engine {
namespace {

using ::testing::ElementsAre;

class StyleSheetTest : public WriterTest {
  protected:
    std::string styleSheet() const { return run.state().styleSheet; }

    // The selectors of gen.css, in order.
    std::vector<std::string> selectors() const {
        std::vector<std::string> found;
        std::istringstream lines(styleSheet());
        for (std::string line; std::getline(lines, line);) {
            // Rules end in "\r\n" and getline splits at "\n" only; cutting at " {" removes the
            // carriage return together with the properties.
            found.push_back(line.substr(0, line.find(" {")));
        }
        return found;
    }

    std::string serialOf(std::string_view name) { return std::to_string(object(name).serial); }
};

// Sharing a STYLE object does not mean sharing a class: each page copies the values and is
// numbered by its own serial. "page" and "Page" name the same style, as the lookup is in upper
// case.
TEST_F(StyleSheetTest, TwoPagesWithTheSameStyleGetTwoClassesWithTheSameRules) {
    parse("root=rowframe:one{*}|two{*}|\r\n"
          "one=genpage:one\r\n"
          "one.style=page\r\n"
          "two=genpage:two\r\n"
          "two.style=Page\r\n"
          "page=style:fg{#a0b0c0}|bg{white}|font{sans}|fontsize{12}|\r\n"
          "sans=font:Arial,Helvetica|\r\n");
    computeStyles();
    writeHeadRules(run, object("ONE"));
    writeHeadRules(run, object("TWO"));

    // Left without the closing brace, so that the td rule can add its vertical alignment. The
    // properties follow the order of the rule table, not that of the STYLE value, and "white"
    // becomes WHITE because no colour of that name exists.
    const std::string body = " { FONT-FAMILY: Arial,Helvetica; FONT-SIZE: 12px; COLOR: #a0b0c0; "
                             "background-color: WHITE;";
    std::string expected;
    for (const std::string& n : {serialOf("ONE"), serialOf("TWO")}) {
        expected += "body.x" + n + body + " }\r\n";
        expected += "table.x" + n + body + " }\r\n";
        expected += "td.x" + n + body + " vertical-align:top; }\r\n";
    }
    EXPECT_EQ(styleSheet(), expected);
    EXPECT_EQ(className(&object("ONE").style), "x" + serialOf("ONE"));
    EXPECT_EQ(classAttribute(&object("TWO").style), " class=\"x" + serialOf("TWO") + "\"");
}

TEST_F(StyleSheetTest, ObjectWithoutOwnStyleCarriesItsParentsClassAndWritesNoRule) {
    parse("root=rowframe:body{*}|\r\n"
          "root.style=frame\r\n"
          "body=genpage:b\r\n"
          "frame=style:fg{red}|\r\n");
    computeStyles();
    writeHeadRules(run, *run.root());
    std::string rootRules = styleSheet();
    // BODY has taken over class 0 with the values of its parent, so its selectors are the ones
    // already written and the sheet must not grow.
    writeHeadRules(run, object("BODY"));
    writeHeadRules(run, *run.root()); // every selector once per run

    EXPECT_EQ(rootRules, "body.x0 { COLOR: RED; }\r\n"
                         "table.x0 { COLOR: RED; }\r\n"
                         "td.x0 { COLOR: RED; vertical-align:top; }\r\n");
    EXPECT_EQ(styleSheet(), rootRules);
    EXPECT_EQ(classAttribute(&object("BODY").style), " class=\"x0\"");
}

TEST_F(StyleSheetTest, PageWithoutAnyStyleGetsTheBareRulesOnce) {
    parse("root=genpage:home\r\n");
    computeStyles();
    writeHeadRules(run, *run.root());
    writeHeadRules(run, *run.root());
    // Without a class number the selectors are bare. Even a block without values gets its rules,
    // and the second call adds none.
    EXPECT_EQ(styleSheet(), "body { }\r\ntable { }\r\ntd { vertical-align:top; }\r\n");
    EXPECT_EQ(classAttribute(&run.root()->style), "");
    EXPECT_EQ(classAttribute(&run.root()->style, "h1"), " class=\"h1\"");
}

TEST_F(StyleSheetTest, ColoursAndFontsAreLookedUpByName) {
    // One value for each way through the lookup: hfg is found and gives the colour in its own
    // case, values with "#" stay untouched, and unknown names come back in upper case.
    parse("hfg=color:#00ff00\r\n"
          "root=genpage:home\r\n"
          "root.style=look\r\n"
          "look=style:fg{hfg}|bg{#a0b0c0}|actbg{Unknown}|selfg{#FFEEDD}|font{nofont}|\r\n");
    computeStyles();
    const StyleBlock& block = run.root()->style;
    EXPECT_EQ(block.slot(styleSlot::fg), "#00ff00");
    EXPECT_EQ(block.slot(styleSlot::bg), "#a0b0c0");
    EXPECT_EQ(block.slot(styleSlot::actBg), "UNKNOWN");
    EXPECT_EQ(block.slot(styleSlot::selFg), "#FFEEDD");
    EXPECT_EQ(block.slot(styleSlot::font), "NOFONT");
}

// The image of root also reaches its anchor block, whose rule must leave it out and so stays
// empty. OTHER replaces the inherited image by "None", which must not show up as a url.
TEST_F(StyleSheetTest, BackgroundImagesOnlyInBodyTableAndCellRules) {
    parse("root=rowframe:other{*}|\r\n"
          "root.style=pic\r\n"
          "root.anchor=pic\r\n"
          "other=genpage:o\r\n"
          "other.style=nopic\r\n"
          "pic=style:bgimage{../userfiles/bg.jpg}|\r\n"
          "nopic=style:bgimage{None}|fg{#123456}|\r\n");
    computeStyles();
    writeHeadRules(run, *run.root());
    writeHeadRules(run, object("OTHER"));
    std::string n = serialOf("OTHER");
    EXPECT_EQ(styleSheet(),
              "body.x0 { BACKGROUND-IMAGE: url(../userfiles/bg.jpg); }\r\n"
              "table.x0 { BACKGROUND-IMAGE: url(../userfiles/bg.jpg); }\r\n"
              "td.x0 { BACKGROUND-IMAGE: url(../userfiles/bg.jpg); vertical-align:top; }\r\n"
              "a.x0 { }\r\n"
              "body.x" +
                  n +
                  " { COLOR: #123456; }\r\n"
                  "table.x" +
                  n +
                  " { COLOR: #123456; }\r\n"
                  "td.x" +
                  n + " { COLOR: #123456; vertical-align:top; }\r\n");
    // OTHER's link block took root's class, so "a.x0" stands once
    EXPECT_EQ(className(subStyle(object("OTHER"), SubStyle::anchor)), "x0");
}

TEST_F(StyleSheetTest, SelectorsOfEverySubStyle) {
    parse("root=genpage:home\r\n"
          "root.style=s\r\n"
          "root.anchor=s\r\nroot.subanchor=s\r\nroot.p=s\r\nroot.h1=s\r\nroot.h2=s\r\n"
          "root.psmall=s\r\nroot.bold=s\r\nroot.fixed=s\r\n"
          "s=style:fg{#010203}|\r\n");
    computeStyles();
    writeHeadRules(run, *run.root());
    // The order is that of the head rules, not of the attributes in the source, with the dependent
    // rules directly behind "body" and "p". Selectors with a class or id of their own take "x0"
    // without a further dot.
    EXPECT_THAT(selectors(),
                ElementsAre("body.x0", "table.x0", "td.x0", "a.x0", "a.subx0", "p.x0", "td.x0p",
                            "p.h1x0", "p.h2x0", "#psmallx0", "bold.x0", "fixed.x0"));
}

TEST_F(StyleSheetTest, MarginsPaddingAndAlignment) {
    parse("root=genpage:home\r\n"
          "root.p=m\r\n"
          "root.anchor=m\r\n"
          "m=style:marginleft{5}|margintop{6}|textalign{center}|lineheight{18}|\r\n");
    computeStyles();
    writeHeadRules(run, *run.root());
    // Only p and anchor have values here, so the main rules stay bare. The anchor rule keeps the
    // line height but drops margins and alignment; the cell paragraph doubles each margin as
    // padding and has no alignment.
    EXPECT_EQ(styleSheet(), "body { }\r\ntable { }\r\ntd { vertical-align:top; }\r\n"
                            "a.x0 { line-height: 18px; }\r\n"
                            "p.x0 { line-height: 18px; margin-left: 5px; margin-top: 6px;"
                            " text-align: center; alignement: center; }\r\n"
                            "td.x0p { line-height: 18px; margin-left: 5px; padding-left: 5px;"
                            " margin-top: 6px; padding-top: 6px; }\r\n");
}

// "derived" takes 10 from "base" and then sets 14 itself, so the later item wins. "early" refers
// to a style that is read after it, so the background of "late" must not arrive.
TEST_F(StyleSheetTest, ReferenceCopiesAnEarlierStyleOnly) {
    parse("root=rowframe:a{*}|b{*}|\r\n"
          "a=genpage:a\r\na.style=derived\r\n"
          "b=genpage:b\r\nb.style=early\r\n"
          "base=style:fg{#111111}|fontsize{10}|\r\n"
          "derived=style:ref{base}|fontsize{14}|\r\n"
          "early=style:ref{late}|fg{#222222}|\r\n"
          "late=style:bg{#333333}|\r\n");
    computeStyles();
    EXPECT_EQ(object("A").style.slot(styleSlot::fg), "#111111");
    EXPECT_EQ(object("A").style.slot(styleSlot::fontSize), "14");
    EXPECT_EQ(object("B").style.slot(styleSlot::bg), "");
    EXPECT_EQ(object("B").style.slot(styleSlot::fg), "#222222");
}

TEST_F(StyleSheetTest, SubStylesOfTheParentKeepTheParentsClass) {
    parse("root=rowframe:page{*}|mine{*}|\r\n"
          "root.anchor=link\r\n"
          "page=genpage:p\r\n"
          "mine=genpage:m\r\n"
          "mine.anchor=other\r\n"
          "link=style:fg{#0000ff}|\r\n"
          "other=style:fg{#ff0000}|\r\n");
    computeStyles();
    EXPECT_EQ(classAttribute(subStyle(object("PAGE"), SubStyle::anchor)), " class=\"x0\"");
    // MINE first inherits #0000ff with class 0; its own anchor style then changes the colour, and
    // that change gives the block the serial of MINE.
    EXPECT_EQ(classAttribute(subStyle(object("MINE"), SubStyle::anchor)),
              " class=\"x" + serialOf("MINE") + "\"");
    EXPECT_EQ(subStyle(object("MINE"), SubStyle::anchor)->slot(styleSlot::fg), "#ff0000");
    EXPECT_EQ(subStyle(object("PAGE"), SubStyle::h1), nullptr);
}

TEST_F(StyleSheetTest, PageShownByAMenuTakesTheStyleOfItsFrame) {
    parse("root=rowframe:navi{100}|main{*}|\r\n"
          "main.style=framestyle\r\n"
          "main.p=framestyle\r\n"
          "navi=vmenu:entry|\r\n"
          "entry=menuitem:x|\r\n"
          "entry.targetloc=main\r\n"
          "entry.target=page\r\n"
          "page=genpage:p\r\n"
          "page.style=own\r\n"
          "framestyle=style:bg{#ffffff}|fg{#000000}|\r\n"
          "own=style:fg{#333333}|\r\n");
    computeStyles();
    // Needs the computed styles of both MAIN and PAGE. For ENTRY the search starts at the entry
    // itself, whose TARGETLOC leads to MAIN, and MAIN then fills the page named by TARGET.
    walkInPassOrder(run.root(), [&](ParsedObj& record) { applyLocationStyles(run, record); });
    const ParsedObj& page = object("PAGE");
    EXPECT_EQ(page.style.slot(styleSlot::bg), "#ffffff");
    EXPECT_EQ(page.style.slot(styleSlot::fg), "#333333"); // its own property stays
    EXPECT_EQ(className(&page.style), "x" + serialOf("PAGE"));
    ASSERT_NE(subStyle(page, SubStyle::p), nullptr);
    // PAGE had no paragraph block, so the one created for it was empty and took the class of MAIN
    // along with the values.
    EXPECT_EQ(className(subStyle(page, SubStyle::p)), "x" + serialOf("MAIN"));
}

// The slots share one text: changing one, longer or shorter, leaves its neighbours as they were.
TEST(StyleBlockTest, ASlotChangedInPlaceKeepsTheOthers) {
    StyleBlock block;
    EXPECT_FALSE(block.holdsValue());
    block.setSlot(styleSlot::classNumber, "12");
    // The text is 2 bytes long and the class number accounts for both, so no property value is
    // left.
    EXPECT_FALSE(block.holdsValue());
    block.setSlot(styleSlot::bg, "#ffffff");
    block.setSlot(styleSlot::font, "Arial");
    block.setSlot(styleSlot::bgImage, "back.gif");
    // Grows the font from 5 to 26 bytes in the middle of the shared text; the next line shrinks
    // the background from 7 to 3. All later slot ends have to move by the same difference.
    block.setSlot(styleSlot::font, "Arial,Helvetica,sans-serif");
    block.setSlot(styleSlot::bg, "red");
    // 300 characters are cut to the slot limit of 255 before they are stored.
    block.setSlot(styleSlot::fontSize, std::string(300, '9'));
    EXPECT_TRUE(block.holdsValue());
    EXPECT_EQ(block.slot(styleSlot::bg), "red");
    EXPECT_EQ(block.slot(styleSlot::fg), "");
    EXPECT_EQ(block.slot(styleSlot::font), "Arial,Helvetica,sans-serif");
    EXPECT_EQ(block.slot(styleSlot::fontSize), std::string(StyleBlock::slotLimit, '9'));
    EXPECT_EQ(block.slot(styleSlot::classNumber), "12");
    EXPECT_EQ(block.slot(styleSlot::bgImage), "back.gif");
    block.setSlot(styleSlot::font, "");
    // The new text is a view into the block's own string, taken from the very slot being replaced,
    // so this also covers input that overlaps the storage it changes.
    block.setSlot(styleSlot::fontSize, block.slot(styleSlot::fontSize).substr(0, 2));
    EXPECT_EQ(block.slot(styleSlot::font), "");
    EXPECT_EQ(block.slot(styleSlot::fontSize), "99");
    EXPECT_EQ(block.slot(styleSlot::bgImage), "back.gif");
}

} // namespace
} // namespace twk::engine
