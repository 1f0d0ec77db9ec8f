/*
 * Every test parses a small site description into the run, lets one writer function fill a page
 * file and checks the bytes read back, either whole or by the part that matters. The helper page()
 * is the common path: it opens a numbered file, calls the writer, closes and reads the file.
 * Output that outlives one page, such as the style sheet and the image counter, is checked in the
 * run's state, and messages in traces. Tests that expect style classes or rules call computeStyles
 * after parsing and before writing.
 */
#include "generator/engine/output_files.h"
#include "generator/engine/page_writer.h"
#include "generator/engine/writer_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace twk::engine {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Expected only while the site has no _metaa.twp; the text of that file takes the place of this
// line.
constexpr std::string_view contentType =
    "<meta http-equiv=\"content-type\" content=\"text/html;charset=iso-8859-1\">\r\n";
const std::string defaultGenerator =
    "<meta name=\"generator\" content=\"" + std::string(defaultGeneratorText) + "\">\r\n\r\n";
constexpr std::string_view noIndex = "<meta NAME=\"robots\" CONTENT=\"NOINDEX,NOFOLLOW\">\r\n";
constexpr std::string_view index = "<meta NAME=\"robots\" CONTENT=\"INDEX,FOLLOW\">\r\n";
// The blanks around the closing ">" are part of the expected bytes.
constexpr std::string_view bodyMargins =
    " topmargin=\"0\" leftmargin=\"0\" marginwidth=\"0\" marginheight=\"0\" > ";

class PageWriterTest : public WriterTest {
  protected:
    // The bytes that write puts into a fresh page file.
    std::string page(const std::function<void(GenFileContext&)>& write) {
        // The counter goes up before use, giving t1.htm, t2.htm and so on, so a test that writes
        // several pages never reads back an earlier one.
        std::string relative = "html/_twg/t" + std::to_string(++pages_) + ".htm";
        GenFileContext context;
        genFileOpen(run, site(relative), context);
        write(context);
        // The file is read back only after the close, which may itself leave a "tempFileClose: "
        // message in traces.
        tempFileClose(run, context);
        return readSiteFile(relative);
    }

    std::string head(const std::optional<std::string>& title, int language, bool robots) {
        // No title must stay different from an empty one: nullopt makes writeHead leave out the
        // title and the visitor lines together.
        std::optional<ValueText> text = title ? std::optional(ValueText(*title)) : std::nullopt;
        return page([&](GenFileContext& file) { writeHead(run, file, text, language, robots); });
    }

  private:
    int pages_ = 0;
};

TEST_F(PageWriterTest, HeadWithoutMetaTexts) {
    parse("root=genpage:home\r\n");
    // Without a language object there is no content-language line, and without a title the robots
    // line directly follows the generator line.
    EXPECT_EQ(head(std::nullopt, 1, false), "<html>\r\n<head>\r\n" + std::string(contentType) +
                                                defaultGenerator + std::string(noIndex));
    EXPECT_THAT(traces, Contains("Info: file open error on <" + site("twp/_metaa.twp") +
                                 "> - no _metaa.twp text will be inserted..."));
}

TEST_F(PageWriterTest, HeadWithTitleLanguageAndBuiltInVisitorLines) {
    parse("root=genpage:home\r\nsite=language:de|en|\r\n");
    // Languages count from 1, so language 2 of "de|en|" gives "en".
    EXPECT_EQ(head("My Site", 2, true),
              "<html>\r\n<head>\r\n" + std::string(contentType) +
                  "<meta http-equiv=\"content-language\" content=\"en\">\r\n" + defaultGenerator +
                  "<title>My Site</title>\r\n"
                  "<meta NAME=\"audience\" content=\"all\">\r\n"
                  "<meta name=\"revisit-after\" content=\"7 days\">\r\n\r\n" +
                  std::string(index));
    EXPECT_THAT(traces, Contains("Info: file open error on <" + site("twp/meta.twp") +
                                 "> - take build-in text..."));
}

TEST_F(PageWriterTest, HeadWithMetaTextsReadOncePerRun) {
    parse("root=genpage:home\r\nmeta_gen=meta_gen:Korvala Tarnwick 2.0\r\n");
    writeSiteFile("twp/_metaa.twp", "<meta A>\r\n");
    writeSiteFile("twp/_metab.twp", "<meta B>\r\n"); // as the designer spells it
    const std::string expected =
        "<html>\r\n<head>\r\n<meta A>\r\n"
        "<meta name=\"generator\" content=\"Korvala Tarnwick 2.0\">\r\n\r\n"
        "<title>T</title>\r\n<meta B>\r\n\r\n" +
        std::string(noIndex);
    // The text of _metaa.twp replaces the content-type line and that of _metab.twp follows the
    // title in place of the built-in visitor lines. The second call expects the same bytes
    // although the file has changed, because the run keeps the text it read first.
    EXPECT_EQ(head("T", 1, false), expected);
    writeSiteFile("twp/_metaa.twp", "<meta changed>\r\n");
    EXPECT_EQ(head("T", 1, false), expected);
}

TEST_F(PageWriterTest, VisitorLinesFromMetaFileWhateverItsLetterCase) {
    parse("root=genpage:home\r\n");
    writeSiteFile("twp/META.Twp", "<meta V>\r\n");
    run.state().scriptVariantPrefix = "./_twt/"; // the entry page is always indexed
    // The robots argument is false, yet INDEX is expected: the script variant prefix set above
    // overrides it.
    EXPECT_EQ(head("T", 1, false), "<html>\r\n<head>\r\n" + std::string(contentType) +
                                       defaultGenerator + "<title>T</title>\r\n<meta V>\r\n\r\n" +
                                       std::string(index));
}

// A content page of class 0 with a headline and a paragraph.
class ContentPageTest : public PageWriterTest {
  protected:
    // The style hangs on ROOT, not on PAGE, so the class x0 seen in the tests below reaches the
    // page from the object above it.
    ContentPageTest() {
        parse("root=rowframe:page{*}|\r\n"
              "root.style=s\r\n"
              "page=genpage:home\r\n"
              "s=style:fg{#102030}|\r\n");
        computeStyles();
    }
};

TEST_F(ContentPageTest, WholePageAndItsRules) {
    writeSiteFile("twp/home.twp", "<_h1_>News</_h1_>\r\n<_p_>Hello</_p_>\r\n");
    std::string bytes =
        page([&](GenFileContext& file) { writePageContent(run, object("PAGE"), file); });
    // The marks of the page text are translated on the way: <_h1_> becomes a paragraph of class h1
    // and <_p_> a plain paragraph.
    EXPECT_EQ(bytes, "<html>\r\n<head>\r\n" + std::string(contentType) + defaultGenerator +
                         std::string(noIndex) +
                         "<link rel=stylesheet type=\"text/css\" href=\"./gen.css\">"
                         "</head> <body class=\"x0\"" +
                         std::string(bodyMargins) +
                         "<p class=\"h1\">News</p>\r\n<p>Hello</p>\r\n</body> </html> ");
    EXPECT_THAT(bytes, Not(HasSubstr("<title>")));
    // One style gives a rule each for body, table and td, and only the td rule gets the extra
    // vertical-align.
    EXPECT_EQ(run.state().styleSheet, "body.x0 { COLOR: #102030; }\r\n"
                                      "table.x0 { COLOR: #102030; }\r\n"
                                      "td.x0 { COLOR: #102030; vertical-align:top; }\r\n");
}

TEST_F(ContentPageTest, MissingPageTextLeavesAnEmptyPage) {
    // Not even the head may be written, so the text has to be read before the first byte goes out.
    EXPECT_EQ(page([&](GenFileContext& file) { writePageContent(run, object("PAGE"), file); }), "");
    // ElementsAre also proves that the failed read is reported just once; the second message comes
    // from the close in page().
    EXPECT_THAT(traces, ElementsAre("File open error on <" + site("twp/home.twp") + ">",
                                    testing::StartsWith("tempFileClose: ")));
}

TEST_F(ContentPageTest, CompositePageGetsTheTextOnlyAndCountsItsImages) {
    writeSiteFile("twp/home.twp", "<_p_>A<_img_ src=\"a.gif\" border=0></_p_>\r\n");
    run.state().outputMode = OutputMode::composite;
    // Starting at 2 shows that the single image is added to the count, giving 3, and that the page
    // does not restart it.
    run.state().imageCounter = 2;
    EXPECT_EQ(page([&](GenFileContext& file) { writePageContent(run, object("PAGE"), file); }),
              "<p>A<img src=\"../userfiles/a.gif\" border=0></p>\r\n");
    EXPECT_EQ(run.state().imageCounter, 3);
}

TEST_F(PageWriterTest, ImagePage) {
    parse("root=image:photo.jpg{100,50}|\r\n");
    computeStyles();
    // The object has no style, so both the style sheet link and the body class are missing. The
    // braces {100,50} become width and height.
    EXPECT_EQ(page([&](GenFileContext& file) { writePageContent(run, *run.root(), file); }),
              "<html>\r\n<head>\r\n" + std::string(contentType) + defaultGenerator +
                  std::string(noIndex) + "</head> <body" + std::string(bodyMargins) +
                  "<img src=\"../userfiles/photo.jpg\" width=100 height=50> </body></html> ");
}

TEST_F(PageWriterTest, ImageTagsAndLabels) {
    parse("root=vmenu:withimage|named|plain|\r\n"
          "withimage=menuitem:x|\r\nwithimage.image=logo\r\n"
          "named=menuitem:y|\r\nnamed.name=Home|Start|\r\n"
          "plain=menuitem:z|\r\n"
          "logo=image:logo.gif{10,20,0,5}|\r\n");
    // Language 2 picks the second part of "Home|Start|", hence "Start" in the expected bytes.
    run.setCurrentLanguage(2);
    std::string bytes = page([&](GenFileContext& file) {
        writeImageTag(run, file, object("LOGO"), "b0");
        for (const char* entry : {"WITHIMAGE", "NAMED", "PLAIN"}) {
            writeLabel(run, file, object(entry));
        }
    });
    // The third parameter is 0 and still gives hspace=0: a parameter is left out when absent, not
    // when zero.
    const std::string tag = " src=\"../userfiles/logo.gif\" width=10 height=20 hspace=0 vspace=5 "
                            "border=0>";
    // Only the direct call passes a name, so the label's image has none. The labels follow each
    // other without a separator, and PLAIN, having neither IMAGE nor NAME, shows its own
    // upper-case name.
    EXPECT_EQ(bytes, "<img name=\"b0\"" + tag + "<img" + tag + "StartPLAIN");
}

TEST_F(PageWriterTest, CaptionPageUsesTheStyleWithoutMargins) {
    parse("root=genpage:home\r\nroot.style=s\r\ns=style:fg{#445566}|marginleft{9}|\r\n");
    computeStyles();
    std::string bytes =
        page([&](GenFileContext& file) { writeCaptionPage(run, file, "Our offers", *run.root()); });
    EXPECT_THAT(bytes, HasSubstr("<body class=\"x0\"" + std::string(bodyMargins) +
                                 "<p class=\"x0\"> <nobr>Our offers</nobr> </p> </body> </html> "));
    // The marginleft{9} of the style must not show up in these rules; only the colour remains.
    EXPECT_THAT(run.state().styleSheet,
                HasSubstr("p.x0 { COLOR: #445566; }\r\ntd.x0p { COLOR: #445566; }\r\n"));
}

} // namespace
} // namespace twk::engine
