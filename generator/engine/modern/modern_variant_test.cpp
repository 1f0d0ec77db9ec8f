#include "generator/engine/modern/image_size.h"
#include "generator/engine/modern/modern_options.h"
#include "generator/engine/modern/modern_page_text.h"
#include "generator/engine/site_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace twk::engine {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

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
    std::string gif = std::string("GIF89a") + "\x2c\x01\x3c\x00" + std::string(8, '\0');
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR", 8) +
                      std::string("\0\0\x01\x90\0\0\0\x20", 8);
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
    EXPECT_FALSE(imageSizeOf("GIF8"));
    EXPECT_FALSE(imageSizeOf(std::string("\xff\xd8\xff\xc0", 4)));
}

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
         "<div class=\"tw\"><img src=\"../userfiles/pic.gif\"></div>\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translated(c.text), c.html) << c.text;
    }
}

TEST(ModernPageTextTest, ImagesHaveSizeAltAndLoadLazilyBelowTheFirstScreen) {
    std::string html = translated("<_p_><_img_ src=\"pic.gif\" border=0></_p_>\r\n"
                                  "<_p_>text</_p_>\r\n<_p_>more</_p_>\r\n"
                                  "<_p_><_img_ src=\"my_holiday-photo.jpg\" border=0>"
                                  "<img src=\"http://a.org/x.png\"></_p_>\r\n");
    EXPECT_THAT(html, HasSubstr("<p><img src=\"../userfiles/pic.gif\" alt=\"pic\" width=\"40\" "
                                "height=\"30\"></p>"));
    EXPECT_THAT(html, HasSubstr("<img src=\"../userfiles/my_holiday-photo.jpg\" "
                                "alt=\"my holiday photo\" loading=\"lazy\">"));
    EXPECT_THAT(html, HasSubstr("<img src=\"http://a.org/x.png\" alt=\"x\" loading=\"lazy\">"));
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

class ModernVariantTest : public SiteTest {
  protected:
    void SetUp() override {
        for (const char* name : {"home", "news", "more", "deep"}) {
            writeSiteFile(std::string("twp/") + name + ".twp",
                          std::string("<_h1_>") + name + "</_h1_>\r\n<_p_>text</_p_>\r\n");
        }
    }

    // Every file under html with its bytes, or under one of its folders.
    std::map<std::string, std::string> tree(const std::string& relative) {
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

    std::map<std::string, std::string> classicVariants() {
        std::map<std::string, std::string> files = tree("html/_twg");
        files.merge(tree("html/_twt"));
        return files;
    }
};

TEST_F(ModernVariantTest, OnLeavesTheClassicVariantsAsAnOffRunMakesThem) {
    describe(smallSite);
    ASSERT_EQ(generate(), 0);
    std::map<std::string, std::string> off = classicVariants();
    std::string offEntry = readSiteFile("html/default.htm");
    EXPECT_FALSE(exists("html/_twm"));
    EXPECT_THAT(offEntry, Not(HasSubstr("_twm")));

    describe(";option genmodern=1\r\n" + std::string(smallSite));
    ASSERT_EQ(generate(), 0);
    EXPECT_EQ(classicVariants(), off);
    for (const char* page : {"f10000.htm", "news_1.htm", "more_1.htm", "deep_1.htm", "f20000.htm",
                             "news_2.htm", "modern.css"}) {
        EXPECT_TRUE(exists(std::string("html/_twm/") + page)) << page;
    }
    EXPECT_FALSE(exists("html/sitemap.xml"));
    std::string entry = readSiteFile("html/default.htm");
    EXPECT_THAT(entry, HasSubstr("window.location.replace(\"./_twm/f10000.htm\"); } else { "
                                 "\twindow.location.replace(\"./_twt/f10000.htm\")"));
    EXPECT_THAT(entry, HasSubstr("<a href=\"./_twm/f10000.htm\" target=\"_top\">Phones and current "
                                 "browsers</a><br>or<br>\r\n<a href=\"./_twt/f10000.htm\""));

    // Off again: the entry page as before, the variant's pages swept.
    describe(smallSite);
    ASSERT_EQ(generate(), 0);
    EXPECT_EQ(readSiteFile("html/default.htm"), offEntry);
    EXPECT_EQ(classicVariants(), off);
    EXPECT_TRUE(filesIn("html/_twm") == std::vector<std::string>{"modern.css"});
}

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
    EXPECT_THAT(deep, Not(HasSubstr("canonical")));
    // The submenu's entries are listed on its own pages, not on the home page.
    EXPECT_THAT(readSiteFile("html/_twm/f10000.htm"), Not(HasSubstr("deep_1.htm")));
    EXPECT_THAT(readSiteFile("html/_twm/news_2.htm"), HasSubstr("<html lang=\"de\">"));
    EXPECT_THAT(readSiteFile("html/_twm/news_2.htm"), HasSubstr(">Neues</a>"));
}

TEST_F(ModernVariantTest, SiteAddressGivesSitemapRobotsAndPreviewTags) {
    describe(";option genmodern=1\r\n;option siteaddress=https://tarn.example/\r\n" +
             std::string(smallSite));
    ASSERT_EQ(generate(), 0);
    std::string news = readSiteFile("html/_twm/news_1.htm");
    EXPECT_THAT(
        news, HasSubstr("<link rel=\"canonical\" href=\"https://tarn.example/_twm/news_1.htm\">"));
    EXPECT_THAT(news, HasSubstr("<meta property=\"og:title\" content=\"Tarn - News\">"));
    EXPECT_THAT(news, HasSubstr("<meta property=\"og:site_name\" content=\"Tarn\">"));
    std::string sitemap = readSiteFile("html/sitemap.xml");
    EXPECT_THAT(sitemap,
                HasSubstr("<url><loc>https://tarn.example/_twm/deep_1.htm</loc><lastmod>"));
    EXPECT_EQ(readSiteFile("html/robots.txt"),
              "User-agent: *\nAllow: /\nSitemap: https://tarn.example/sitemap.xml\n");
}

} // namespace
} // namespace twk::engine
