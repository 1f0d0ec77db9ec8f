/*
 * Runs the generator on small site descriptions and compares the written pages of both variants,
 * the framesets under html/_twg and the composite tables under html/_twt. A test describes the
 * tree, may add page texts, calls generate() and only then reads files, since the pages exist only
 * after that run. Expected file names rest on serials: the root has 0 and the objects of its list
 * follow from 1, so inserting an object into a description shifts the names expected here.
 */
#include "generator/engine/site_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace twk::engine {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The opening of outer and nested layout tables in the composite page, shared so that the
// expectations hold both to the same text.
constexpr std::string_view table =
    "<table cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" height=\"100%\"> ";
// What follows the rows or cols attribute in a frameset tag, the same for both directions.
constexpr std::string_view framesetEnd = " border=0 framespacing=0 frameborder=0 > ";

class FramesTest : public SiteTest {
  protected:
    // The name has to match the one after "genpage:" in the description, so "head" is stored as
    // twp/head.twp.
    void pageText(const std::string& name, std::string_view text) const {
        writeSiteFile("twp/" + name + ".twp", text);
    }
};

TEST_F(FramesTest, DesignersOuterFrameInBothVariants) {
    // The root is serial 0, main_header 1 and main_body 2. In language 1 this gives f10000, f10001
    // and f10002.
    describe("default=rowframe:main_header{80}|main_body{*}|\r\n"
             "title=title:Our Site\r\n"
             "main_header=genpage:head\r\n"
             "main_body=genpage:body\r\n");
    pageText("head", "<_p_>H</_p_>\r\n");
    pageText("body", "<_p_>B</_p_>\r\n");
    // Stops the test when the run fails, as the reads below would have no output to look at.
    ASSERT_EQ(generate(), 0);

    std::string generic = readSiteFile("html/_twg/f10000.htm");
    EXPECT_THAT(generic, HasSubstr("<title>Our Site</title>"));
    // The fixed height of 80 brings noresize and scrolling=no to the first frame, while the "*"
    // frame gets neither.
    EXPECT_THAT(generic, HasSubstr("</head> <frameset rows=\"80,*\"" + std::string(framesetEnd) +
                                   "<frame src=\"f10001.htm\" name=\"f10001\" noresize "
                                   "scrolling=no> <frame src=\"f10002.htm\" name=\"f10002\"> "
                                   "</frameset> <body topmargin="));

    std::string composite = readSiteFile("html/_twt/f10000.htm");
    EXPECT_THAT(composite, HasSubstr("<title>Our Site</title>"));
    EXPECT_THAT(composite, HasSubstr("<meta NAME=\"robots\" CONTENT=\"INDEX,FOLLOW\">"));
    // The composite page can send the browser to the frameset page of the same name, so the root
    // needs one file name in both folders.
    EXPECT_THAT(composite, HasSubstr("\twindow.location.replace(\"../_twg/f10000.htm\"); } "));
    EXPECT_THAT(composite, HasSubstr(std::string(table) + "<tr><td height=\"80\"> <p>H</p>\r\n"
                                                          "</td></tr> <tr><td> <p>B</p>\r\n"
                                                          "</td></tr> </table> </body></html> "));
}

TEST_F(FramesTest, FrameAttributesFromTheParameters) {
    describe("default=rowframe:a{80,scrolling=auto}|b{80}|c{*}|\r\n"
             "a=genpage:a\r\nb=genpage:b\r\nc=genpage:c\r\n");
    ASSERT_EQ(generate(), 0);
    std::string generic = readSiteFile("html/_twg/f10000.htm");
    // Only the size goes into rows; the scrolling parameter of the first frame belongs to its own
    // tag.
    EXPECT_THAT(generic, HasSubstr("rows=\"80,80,*\""));
    // An attribute given in the parameters takes the place of both defaults of a fixed size:
    // noresize is gone as well as scrolling=no.
    EXPECT_THAT(generic, HasSubstr("<frame src=\"f10001.htm\" name=\"f10001\" scrolling=auto> "));
    EXPECT_THAT(generic,
                HasSubstr("<frame src=\"f10002.htm\" name=\"f10002\" noresize scrolling=no> "));
    EXPECT_THAT(generic, HasSubstr("<frame src=\"f10003.htm\" name=\"f10003\"> "));
}

TEST_F(FramesTest, UndefinedFrameChildGetsAnEmptyPage) {
    describe("default=rowframe:top{50}|nothing{*}|\r\ntop=genpage:t\r\n");
    pageText("t", "<_p_>T</_p_>\r\n");
    ASSERT_EQ(generate(), 0);
    // The empty page is named without the language digit, f0002 for serial 2, while the frame
    // itself keeps the name f10002.
    std::string empty = readSiteFile("html/_twg/f0002.htm");
    EXPECT_THAT(empty, HasSubstr("<body topmargin=\"0\" leftmargin=\"0\" marginwidth=\"0\" "
                                 "marginheight=\"0\" > &nbsp; </body> </html> "));
    EXPECT_THAT(readSiteFile("html/_twg/f10000.htm"),
                HasSubstr("<frame src=\"f0002.htm\" name=\"f10002\"> "));
    EXPECT_THAT(readSiteFile("html/_twt/f10000.htm"), HasSubstr("<tr><td> &nbsp; </td></tr>"));
}

TEST_F(FramesTest, NestedDivisionStandsInsideTheOuterFramesetFile) {
    describe("default=rowframe:a{50}|inner{*}|\r\n"
             "a=genpage:a\r\n"
             "inner=colframe:b{100}|c{*}|\r\n"
             "b=genpage:b\r\nc=genpage:c\r\n");
    pageText("b", "<_p_>B</_p_>\r\n");
    ASSERT_EQ(generate(), 0);
    // Serials run a=1, inner=2, b=3, c=4, so the nested frameset holds f10003 and f10004.
    EXPECT_THAT(readSiteFile("html/_twg/f10000.htm"),
                HasSubstr("<frame src=\"f10001.htm\" name=\"f10001\" noresize scrolling=no> "
                          "<frameset cols=\"100,*\"" +
                          std::string(framesetEnd) +
                          "<frame src=\"f10003.htm\" name=\"f10003\" noresize scrolling=no> "
                          "<frame src=\"f10004.htm\" name=\"f10004\"> </frameset> </frameset> "));
    // The inner division is written in place within f10000.htm and gets no file of its own.
    EXPECT_FALSE(exists("html/_twg/f10002.htm"));
    EXPECT_THAT(readSiteFile("html/_twt/f10000.htm"),
                HasSubstr("<tr><td> " + std::string(table) + "<tr> <td width=\"100\"> " +
                          std::string(table) + "<tr><td> <p>B</p>\r\n</td></tr></table> </td> "));
}

TEST_F(FramesTest, ImageFramePageAndFileCell) {
    describe("default=colframe:pic{200}|doc{*}|\r\n"
             "pic=image:photo.jpg{200,100}|\r\n"
             "doc=file:manual.pdf|\r\n");
    ASSERT_EQ(generate(), 0);
    // A file frame points straight at the user file, whereas an image frame needs a generated page
    // around the picture.
    EXPECT_THAT(readSiteFile("html/_twg/f10000.htm"),
                HasSubstr("<frame src=\"f0001.htm\" name=\"f10001\" noresize scrolling=no> "
                          "<frame src=\"../userfiles/manual.pdf\" name=\"f10002\"> "));
    EXPECT_THAT(readSiteFile("html/_twg/f0001.htm"),
                HasSubstr("<img src=\"../userfiles/photo.jpg\" width=200 height=100> "));
    // A table cell cannot load a document by itself, so the composite page embeds the file in an
    // iframe.
    EXPECT_THAT(readSiteFile("html/_twt/f10000.htm"),
                HasSubstr("<iframe src=\"../userfiles/manual.pdf\" width=\"100%\" height=\"100%\" "
                          "align=\"left\" hspace=\"0\" vspace=\"0\" border=\"0\" frameborder=\"0\" "
                          "framespacing=\"0\">iFrame</iframe>&nbsp;"));
}

TEST_F(FramesTest, RootThatIsNoDivisionWritesNoCompositeAndNoEntryPage) {
    describe("home=genpage:home\r\nmenu=vmenu:a|\r\na=menuitem:a_file\r\na_file=genpage:a\r\n");
    pageText("home", "<_p_>Home</_p_>\r\n");
    ASSERT_EQ(generate(), 0);
    EXPECT_TRUE(exists("html/_twg/f10000.htm"));
    EXPECT_TRUE(exists("html/_twg/f10001.htm")); // the menu page
    // The style sheet is still written for the script variant; only its pages are absent.
    EXPECT_EQ(filesIn("html/_twt"), std::vector<std::string>{"gen.css"});
    EXPECT_FALSE(exists("html/default.htm"));
    EXPECT_FALSE(exists("html/index.html"));
}

} // namespace
} // namespace twk::engine
