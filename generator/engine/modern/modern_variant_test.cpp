/*
 * Checks the modern variant at two depths. The first tests call its parts directly on short
 * strings: option reading, image headers, the translation of page texts and the page summary. The
 * later ones share a fixture that writes a small site, put option lines before its description,
 * run the generator and compare the files it leaves. Many of them run it two or more times in one
 * folder, because what a run keeps, rewrites or removes depends on the files and the run record of
 * the run before. The order of describe, writeSiteFile and generate therefore matters.
 */
#include "generator/engine/modern/image_size.h"
#include "generator/engine/modern/modern_options.h"
#include "generator/engine/modern/modern_page_text.h"
#include "generator/engine/run_record.h"
#include "generator/engine/site_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <algorithm>
#include <map>
#include <vector>

namespace twk::engine {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

// A refused address leaves the variant on and just the address empty, as with the ftp scheme or a
// quote inside it. The closing slash of an address is dropped, and a blank after the semicolon
// makes the line an ordinary comment.
TEST(ModernOptionsTest, CommentLinesOfTheDescription) {
    struct Case {
        std::string_view text;
        bool enabled;
        std::string_view address;
    };
    const Case cases[] = {
        {"default=rowframe:a{1}|\r\n", false, ""},
        {";option genmodern=1\r\n;option siteaddress=https://example.org/\r\n", true,
         "https://example.org"},
        {";option genmodern=0\r\n", false, ""},
        {";option genmodern=1\r\n;option siteaddress=ftp://example.org\r\n", true, ""},
        {";option genmodern=1\r\n;option siteaddress=https://a.org/\"><x\r\n", true, ""},
        {"; option genmodern=1\r\n", false, ""},
    };
    for (const Case& c : cases) {
        ModernOptions options = modernOptionsOf(c.text);
        EXPECT_EQ(options.enabled, c.enabled) << c.text;
        EXPECT_EQ(options.siteAddress, c.address) << c.text;
    }
}

TEST(ImageSizeTest, HeadersOfTheFormats) {
    // GIF stores sizes low byte first: 2c 01 is 0x012c = 300 and 3c 00 is 60. The literal is
    // appended as a C string and so ends before its zero byte; the high byte of the height is the
    // first of the eight zeros that follow.
    std::string gif = std::string("GIF89a") + "\x2c\x01\x3c\x00" + std::string(8, '\0');
    // PNG stores sizes high byte first, in four bytes each: 00 00 01 90 is 400 and 00 00 00 20 is
    // 32. The explicit lengths are needed, since these literals hold zero bytes.
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR", 8) +
                      std::string("\0\0\x01\x90\0\0\0\x20", 8);
    // The size stands in the frame header ff c0, so the reader must first step over the ff e0
    // segment by its length of 4. The height comes before the width there: 00 50 is 80 and 00 a0
    // is 160.
    std::string jpeg = std::string("\xff\xd8\xff\xe0\x00\x04\x00\x00", 8) +
                       std::string("\xff\xc0\x00\x11\x08\x00\x50\x00\xa0\x03", 10);
    struct Case {
        std::string bytes;
        int width;
        int height;
    };
    for (const Case& c : {Case{gif, 300, 60}, Case{png, 400, 32}, Case{jpeg, 160, 80}}) {
        std::optional<ImageSize> size = imageSizeOf(c.bytes);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
    }
    // Headers cut short give no size: a GIF without its full signature, and a JPEG that ends right
    // after the frame marker.
    EXPECT_FALSE(imageSizeOf("GIF8"));
    EXPECT_FALSE(imageSizeOf(std::string("\xff\xd8\xff\xc0", 4)));
}

// Translates with a size lookup that knows a single picture. The lookup is asked with the source
// as the page will carry it, so the name has its "../userfiles/" prefix here though the texts say
// "pic.gif".
std::string translated(std::string_view text) {
    ModernTextContext context;
    context.imageSize = [](const std::string& source) -> std::optional<ImageSize> {
        if (source == "../userfiles/pic.gif") {
            return ImageSize{40, 30};
        }
        return std::nullopt;
    };
    return translateModernPageText(text, context).html;
}

TEST(ModernPageTextTest, BlocksBecomeTheirElements) {
    struct Case {
        std::string_view text;
        std::string_view html;
    };
    // In the link case target="_top" goes, while target="_blank" stays and gains rel="noopener",
    // which keeps the opened page from reaching its opener. The mark __pc__ vanishes from running
    // text but becomes "tw" in a class of inline HTML. Pictures in inline HTML get the folder
    // prefix and a missing alt text, but no width and height, even for pic.gif, whose size the
    // lookup knows.
    const Case cases[] = {
        {"<_h1_>News</_h1_>\r\n<_h2_>Sub</_h2_>\r\n", "<h1>News</h1>\n<h2>Sub</h2>\n"},
        // every line a paragraph; an empty one is left out
        {"<_p_>One\r\nTwo\r\n</_p_>\r\n", "<p>One</p>\n<p>Two</p>\n"},
        // a bold run over a line end is closed and opened again; runs always nest
        {"<_p_>a <b>b\r\nc</b> d</_p_>\r\n", "<p>a <b>b</b></p>\n<p><b>c</b> d</p>\n"},
        {"<_p_><b>x<i>y</b>z</i></_p_>\r\n", "<p><b>x</b><i><b>y</b>z</i></p>\n"},
        {"<_p_><_a_ href=\"m1_1.htm\" target=\"_top\">in</_a_> <_a_ href=\"https://a.org\" "
         "target=\"_blank\">out</_a_></_p_>\r\n",
         "<p><a href=\"m1_1.htm\">in</a> <a href=\"https://a.org\" target=\"_blank\" "
         "rel=\"noopener\">out</a></p>\n"},
        // Windows-1252 becomes UTF-8; markup of other variants leaves no trace
        {"<_p_>caf\xe9 \x80 <_psub_>1 < 2 __pc__&amp;</_p_>\r\n",
         "<p>caf\xc3\xa9 \xe2\x82\xac 1 &lt; 2 &amp;</p>\n"},
        {"<_il_><div class=\"__pc__\"><img src=\"pic.gif\"></div></_il_>\r\n",
         "<div class=\"tw\"><img alt=\"pic\" src=\"../userfiles/pic.gif\"></div>\n"},
        {"<_il_><img alt=\"A lake\" src=\"lake.jpg\"></_il_>",
         "<img alt=\"A lake\" src=\"../userfiles/lake.jpg\">\n"},
        // tags of the format in inline HTML become elements or go, never text
        {"<_il_><_a_ href=\"x.htm\">x</_a_><_psub_><_h2_>y</_h2_></_img_></_il_>",
         "<a href=\"x.htm\">x</a><h2>y</h2>\n"},
        // text outside a block is kept as a paragraph; any closing tag ends a block
        {"lead <b>in</b><_h1_>Head</_p_>after</_h2_>\r\n<_p_>end</_p_>",
         "<p>lead <b>in</b></p>\n<h1>Head</h1>\n<p>after</p>\n<p>end</p>\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translated(c.text), c.html) << c.text;
    }
}

// The first picture stands in the first paragraph and loads at once; those after further
// paragraphs are lazy. An alt text is made from the file name without its extension, with "_" and
// "-" turned into blanks.
TEST(ModernPageTextTest, ImagesHaveSizeAltAndLoadLazilyBelowTheFirstScreen) {
    std::string html = translated("<_p_><_img_ src=\"pic.gif\" border=0></_p_>\r\n"
                                  "<_p_>text</_p_>\r\n<_p_>more</_p_>\r\n"
                                  "<_p_><_img_ src=\"my_holiday-photo.jpg\" border=0>"
                                  "<img src=\"http://a.org/x.png\"></_p_>\r\n");
    // The expected text runs up to the closing tag, so a loading attribute on this picture would
    // fail the test.
    EXPECT_THAT(html, HasSubstr("<p><img src=\"../userfiles/pic.gif\" alt=\"pic\" width=\"40\" "
                                "height=\"30\"></p>"));
    // The lookup has no size for this picture, so width and height are left out instead of being
    // guessed.
    EXPECT_THAT(html, HasSubstr("<img src=\"../userfiles/my_holiday-photo.jpg\" "
                                "alt=\"my holiday photo\" loading=\"lazy\">"));
    EXPECT_THAT(html, HasSubstr("<img src=\"http://a.org/x.png\" alt=\"x\" loading=\"lazy\">"));
}

TEST(ModernPageTextTest, SummaryIsTheFirstParagraphThatHasText) {
    const std::string ellipsis = "\xe2\x80\xa6";
    // Builds 31 words with 30 blanks between them: 31 * 4 + 30 = 154 bytes. One more word and the
    // ellipsis would make 154 + 5 + 3 = 162.
    std::string words = "word";
    for (int n = 1; n < 31; ++n) {
        words += " word";
    }
    struct Case {
        std::string html;
        std::string summary;
    };
    // The two cases of one long word have no blank to cut at. After 155 letters the whole entity
    // would give 155 + 5 + 3 = 163 bytes, so it is dropped entirely. After 156 letters the
    // two-byte character would give 156 + 2 + 3 = 161, so the cut is before it and the result has
    // 159 bytes. Headlines, preformatted text and an unclosed paragraph give no summary.
    const Case cases[] = {
        {"<h1>T</h1>\n<p>One <b>bold</b> line.</p>\n<p>Two</p>\n", "One bold line."},
        {"<p><img src=\"a.gif\" alt=\"a\"></p>\n<p class=\"x\">  spaced\n  out </p>\n<p>no</p>",
         "spaced out"},
        // quotes of inline HTML would end the attribute
        {"<p>say \"hi\" &amp; go</p>", "say &quot;hi&quot; &amp; go"},
        {"<h2>only</h2>\n<pre>x</pre>\n<p>", ""},
        // cut at a blank before the limit, else before it but never in an entity or a
        // character
        {"<p>" + words + " word word</p>", words + ellipsis},
        {"<p>" + std::string(155, 'x') + "&amp;xx</p>", std::string(155, 'x') + ellipsis},
        {"<p>" + std::string(156, 'x') + "\xc3\xa9xx</p>", std::string(156, 'x') + ellipsis},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(summaryOf(c.html), c.summary) << c.html;
        // The limit counts bytes of the finished summary, including entities and the three bytes
        // of the ellipsis.
        EXPECT_LE(summaryOf(c.html).size(), summaryLimit);
    }
}

// A header, a menu with a submenu and a link item, two languages.
constexpr std::string_view smallSite = "default=rowframe:header{80}|body{*}|\r\n"
                                       "title=title:Tarn\r\n"
                                       "site=language:en|de|\r\n"
                                       "header=banner:ban1|\r\n"
                                       "ban1=image:ban1.gif{300,60}|\r\n"
                                       "body=colframe:menu{150}|content{*}|\r\n"
                                       "content=genpage:home|home|\r\n"
                                       "menu=vmenu:news|more|web|\r\n"
                                       "menu.targetloc=content\r\n"
                                       "news=menuitem:news_file\r\n"
                                       "news.name=News|Neues|\r\n"
                                       "news_file=genpage:news\r\n"
                                       "more=submenu:deep|\r\n"
                                       "more.name=More|\r\n"
                                       "more.target=more_file\r\n"
                                       "more_file=genpage:more\r\n"
                                       "deep=menuitem:deep_file\r\n"
                                       "deep.name=Deep|\r\n"
                                       "deep_file=genpage:deep\r\n"
                                       "web=menuitem:web_file\r\n"
                                       "web.name=Elsewhere|\r\n"
                                       "web_file=file:https://example.org/|\r\n"
                                       "german=genpage:home\r\n"
                                       "german.language=2\r\n";

// Gives each test a site folder with the page texts that smallSite names. A test calls describe
// with its own option lines and may overwrite texts before it runs the generator.
class ModernVariantTest : public SiteTest {
  protected:
    // These are the names in the genpage values of smallSite; the item "web" leads to an address
    // and needs no text. Each text has a headline and the paragraph "text", which becomes the
    // description of its page unless a test changes it.
    void SetUp() override {
        for (const char* name : {"home", "news", "more", "deep"}) {
            writeSiteFile(std::string("twp/") + name + ".twp",
                          std::string("<_h1_>") + name + "</_h1_>\r\n<_p_>text</_p_>\r\n");
        }
    }

    // Every file under html with its bytes, or under one of its folders.
    std::map<std::string, std::string> tree(const std::string& relative) {
        // A missing folder gives an empty map, so a tree can also be taken when a variant was not
        // written. The keys are paths from the site folder, such as "html/_twm/news_1.htm".
        std::map<std::string, std::string> files;
        if (!fs::is_directory(site(relative))) {
            return files;
        }
        for (const auto& entry : fs::recursive_directory_iterator(site(relative))) {
            if (entry.is_regular_file()) {
                std::string name = fs::relative(entry.path(), dir.path()).string();
                files[name] = readSiteFile(name);
            }
        }
        return files;
    }

    // Merging would leave behind entries whose key is already there, but the keys begin with their
    // variant's folder, so pages of the same name in both variants are kept.
    std::map<std::string, std::string> classicVariants() {
        std::map<std::string, std::string> files = tree("html/_twg");
        files.merge(tree("html/_twt"));
        return files;
    }
};

TEST_F(ModernVariantTest, OnLeavesTheClassicVariantsAsAnOffRunMakesThem) {
    describe(smallSite);
    ASSERT_EQ(generate(), 0);
    // The run without the option is the yardstick for both later runs in this folder.
    std::map<std::string, std::string> off = classicVariants();
    std::string offEntry = readSiteFile("html/default.htm");
    EXPECT_FALSE(exists("html/_twm"));
    EXPECT_THAT(offEntry, Not(HasSubstr("_twm")));

    // The option lines go in front of the description as comment lines; the site itself stays the
    // same, so a difference in the classic pages could only come from the option.
    describe(";option genmodern=1\r\n" + std::string(smallSite));
    ASSERT_EQ(generate(), 0);
    EXPECT_EQ(classicVariants(), off);
    // The home page is named f10000.htm for the first language and f20000.htm for the second,
    // other pages take the entry's name and the language number. No page is expected for "web",
    // which is a link.
    for (const char* page : {"f10000.htm", "news_1.htm", "more_1.htm", "deep_1.htm", "f20000.htm",
                             "news_2.htm", "modern.css"}) {
        EXPECT_TRUE(exists(std::string("html/_twm/") + page)) << page;
    }
    // The variant alone does not give a sitemap; that needs a site address.
    EXPECT_FALSE(exists("html/sitemap.xml"));
    std::string entry = readSiteFile("html/default.htm");
    // The entry page tries the modern variant before the text variant, both in its script and in
    // the links it offers.
    EXPECT_THAT(entry, HasSubstr("window.location.replace(\"./_twm/f10000.htm\"); } else { "
                                 "\twindow.location.replace(\"./_twt/f10000.htm\")"));
    EXPECT_THAT(entry, HasSubstr("<a href=\"./_twm/f10000.htm\" target=\"_top\">Phones and current "
                                 "browsers</a><br>or<br>\r\n<a href=\"./_twt/f10000.htm\""));

    // Off again: the entry page as before, the variant's pages swept.
    describe(smallSite);
    ASSERT_EQ(generate(), 0);
    EXPECT_EQ(readSiteFile("html/default.htm"), offEntry);
    EXPECT_EQ(classicVariants(), off);
    // The style sheet stays behind when the option goes off; the comparison of the whole list
    // shows that no page does.
    EXPECT_TRUE(filesIn("html/_twm") == std::vector<std::string>{"modern.css"});
}

// Reads the page of an entry inside a submenu, since it shows the whole path: site title, parent
// and entry in the title, its own link marked as current, and a classic link to the file of the
// same name in _twg.
TEST_F(ModernVariantTest, PagesCarryTheMenuTheCurrentEntryAndTheClassicLink) {
    describe(";option genmodern=1\r\n" + std::string(smallSite));
    ASSERT_EQ(generate(), 0);
    std::string deep = readSiteFile("html/_twm/deep_1.htm");
    EXPECT_THAT(deep, HasSubstr("<!DOCTYPE html>\n<html lang=\"en\">"));
    EXPECT_THAT(deep, HasSubstr("<meta name=\"viewport\" content=\"width=device-width, "
                                "initial-scale=1\">"));
    EXPECT_THAT(deep, HasSubstr("<title>Tarn - More - Deep</title>"));
    EXPECT_THAT(deep, HasSubstr("<a href=\"deep_1.htm\" aria-current=\"page\">Deep</a>"));
    EXPECT_THAT(deep, HasSubstr("<a href=\"https://example.org/\">Elsewhere</a>"));
    EXPECT_THAT(deep, HasSubstr("<a href=\"../_twg/deep_1.htm\">classic layout</a>"));
    EXPECT_THAT(deep, HasSubstr("<h1>deep</h1>"));
    // A canonical link needs a full address, and this description gives none.
    EXPECT_THAT(deep, Not(HasSubstr("canonical")));
    // The submenu's entries are listed on its own pages, not on the home page.
    EXPECT_THAT(readSiteFile("html/_twm/f10000.htm"), Not(HasSubstr("deep_1.htm")));
    // The second language takes the second item of a value, here "Neues" of "News|Neues|".
    EXPECT_THAT(readSiteFile("html/_twm/news_2.htm"), HasSubstr("<html lang=\"de\">"));
    EXPECT_THAT(readSiteFile("html/_twm/news_2.htm"), HasSubstr(">Neues</a>"));
}

TEST_F(ModernVariantTest, APageTextNameThatLeavesItsFolderReadsTheOneFileTheClassicPagesRead) {
    std::string site(smallSite);
    // The 12 characters replaced are "genpage:news", so the news entry now names "../secret" as
    // its text.
    site.replace(site.find("genpage:news"), 12, "genpage:../secret");
    // Two files could answer to that name. Joined to the folder as it stands it would lead to
    // secret.twp beside twp; as one file name, with the slash turned into "_", it is .._secret.twp
    // inside twp. Only the second may show up in a page.
    writeSiteFile("secret.twp", "<_p_>outside the page texts</_p_>\r\n");
    writeSiteFile("twp/.._secret.twp", "<_p_>the news text</_p_>\r\n");
    describe(";option genmodern=1\r\n" + site);
    ASSERT_EQ(generate(), 0);
    // The classic pages are joined into one text, so the check does not depend on which of their
    // files holds the page text.
    std::string classic;
    for (const auto& [name, bytes] : classicVariants()) {
        classic += bytes;
    }
    EXPECT_THAT(classic, HasSubstr("the news text"));
    EXPECT_THAT(classic, Not(HasSubstr("outside")));
    std::string modern = readSiteFile("html/_twm/news_1.htm");
    EXPECT_THAT(modern, HasSubstr("the news text"));
    EXPECT_THAT(modern, Not(HasSubstr("outside")));
}

TEST_F(ModernVariantTest, SiteAddressGivesSitemapRobotsAndPreviewTags) {
    // The address is given with a closing slash, yet the expected links have a single slash before
    // _twm, as the slash is dropped when the options are read.
    describe(";option genmodern=1\r\n;option siteaddress=https://tarn.example/\r\n" +
             std::string(smallSite));
    ASSERT_EQ(generate(), 0);
    std::string news = readSiteFile("html/_twm/news_1.htm");
    EXPECT_THAT(
        news, HasSubstr("<link rel=\"canonical\" href=\"https://tarn.example/_twm/news_1.htm\">"));
    EXPECT_THAT(news, HasSubstr("<meta property=\"og:title\" content=\"Tarn - News\">"));
    EXPECT_THAT(news, HasSubstr("<meta property=\"og:site_name\" content=\"Tarn\">"));
    std::string sitemap = readSiteFile("html/sitemap.xml");
    // The expected text stops at the opening lastmod tag, because the time after it changes from
    // run to run.
    EXPECT_THAT(sitemap,
                HasSubstr("<url><loc>https://tarn.example/_twm/deep_1.htm</loc><lastmod>"));
    EXPECT_EQ(readSiteFile("html/robots.txt"),
              "User-agent: *\nAllow: /\nSitemap: https://tarn.example/sitemap.xml\n");
}

// Every page says what it holds (the site's description, else its first paragraph, else its
// title) and names the logo as the site's icon; the logo and the header image are as large as
// the description makes them, or as their files.
TEST_F(ModernVariantTest, EveryPageHasADescriptionAndAnIcon) {
    // Makes a GIF header with one-byte sizes; the zero after each is its high byte. As unsigned
    // bytes c8 is 200, 90 is 144 and 32 is 50.
    auto gif = [](char width, char height) {
        return std::string("GIF89a") + width + '\0' + height + '\0' + std::string(8, '\0');
    };
    writeSiteFile("html/userfiles/logo.gif", gif('\xc8', '\xc8'));
    writeSiteFile("html/userfiles/header.gif", gif('\x90', '\x32'));
    // This text has no paragraph, so the page has to fall back on its title for a description.
    writeSiteFile("twp/deep.twp", "<_h1_>deep</_h1_>\r\n");
    writeSiteFile("twp/news.twp", "<_h1_>News</_h1_>\r\n<_p_>All the \"news\".</_p_>\r\n");
    describe(";option genmodern=1\r\n" + std::string(smallSite) +
             "logo=menuitem:logoimg|\r\nlogo.image=logoimg\r\n"
             "logoimg=image:logo.gif{100,100,10,5}|\r\nmain_header_image=image:header.gif|\r\n");
    ASSERT_EQ(generate(), 0);
    // The text searched for is 34 characters long, so the value starts at + 34 and ends at the
    // next double quote. Quotes inside the value are written as &quot; and do not end it early. A
    // page without the tag gives "none".
    auto description = [&](const char* page) {
        std::string html = readSiteFile(std::string("html/_twm/") + page);
        std::size_t at = html.find("<meta name=\"description\" content=\"");
        return at == std::string::npos ? std::string("none")
                                       : html.substr(at + 34, html.find('"', at + 34) - at - 34);
    };
    EXPECT_EQ(description("news_1.htm"), "All the &quot;news&quot;.");
    EXPECT_EQ(description("deep_1.htm"), "Tarn - More - Deep");
    std::string home = readSiteFile("html/_twm/f10000.htm");
    EXPECT_THAT(home, HasSubstr("<link rel=\"icon\" href=\"../userfiles/logo.gif\">"));
    // The logo file is 200 by 200, but its description says {100,100,10,5} and wins. The header
    // image below has no size in the description and gets the 144 by 50 of its file.
    EXPECT_THAT(home, HasSubstr("<img src=\"../userfiles/logo.gif\" alt=\"Tarn\" width=\"100\" "
                                "height=\"100\">"));
    EXPECT_THAT(home, HasSubstr("<img src=\"../userfiles/header.gif\" alt=\"\" width=\"144\" "
                                "height=\"50\">"));

    // A description for the whole site replaces both the one made from a paragraph and the one
    // made from a title.
    writeSiteFile("twp/_metab.twp", "<meta name=\"description\" content=\"The tarn's site\">\r\n");
    describe(";option genmodern=1\r\n" + std::string(smallSite));
    ASSERT_EQ(generate(), 0);
    EXPECT_EQ(description("news_1.htm"), "The tarn's site");
    EXPECT_EQ(description("deep_1.htm"), "The tarn's site");
    // This description no longer names a logo. The icon is then an empty data address, which keeps
    // browsers from asking the server for a default icon.
    EXPECT_THAT(readSiteFile("html/_twm/news_1.htm"),
                HasSubstr("<link rel=\"icon\" href=\"data:,\">"));
}

// A page text edit rewrites only its pages unless it changes the page's description; then
// the whole run gives the same bytes as a run from nothing.
TEST_F(ModernVariantTest, AnEditOfTheFirstParagraphGivesThePageItsNewDescription) {
    describe(";option genmodern=1\r\n" + std::string(smallSite));
    ASSERT_EQ(generate(), 0);
    struct Case {
        const char* newsText;
        bool textsOnly;
    };
    // The first text keeps "text" as its first paragraph, so the description stays and the short
    // way is enough. The second changes that paragraph and so the description, which calls for a
    // whole run.
    for (const Case& c : {Case{"<_h1_>news</_h1_>\r\n<_p_>text</_p_>\r\n<_p_>more</_p_>\r\n", true},
                          Case{"<_h1_>news</_h1_>\r\n<_p_>new text</_p_>\r\n", false}}) {
        SCOPED_TRACE(c.newsText);
        // Lines of the runs before would otherwise satisfy the search below.
        traces.clear();
        writeSiteFile("twp/news.twp", c.newsText);
        ASSERT_EQ(generate(), 0);
        bool textsOnly = std::any_of(traces.begin(), traces.end(), [](const std::string& line) {
            return line.starts_with("processFile: only page texts, names or titles changed");
        });
        EXPECT_EQ(textsOnly, c.textsOnly);
        std::map<std::string, std::string> after = tree("html/_twm");
        // Without the run record and the pages the next run has nothing to build on. Its bytes
        // must equal those the edit gave, which shows that the short way left no page out of date.
        fs::remove(site(RunRecord::fileName));
        fs::remove_all(site("html/_twm"));
        ASSERT_EQ(generate(), 0);
        EXPECT_EQ(tree("html/_twm"), after);
    }
    EXPECT_THAT(readSiteFile("html/_twm/news_1.htm"),
                HasSubstr("<meta name=\"description\" content=\"new text\">"));
}

// The sitemap gives the pages' modification times: after an edit it lists the new one, as a
// whole run would.
TEST_F(ModernVariantTest, AnEditOnASiteWithAnAddressKeepsItsSitemapAsAWholeRunWould) {
    describe(";option genmodern=1\r\n;option siteaddress=https://tarn.example\r\n" +
             std::string(smallSite));
    ASSERT_EQ(generate(), 0);
    std::string before = readSiteFile("html/sitemap.xml");
    // The sitemap's times have whole seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // Cleared so that the search below sees the lines of the run after the edit alone.
    traces.clear();
    // The first paragraph is unchanged, so the edit takes the short way, and the sitemap must be
    // brought up to date there too.
    writeSiteFile("twp/news.twp", "<_h1_>news</_h1_>\r\n<_p_>text</_p_>\r\n<_p_>more</_p_>\r\n");
    ASSERT_EQ(generate(), 0);
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& line) {
        return line.starts_with("processFile: only page texts, names or titles changed");
    }));
    std::string after = readSiteFile("html/sitemap.xml");
    EXPECT_NE(after, before);
    std::map<std::string, std::string> pages = tree("html/_twm");
    // Only the record goes; the pages stay, since a page written anew would bring a new time into
    // the sitemap. The whole run must therefore arrive at the same times as the run after the
    // edit.
    fs::remove(site(RunRecord::fileName));
    ASSERT_EQ(generate(), 0);
    EXPECT_EQ(readSiteFile("html/sitemap.xml"), after);
    EXPECT_EQ(tree("html/_twm"), pages);
}

// The framework's colours reach the style sheet; a text colour that does not read on its
// background is darkened (on a light one) or lightened (on a dark one), keeping its hue.
TEST_F(ModernVariantTest, StyleSheetKeepsColoursThatReadAndMendsThoseThatDoNot) {
    // White page background with #333333 text reads well and must pass unchanged. White on the
    // yellow header and #5d7fb3 on white are too faint and must become darker; #3a4f70 on the dark
    // menu must become lighter.
    describe(";option genmodern=1\r\n" + std::string(smallSite) +
             "tbg=color:#ffffff\r\ntfgp=color:#333333\r\ntfgh2=color:#5d7fb3\r\n"
             "hbg=color:#ffff00\r\nhfg=color:#ffffff\r\nm1nbg=color:#1f3b66\r\n"
             "m1nfg=color:#3a4f70\r\n");
    ASSERT_EQ(generate(), 0);
    std::string sheet = readSiteFile("html/_twm/modern.css");
    // The two blanks before the name and the colon after it keep a property from matching inside a
    // longer one. Those four characters and the name are skipped, then seven are taken, the length
    // of "#rrggbb".
    auto value = [&](const std::string& property) {
        std::size_t at = sheet.find("  " + property + ": ");
        return at == std::string::npos ? std::string() : sheet.substr(at + property.size() + 4, 7);
    };
    // Needs a colour of the form "#rrggbb"; #5d7fb3 gives 93, 127 and 179.
    auto channels = [](const std::string& hex) {
        return std::vector<int>{std::stoi(hex.substr(1, 2), nullptr, 16),
                                std::stoi(hex.substr(3, 2), nullptr, 16),
                                std::stoi(hex.substr(5, 2), nullptr, 16)};
    };
    EXPECT_EQ(value("--text"), "#333333");
    EXPECT_EQ(value("--page-bg"), "#ffffff");
    EXPECT_EQ(value("--header-bg"), "#ffff00");
    struct Mended {
        const char* property;
        const char* before;
        bool darker;
    };
    for (const Mended& m :
         {Mended{"--headline2", "#5d7fb3", true}, Mended{"--header-fg", "#ffffff", true},
          Mended{"--menu-fg", "#3a4f70", false}}) {
        std::vector<int> after = channels(value(m.property));
        std::vector<int> before = channels(m.before);
        ASSERT_EQ(after.size(), 3u) << m.property;
        EXPECT_NE(after, before) << m.property;
        for (std::size_t c = 0; c < 3; ++c) {
            // A single channel may stay as it is, but none may move the other way; that the colour
            // changed at all is checked above.
            EXPECT_TRUE(m.darker ? after[c] <= before[c] : after[c] >= before[c]) << m.property;
        }
        // The hue stays: the strongest channel stays the strongest.
        EXPECT_EQ(std::max_element(after.begin(), after.end()) - after.begin(),
                  std::max_element(before.begin(), before.end()) - before.begin())
            << m.property;
    }
}

// Turning the address or the variant off takes back the files only the address gave; a
// robots file or sitemap of the user's own stays.
TEST_F(ModernVariantTest, SitemapAndRobotsGoWhenTheAddressOrTheVariantIsOff) {
    const std::string withAddress =
        ";option genmodern=1\r\n;option siteaddress=https://tarn.example\r\n" +
        std::string(smallSite);
    // The first description drops the address and keeps the variant, the second drops both. Each
    // pass starts with the address on, so there are files to take back.
    for (const std::string& later :
         {";option genmodern=1\r\n" + std::string(smallSite), std::string(smallSite)}) {
        describe(withAddress);
        ASSERT_EQ(generate(), 0);
        ASSERT_TRUE(exists("html/sitemap.xml"));
        ASSERT_TRUE(exists("html/robots.txt"));
        describe(later);
        ASSERT_EQ(generate(), 0);
        // The first 30 characters are enough to tell the two descriptions apart in a failure
        // message.
        EXPECT_FALSE(exists("html/sitemap.xml")) << later.substr(0, 30);
        EXPECT_FALSE(exists("html/robots.txt")) << later.substr(0, 30);
    }

    // Both files resemble the generated ones: the robots file has the same first line, and the
    // sitemap is well formed with the usual head. They differ in the Disallow rule, and in a page
    // outside _twm without a time, so a check of the opening lines would not be enough to spare
    // them.
    const std::string ownRobots = "User-agent: *\nDisallow: /private/\n";
    const std::string ownSitemap = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<urlset xmlns="
                                   "\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n"
                                   "<url><loc>https://tarn.example/shop.htm</loc></url>\n"
                                   "</urlset>\n";
    writeSiteFile("html/robots.txt", ownRobots);
    writeSiteFile("html/sitemap.xml", ownSitemap);
    describe(";option genmodern=1\r\n" + std::string(smallSite));
    ASSERT_EQ(generate(), 0);
    EXPECT_EQ(readSiteFile("html/robots.txt"), ownRobots);
    EXPECT_EQ(readSiteFile("html/sitemap.xml"), ownSitemap);
}

} // namespace
} // namespace twk::engine
