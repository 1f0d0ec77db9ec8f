#include "generator/engine/entry_page.h"
#include "generator/engine/site_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace twk::engine {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

// A horizontal main menu whose first two entries open vertical menus in the frame below it;
// the second entry of the first vertical menu is a submenu, the third main entry a plain page.
// Entry pages go to the content frame. Between the main menu and the rest stands a second
// horizontal menu with rollover bullets, whose image numbers count the image that the main
// menu shows before a selected entry. The first entry is named in two languages.
constexpr std::string_view cascade =
    "default=rowframe:navi{30}|extra{20}|main_body{*}|\r\n"
    "title=title:Tarn\r\n"
    "main_body=colframe:main_menu_dyna{150}|main_body_window{*}|\r\n"
    "main_menu_dyna=genpage:welcome\r\n"
    "main_body_window=genpage:home\r\n"
    "ms=style:bg{#111111}|actbg{#222222}|fg{#000000}|actfg{#ff0000}|selbg{#ffff00}|"
    "selfg{#0000ff}|\r\n"
    "dot=image:dot.gif{8,8}|\r\ndotactive=image:dotactive.gif{8,8}|\r\n"
    "navi=hmenu:m1|m2|m3|\r\nnavi.style=ms\r\nnavi.targetloc=main_menu_dyna\r\n"
    "navi.selectedmenuitembullet=dot\r\n"
    "m1=vmenu:m1m1|m1m2|\r\nm1.name=Products|Produkte|\r\nm1.style=ms\r\n"
    "m1.target=m1_file\r\nm1.targetloc=main_body_window\r\nm1_file=genpage:m1\r\n"
    "m1m1=menuitem:m1m1_file\r\nm1m1_file=genpage:m1m1\r\n"
    "m1m2=submenu:m1m2s1|m1m2s2|\r\nm1m2.target=m1m2_file\r\nm1m2_file=genpage:m1m2\r\n"
    "m1m2s1=menuitem:m1m2s1_file\r\nm1m2s1_file=genpage:m1m2s1\r\n"
    "m1m2s2=menuitem:m1m2s2_file\r\nm1m2s2_file=genpage:m1m2s2\r\n"
    "m2=vmenu:m2m1|\r\nm2.style=ms\r\n"
    "m2.target=m2_file\r\nm2.targetloc=main_body_window\r\nm2_file=genpage:m2\r\n"
    "m2m1=menuitem:m2m1_file\r\nm2m1_file=genpage:m2m1\r\n"
    "m3=menuitem:m3_file\r\nm3_file=genpage:m3\r\n"
    "extra=hmenu:imprint|\r\nextra.style=ms\r\nextra.targetloc=main_body_window\r\n"
    "extra.menuitembullet=dot\r\nextra.activemenuitembullet=dotactive\r\n"
    "imprint=menuitem:imprint_file\r\nimprint_file=genpage:imprint\r\n"
    "german=genpage:home\r\ngerman.language=2\r\n";

constexpr const char* pageNames[] = {"welcome", "home", "m1",   "m1m1", "m1m2",   "m1m2s1",
                                     "m1m2s2",  "m2",   "m2m1", "m3",   "imprint"};

using SiteFiles = std::map<std::string, std::string>;

class MenuMemoTest : public SiteTest {
  protected:
    MenuMemoTest() {
        for (const char* name : pageNames) {
            writeSiteFile(std::string("twp/") + name + ".twp",
                          std::string("<_p_>") + name + "</_p_>\r\n");
        }
    }

    // Writes the site of a run that has parsed the description, pass by pass as processFile
    // does. Cold: every composite page is written with memos that start empty.
    void writeSite(Tarnmill& site, bool cold) const {
        SiteFolders into = folders();
        prepareSite(site);
        for (int language = 1; language <= site.highestLanguage(); ++language) {
            site.setCurrentLanguage(language);
            framesetPass(site, into);
            pagePass(site, into);
            if (cold) {
                site.treeChanged();
            }
            compositePass(site, into);
        }
        writeFramesetFiles(site, into);
        if (cold) {
            site.treeChanged();
        }
        writeEntryPage(site, into.html);
        writeStyleSheets(site, into);
        finishOutputFiles(site);
    }

    // Writes the site in a run of its own whose memos start empty for every composite page:
    // the composite pass traces each page of the root once it is written, and the trace sink
    // then lets the run forget what it worked out. Returns how often the memos were emptied.
    int writeColdSite() const {
        Tarnmill* self = nullptr;
        int emptied = 0;
        Tarnmill cold([&](const std::string& message) {
            if (self && message.ends_with(";DEFAULT;")) {
                self->treeChanged();
                ++emptied;
            }
        });
        self = &cold;
        useSite(cold);
        cold.processData(cascade);
        writeSite(cold, true);
        return emptied;
    }

    // Every file under html with its bytes; taken files are removed.
    SiteFiles takeOutput() const {
        SiteFiles files;
        for (const auto& entry : fs::recursive_directory_iterator(site("html"))) {
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                files[fs::relative(entry.path(), site("html")).string()] = bytes.str();
            }
        }
        for (const auto& [name, bytes] : files) {
            fs::remove(site("html/" + name));
        }
        return files;
    }

    // The entries of the menus of a page in writing order, each followed by "+" when written
    // in the selected colours and "-" when written in the normal ones.
    static std::string selections(const std::string& page) {
        static const std::regex anchor(
            "<a [^>]*name=\"(\\w+)\"[^>]*style=\"background-color:(#\\w+);color:(#\\w+);\"");
        std::string found;
        for (std::sregex_iterator it(page.begin(), page.end(), anchor), end; it != end; ++it) {
            std::string colours = (*it)[2].str() + (*it)[3].str();
            found += (found.empty() ? "" : " ") + (*it)[1].str() +
                     (colours == "#ffff00#0000ff"   ? "+"
                      : colours == "#111111#000000" ? "-"
                                                    : "?");
        }
        return found;
    }
};

TEST_F(MenuMemoTest, PagesWrittenWithEmptyMemosAreTheSame) {
    parse(cascade);
    writeSite(run, false);
    SiteFiles warm = takeOutput();
    int emptied = writeColdSite();
    SiteFiles cold = takeOutput();

    long compositePages = std::count_if(warm.begin(), warm.end(), [](const auto& file) {
        return file.first.starts_with("_twt/") && file.first.ends_with(".htm");
    });
    ASSERT_EQ(compositePages, 20); // ten screens in each language
    EXPECT_GE(emptied, compositePages);
    for (const auto& [name, bytes] : warm) {
        auto other = cold.find(name);
        ASSERT_NE(other, cold.end()) << name << " only in the warm run";
        EXPECT_TRUE(other->second == bytes) << name << " differs";
    }
    EXPECT_EQ(cold.size(), warm.size());
}

TEST_F(MenuMemoTest, CompositePagesShowTheSelectionsOfTheNestedMenus) {
    struct Case {
        const char* page;
        const char* selections;
        const char* content;
        const char* label; // of the first main menu entry
        int imprintImage;  // the image index in the rollover of the second menu's entry
    };
    const Case cases[] = {
        {"f10000.htm", "M1- M2- M3- IMPRINT-", "welcome", "Products", 0},
        {"m1_1.htm", "M1+ M2- M3- IMPRINT- M1M1- M1M2-", "m1", "Products", 1},
        {"m1m1_1.htm", "M1+ M2- M3- IMPRINT- M1M1+ M1M2-", "m1m1", "Products", 1},
        {"m1m2_1.htm", "M1+ M2- M3- IMPRINT- M1M1- M1M2+ M1M2S1- M1M2S2-", "m1m2", "Products", 1},
        // With a sub-entry selected, a vertical menu shows only the sub-entry selected.
        {"m1m2s2_1.htm", "M1+ M2- M3- IMPRINT- M1M1- M1M2- M1M2S1- M1M2S2+", "m1m2s2", "Products",
         1},
        {"m2m1_1.htm", "M1- M2+ M3- IMPRINT- M2M1+", "m2m1", "Products", 1},
        {"m3_1.htm", "M1- M2- M3+ IMPRINT-", "m3", "Products", 1},
        {"imprint_1.htm", "M1- M2- M3- IMPRINT+", "imprint", "Products", 0},
        {"m1m2s1_2.htm", "M1+ M2- M3- IMPRINT- M1M1- M1M2- M1M2S1+ M1M2S2-", "m1m2s1", "Produkte",
         1},
        {"m2_2.htm", "M1- M2+ M3- IMPRINT- M2M1-", "m2", "Produkte", 1},
    };
    parse(cascade);
    std::string extra = std::to_string(object("EXTRA").serial);
    writeSite(run, false);
    for (const Case& c : cases) {
        std::string page = readSiteFile(std::string("html/_twt/") + c.page);
        EXPECT_EQ(selections(page), c.selections) << c.page;
        EXPECT_THAT(page, HasSubstr(std::string("<p>") + c.content + "</p>")) << c.page;
        EXPECT_THAT(page, HasSubstr(std::string(">") + c.label + "</a>")) << c.page;
        EXPECT_THAT(page, HasSubstr("mOver_" + extra + "(0, 'IMPRINT', " +
                                    std::to_string(c.imprintImage) + ", m" + extra + "_1_1)"))
            << c.page;
    }
}

} // namespace
} // namespace twk::engine
