/*
 * Tests writeSiteDescription end to end: settings go into an in-memory store, the writer runs on a
 * temporary site folder, and the files it leaves are compared with expected text. A shared fixture
 * builds the smallest site that can be written, and a test then changes single settings or swaps
 * the template before it writes. Several tests write more than once on the same store and folder,
 * so the order of their steps matters: a later run sees both the files of the earlier one and the
 * entries it created by reading defaults.
 */
#include "designer/settings/site_description_writer.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "common/scrambled_file.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

// Joins lines with CR LF, each line ended.
std::string crlf(std::initializer_list<std::string_view> lines) {
    // The last line gets its CR LF too, so the result can be compared with a whole file, or with
    // its tail, without adding anything.
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// Builds a template with the markers in their required order. The bullet text is joined to its
// marker on the same line because the writer reads parameters from there: "2" gives
// ";[MENUITEMBULLETS]2". The ordinary lines after [DEFAULT] and [OPTBGIMG_NEXTLINE] show where
// generated lines land relative to the template's own.
std::string templateWith(std::string_view menuMarker, std::string_view bulletMarker = "") {
    return crlf({"; test template", ";[DEFAULT]", "main_header=colframe:a{*}|", ";[COLORS]",
                 ";[FONTS]", ";[OPTBGIMG_NEXTLINE]", "page_style=style:bg{tbg}|", ";[HEADERIMAGES]",
                 std::string(";[MENUITEMBULLETS]") + std::string(bulletMarker), menuMarker,
                 "; end"});
}

// Holds a site with one root, "Home", and one item, m1, plus the header image settings. GoogleTest
// makes a new fixture object for each test, so changes to the store or the folder do not reach the
// next test.
class WriterTest : public ::testing::Test {
  protected:
    WriterTest() {
        // These are the folders the tests put input into or read output from. The folders
        // html/_twg and html/_twt are left out, since making them is the writer's own job.
        for (const char* folder : {"_brc", "twp", "html/userfiles"}) {
            fs::create_directories(dir.path() / folder);
        }
        // The spacer and the template are both required input: without either of them write()
        // fails, as the last test shows.
        put("_brc/void.gif", "GIF89a-spacer");
        setTemplate(templateWith(";[MENUITEM]vmenuvmenu00"));
        // The frame name picks the template file, so "test" must match the "_brc/test.pcg" that
        // setTemplate writes.
        store.Set("framework", "frame", "test");
        store.Set("framework", "type", "0");
        store.Set("headerimage", "logo", "logo.gif");
        store.Set("headerimage", "logo_x", "100");
        store.Set("headerimage", "logo_y", "100");
        store.Set("headerimage", "image", "head.jpg");
        store.Set("headerimage", "image_x", "400");
        store.Set("headerimage", "image_y", "50");
        store.Set("item", "root", "Home");
        store.Set("item", "m1", "One");
    }

    // ASSERT_TRUE leaves only this helper when it fails. The calling test or constructor is marked
    // as failed but carries on with its next statement.
    void put(const std::string& relative, std::string_view bytes) {
        ASSERT_TRUE(writeFileAtomically(dir.file(relative), bytes));
    }
    // The template is stored scrambled because the writer expects it in that form. Plain text put
    // there directly would not be read back as these lines.
    void setTemplate(const std::string& text) { put("_brc/test.pcg", scrambleText(text)); }
    // A file that cannot be read gives "<missing>" instead of an empty string, so a comparison
    // with "" tells an empty file from an absent one.
    std::string plain(const std::string& relative) const {
        Result<std::string> text = readPlainFile(dir.file(relative));
        return text ? text.value() : "<missing>";
    }
    // The description is written scrambled like the template, so it needs this reader and not
    // plain().
    std::string description() const {
        Result<std::string> text = readScrambledFile(dir.file("kvtw_def.ini"));
        return text ? text.value() : "<missing>";
    }
    Status write() { return writeSiteDescription(store, dir.path().string()); }
    // Matches a complete line by asking for CR LF on both sides. "navi=vmenu:m1|" is therefore not
    // found in "navi=vmenu:m1|m2|m3|". The first line of the file has no CR LF before it and can
    // never match.
    bool has(const std::string& line) const {
        return description().find("\r\n" + line + "\r\n") != std::string::npos;
    }

    TestDir dir;
    // The tests hand their settings over in memory through Set and Remove, so the file name given
    // here plays no part in the results.
    CCfgContainter store{"unused.cfg"};
};

// Compares every byte of the description, which pins the order of the generated lines as well as
// their content. The tree covers a menu with children (m1), an outside address (m1m2), a sitemap
// (m2) and a gallery (m3).
TEST_F(WriterTest, WritesTheWholeDescriptionForASmallSite) {
    store.Set("headerimage", "logotext", "Home");
    // The two colors are set in the opposite order to the one expected below, where hbg comes
    // before hfg. The output order thus does not follow the order of the Set calls.
    store.Set("color", "hfg", "000000");
    store.Set("color", "hbg", "ffffff");
    // The family number picks the fallback fonts: 0 gives the sans-serif list for fonttp and 1 the
    // serif list for fonth1. Nothing is set for h2, so its lines show the defaults, with size 13.
    store.Set("font", "tpname", "Arial");
    store.Set("font", "tpsize", "12");
    store.Set("font", "tpfam", "0");
    store.Set("font", "h1name", "Georgia");
    store.Set("font", "h1size", "20");
    store.Set("font", "h1fam", "1");
    store.Set("general", "version", "1.0");
    // The angle brackets check escaping: they must come out as &#60; and &#62; in the title line
    // and in the sitemap.
    store.Set("item", "root", "My <Site>");
    store.Set("item", "m1", "Products");
    store.Set("item", "m1m1", "Tools");
    store.Set("item", "m1m2", "Link");
    // The number after the semicolon selects the content, and the entry with that number as suffix
    // holds its value. Here "0;1" leads to m1m2_1, the address; for m3 "0;3" leads to m3_3, so
    // "holiday" becomes genpage:_galholiday.
    store.Set("page", "m1m2", "0;1");
    store.Set("page", "m1m2_1", "http://example.org/");
    store.Set("item", "m2", "Sitemap");
    store.Set("page", "m2", "0;2");
    store.Set("item", "m3", "Photos");
    store.Set("page", "m3", "0;3");
    store.Set("page", "m3_3", "holiday");

    ASSERT_TRUE(write());
    EXPECT_EQ(description(), crlf({"; test template",
                                   ";[DEFAULT]",
                                   ";writing 'default' settings...",
                                   "default=rowframe:main_header{115}|main_body{*}|",
                                   "iMainH_Y=integer:110",
                                   "iLogo_X=integer:145",
                                   "main_header=colframe:a{*}|",
                                   ";[COLORS]",
                                   ";writing general settings...",
                                   "meta_gen=meta_gen:Korvala Tarnwick 1.0",
                                   ";writing colors...",
                                   "hbg=color:#ffffff",
                                   "hfg=color:#000000",
                                   ";[FONTS]",
                                   ";writing fonts...",
                                   "sans-serif=font:Arial,Helvetica,sans-serif|",
                                   "serif=font:Times,serif|",
                                   "fonttp=font:Arial,verdanda,arial,helvetica,sans-serif|",
                                   "fonttp_style=style:font{fonttp}|fontsize{12}|",
                                   "fonth1=font:Georgia,times,serif|",
                                   "fonth1_style=style:font{fonth1}|fontsize{20}|",
                                   "fonth2=font:verdanda,arial,helvetica,sans-serif|",
                                   "fonth2_style=style:font{fonth2}|fontsize{13}|",
                                   ";[OPTBGIMG_NEXTLINE]",
                                   "page_style=style:bg{tbg}|",
                                   ";[HEADERIMAGES]",
                                   "logo.description=Home|",
                                   "main_header_image=image:head.jpg{400,50,0,20}|",
                                   "logoimg=image:logo.gif{100,100,10,5}|",
                                   ";[MENUITEMBULLETS]",
                                   ";[MENUITEM]vmenuvmenu00",
                                   "title=title:My &#60;Site&#62;",
                                   "main_body_window=genpage:root",
                                   "navi=vmenu:m1|m2|m3|",
                                   "m1=vmenu:m1m1|m1m2|",
                                   "m1.title=Products|",
                                   "m1.name=Products|",
                                   "m1.target=m1_file",
                                   "m1.targetloc=main_body_window",
                                   "m1.defaulttargetloc=main_body_window",
                                   "m1_file=genpage:m1",
                                   "m1m1=menuitem:m1m1_file",
                                   "m1m1_file=genpage:m1m1",
                                   "m1m1.title=Tools|",
                                   "m1m1.name=Tools|",
                                   "m1m2=menuitem:m1m2_file",
                                   "m1m2_file=file:http://example.org/",
                                   "m1m2.title=Link|",
                                   "m1m2.name=Link|",
                                   "m2=menuitem:m2_file",
                                   "m2_file=genpage:_sitemap",
                                   "m2.title=Sitemap|",
                                   "m2.name=Sitemap|",
                                   "m3=menuitem:m3_file",
                                   "m3_file=genpage:_galholiday",
                                   "m3.title=Photos|",
                                   "m3.name=Photos|",
                                   "; end"}));

    // Each tree level adds five spaces: none for the root, five for m1, ten for m1m1. The root
    // links to f10000.htm and the others to their id plus "_1.htm". That holds for m1m2 as well,
    // although its content is an outside address.
    EXPECT_EQ(plain("twp/_sitemap.twp"),
              crlf({"<_h1_>Sitemap of this Site</_h1_>", "<_p_></_p_>",
                    "<_h2_><_a_ href=\"f10000.htm\" target=\"_top\">My &#60;Site&#62;</_a_></_h2_>",
                    "<_h2_>     <_a_ href=\"m1_1.htm\" target=\"_top\">Products</_a_></_h2_>",
                    "<_h2_>          <_a_ href=\"m1m1_1.htm\" target=\"_top\">Tools</_a_></_h2_>",
                    "<_h2_>          <_a_ href=\"m1m2_1.htm\" target=\"_top\">Link</_a_></_h2_>",
                    "<_h2_>     <_a_ href=\"m2_1.htm\" target=\"_top\">Sitemap</_a_></_h2_>",
                    "<_h2_>     <_a_ href=\"m3_1.htm\" target=\"_top\">Photos</_a_></_h2_>",
                    "<_h2_></_h2_>"}));
    EXPECT_EQ(plain("twp/_metaa.twp"),
              "<meta http-equiv=\"content-type\" content=\"text/html;charset=windows-1252\">\r\n");
    // With no keywords or description the file must still be created, only empty; a file that was
    // not written would read as "<missing>".
    EXPECT_EQ(plain("twp/_metab.twp"), "");
    EXPECT_EQ(plain("html/userfiles/void.gif"), "GIF89a-spacer");
    EXPECT_EQ(*store.Get("color", "tbghasimage"), "0"); // read with its default
}

// Runs four writes on one store, each building on the settings left by the one before. With a logo
// 100 high and an image 50 high, H is 100 + 10 = 110 and the header frame is 5 more, 115.
TEST_F(WriterTest, HeaderGeometry) {
    store.Set("headerimage", "logo_x", "60");
    ASSERT_TRUE(write());
    EXPECT_TRUE(has("default=rowframe:main_header{115}|main_body{*}|"));
    EXPECT_TRUE(has("iMainH_Y=integer:110"));
    EXPECT_TRUE(has("iLogo_X=integer:145"));
    // The image top is 20 for framework type 0 and 30 for type 1 below. The latter matches (110 -
    // 50 - 10) / 2 + 5 = 30, and type 0 sits 10 higher.
    EXPECT_TRUE(has("main_header_image=image:head.jpg{400,50,0,20}|"));
    // A logo narrower than 100 moves right under type 0: for 60 the left edge is 30, which matches
    // (100 - 60) / 2 + 10. Under type 1 it stays at 10.
    EXPECT_TRUE(has("logoimg=image:logo.gif{60,100,30,5}|"));

    store.Set("framework", "type", "1");
    store.Set("framework", "mainbodyextension", "_t");
    ASSERT_TRUE(write());
    EXPECT_TRUE(has("default=rowframe:main_header{115}|main_body_t{*}|"));
    EXPECT_TRUE(has("iLogo_X=integer:80"));
    EXPECT_TRUE(has("main_header_image=image:head.jpg{400,50,0,30}|"));
    EXPECT_TRUE(has("logoimg=image:logo.gif{60,100,10,5}|"));

    // A width that is not a number replaces the whole image size with 600 by 80. H is still taken
    // from the stored height, 50 + 10 = 60, so the frame does not grow to suit the 80.
    store.Set("headerimage", "image_x", "wide");
    store.Set("headerimage", "logo_y", "");
    ASSERT_TRUE(write());
    EXPECT_TRUE(has("main_header_image=image:head.jpg{600,80,0,5}|"));
    // An empty logo height reads as 0: H is 60 now, so the logo's top is (60 - 0 - 10) / 2 + 5.
    EXPECT_TRUE(has("iMainH_Y=integer:60"));
    EXPECT_TRUE(has("logoimg=image:logo.gif{60,0,10,30}|"));
    // A logo width that is not a number likewise brings back the full 100 by 100 logo at 10,5,
    // even though the stored height is still empty.
    store.Set("headerimage", "logo_x", "x");
    ASSERT_TRUE(write());
    EXPECT_TRUE(has("logoimg=image:logo.gif{100,100,10,5}|"));
}

TEST_F(WriterTest, RefusesHeaderSizesNoImageCanHaveAndWritesNothing) {
    // Both ends of the accepted range, 29999 and 0, must pass. For height 0 the image top is (110
    // - 0 - 10) / 2 + 5 = 55, less 10 for type 0, which gives 45.
    store.Set("headerimage", "image_x", "29999");
    store.Set("headerimage", "image_y", "0");
    ASSERT_TRUE(write());
    EXPECT_TRUE(has("main_header_image=image:head.jpg{29999,0,0,45}|"));
    // The successful run left a description behind. It has to go first, or the check that a
    // refused run writes none would find the old file.
    fs::remove(dir.file("kvtw_def.ini"));

    struct Case {
        const char* key;
        const char* value;
    };
    for (Case bad :
         {Case{"logo_x", "999999999999999999999"}, Case{"logo_x", "-99999999999"},
          Case{"logo_y", "2147483647"}, Case{"image_x", "30000"}, Case{"image_y", "-1"}}) {
        SCOPED_TRACE(std::string(bad.key) + "=" + bad.value);
        // Takes a copy of the good value and puts it back before the assertions, so that each
        // round has exactly one bad setting and the message can name only that key.
        std::string kept = *store.Get("headerimage", bad.key);
        store.Set("headerimage", bad.key, bad.value);
        Status written = write();
        store.Set("headerimage", bad.key, kept);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), "The setting headerimage." + std::string(bad.key) +
                                       " is not an image size from 0 to 29999 pixels.");
        EXPECT_FALSE(fs::exists(dir.file("kvtw_def.ini")));
    }
}

TEST_F(WriterTest, MenuParametersAndDynamicMenus) {
    store.Set("item", "m1m1", "Child");
    store.Set("item", "m1m1s1", "Grandchild");
    // There is no m2, so numbering ends after m1 and m3 is never reached. The search for "m3"
    // further down proves that it leaves no trace in the description.
    store.Set("item", "m3", "Behind a gap");

    // Two codes, then "1": two menus, flag 1 set, flag 2 from the next character.
    setTemplate(templateWith(";[MENUITEM]vmen2vmenu1"));
    ASSERT_TRUE(write());
    EXPECT_TRUE(has("navi=vmenU:m1|"));
    EXPECT_TRUE(has("m1=submenu:m1m1|"));
    EXPECT_TRUE(has("m1.targetloc=main_menu_dyna"));
    EXPECT_TRUE(has("m1.defaulttargetloc=main_body2"));
    EXPECT_TRUE(has("m1.titleloc=main_menu_header"));
    EXPECT_TRUE(has("m1m1=vmenu:m1m1s1|"));
    EXPECT_TRUE(has("m1m1.targetloc=main_body_window"));
    EXPECT_FALSE(has("m1m1.titleloc=main_menu_header2"));
    EXPECT_TRUE(has("m1m1s1=menuitem:m1m1s1_file"));
    EXPECT_EQ(description().find("m3"), std::string::npos);

    // Three menus: the third code starts with "V" or "H"; the flags follow it.
    setTemplate(templateWith(";[MENUITEM]hmenuvmenuVMENU01"));
    ASSERT_TRUE(write());
    EXPECT_TRUE(has("navi=hmenu:m1|"));
    EXPECT_TRUE(has("m1=vmenu:m1m1|"));
    EXPECT_TRUE(has("m1.targetloc=main_menu_dyna2"));
    EXPECT_TRUE(has("m1.defaulttargetloc=main_body3"));
    EXPECT_TRUE(has("m1.titleloc=main_menu_header2"));
    EXPECT_TRUE(has("m1m1=VMENU:m1m1s1|"));
    EXPECT_TRUE(has("m1m1.targetloc=main_body_window"));
    EXPECT_TRUE(has("m1m1.defaulttargetloc=main_body_window"));
}

// The fixture's template has two menu codes, used up by navi and m1. So m1m1 must become a plain
// menuitem with its own page although it has a child.
TEST_F(WriterTest, TreeDeeperThanTheMenusWritesPlainEntries) {
    store.Set("item", "m1m1", "Child");
    store.Set("item", "m1m1s1", "Grandchild");
    ASSERT_TRUE(write());
    EXPECT_TRUE(has("m1=vmenu:m1m1|"));
    EXPECT_TRUE(has("m1m1=menuitem:m1m1_file"));
    EXPECT_TRUE(has("m1m1_file=genpage:m1m1"));
}

// Covers the forms of a page record. A leading 1 gives the item its own generated page whatever
// number follows, as "1;3" shows; after a leading 0 the second number decides, and a lone "0" acts
// like "0;0".
TEST_F(WriterTest, PageLinesByContentType) {
    const std::pair<const char*, const char*> records[] = {
        {"1;3", "m1_file=genpage:m1"},
        {"0", "m1_file=file:ownfile.htm"},
        {"0;1", "m1_file=file:http://www.example.com/"},
        {"0;3", "m1_file=genpage:_gal"},
    };
    for (const auto& [record, expected] : records) {
        store.Set("page", "m1", record);
        // Reading a missing entry creates it with its default, so entries from the previous round
        // could still be in the store. Removing them makes every record start from the defaults.
        store.Remove("page", "m1_0");
        store.Remove("page", "m1_1");
        store.Remove("page", "m1_3");
        ASSERT_TRUE(write());
        EXPECT_TRUE(has(expected)) << record;
    }
    store.Set("page", "m1", "0;0");
    store.Set("page", "m1_0", "mine.htm");
    ASSERT_TRUE(write());
    EXPECT_TRUE(has("m1_file=file:mine.htm"));
}

// The charset number affects two outputs: the content type in _metaa.twp and the font lists. With
// 2 (windows-1251) the named fonts drop out and only the generic families stay.
TEST_F(WriterTest, CharsetAndMetaFragments) {
    store.Set("meta", "charset", "2");
    store.Set("meta", "language", "ru");
    store.Set("meta", "author", "Anna");
    store.Set("meta", "keywords", "one, two");
    store.Set("meta", "description", "A site");
    ASSERT_TRUE(write());
    EXPECT_EQ(plain("twp/_metaa.twp"),
              crlf({"<meta http-equiv=\"content-type\" content=\"text/html;charset=windows-1251\">",
                    "<meta http-equiv=\"content-language\" content=\"ru\">",
                    "<meta name=\"author\" content=\"Anna\">"}));
    EXPECT_EQ(plain("twp/_metab.twp"), crlf({"<meta NAME=\"keywords\" CONTENT=\"one, two\">",
                                             "<meta NAME=\"description\" CONTENT=\"A site\">"}));
    EXPECT_TRUE(has("sans-serif=font:sans-serif|"));
    EXPECT_TRUE(has("serif=font:serif|"));

    // 0, the out-of-range 6 and the non-number "x" must all end up as windows-1252 with the full
    // font lists, while 5 below is still a valid choice.
    for (const char* latin : {"0", "6", "x"}) {
        store.Set("meta", "charset", latin);
        ASSERT_TRUE(write());
        EXPECT_TRUE(plain("twp/_metaa.twp").find("charset=windows-1252") != std::string::npos);
        EXPECT_TRUE(has("sans-serif=font:Arial,Helvetica,sans-serif|")) << latin;
    }
    store.Set("meta", "charset", "5");
    ASSERT_TRUE(write());
    EXPECT_TRUE(plain("twp/_metaa.twp").find("charset=windows-1257") != std::string::npos);
}

// Markers are looked for in order, so once [FONTS] is not found the later ones are copied as
// ordinary lines, although they are present. The write still succeeds, and the colors before the
// gap are filled in as usual.
TEST_F(WriterTest, TemplateWithoutFontsMarkerStopsTheMarkers) {
    setTemplate(crlf({";[DEFAULT]", ";[COLORS]", "x=style:fg{hfg}|", ";[HEADERIMAGES]",
                      ";[MENUITEMBULLETS]", ";[MENUITEM]vmenuvmenu00", "; end"}));
    store.Set("color", "hfg", "123456");
    store.Set("bullet", "m1nc", "1");
    ASSERT_TRUE(write());
    std::string text = description();
    EXPECT_TRUE(text.ends_with(crlf({"hfg=color:#123456", "x=style:fg{hfg}|", ";[HEADERIMAGES]",
                                     ";[MENUITEMBULLETS]", ";[MENUITEM]vmenuvmenu00", "; end"})));
    for (const char* absent : {"fonttp", "logoimg", "navi", "title="}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
}

// The marker changes the template line below it instead of adding one: page_style keeps its own
// text and gets the bgimage part at its end.
TEST_F(WriterTest, BackgroundImageJoinsTheLineAfterItsMarker) {
    store.Set("color", "tbghasimage", "1");
    store.Set("color", "tbgimage", "paper.jpg");
    ASSERT_TRUE(write());
    EXPECT_TRUE(has("page_style=style:bg{tbg}|bgimage{../userfiles/paper.jpg}|"));
    // The image name is stored in the color group, so it also receives a line of its own among the
    // colors.
    EXPECT_TRUE(has("tbgimage=color:#paper.jpg"));
}

TEST_F(WriterTest, BulletsAreCopiedAndDescribed) {
    // A bullet set is two pairs of lines, an image name and its size: first the menu bullet, then
    // the menu item bullet. The line ends are mixed on purpose (CR LF, LF, CR CR LF), and the
    // expected text shows that all of them must be accepted.
    put("_brc/dots.bcg", "dot.gif\r\n(12,12,0,3)\ndotitem.png\r\r\n(8,8,2,4)\r\n");
    put("_brc/dot.gif", "menu-bullet");
    put("_brc/dotitem.png", "item-bullet");
    // The entries ending in "c" switch a bullet on and those ending in "b" name its set. A name
    // alone is not enough: m1ab is given but m1ac is 0, so group 1 gets no active bullets.
    for (const char* key : {"m1nc", "m1sc", "m2nc", "m2ac", "m3nc"}) {
        store.Set("bullet", key, "1");
    }
    store.Set("bullet", "m1ac", "0");
    for (const char* key : {"m1nb", "m1ab", "m1sb", "m2nb", "m2ab", "m3nb"}) {
        store.Set("bullet", key, "dots");
    }
    setTemplate(templateWith(";[MENUITEM]vmenuvmenu00", "2"));
    ASSERT_TRUE(write());
    std::string text = description();
    // 21 is the length of the marker line: 18 characters for ";[MENUITEMBULLETS]", one for "2" and
    // two for CR LF. The slice therefore holds just the generated lines.
    std::size_t from = text.find(";[MENUITEMBULLETS]2\r\n") + 21;
    std::size_t to = text.find(";[MENUITEM]v");
    EXPECT_EQ(
        text.substr(from, to - from),
        crlf({"navi.menubullet=navi_menu_bullet|", "navi_menu_bullet=image:mdn1.gif{12,12,0,3}|",
              "navi.menuitembullet=navi_menuitem_bullet|",
              "navi_menuitem_bullet=image:min1.png{8,8,2,4}|",
              "navi.selectedmenubullet=navi_selected_menu_bullet|",
              "navi_selected_menu_bullet=image:mds1.gif{12,12,0,3}|",
              "navi.selectedmenuitembullet=navi_selected_menuitem_bullet|",
              "navi_selected_menuitem_bullet=image:mis1.png{8,8,2,4}|",
              "main_menu_dyna.menubullet=menu_bullet|", "menu_bullet=image:mdn2.gif{12,12,0,3}|",
              "main_menu_dyna.menuitembullet=menuitem_bullet|",
              "menuitem_bullet=image:min2.png{8,8,2,4}|",
              "main_menu_dyna.activemenubullet=active_menu_bullet|",
              "active_menu_bullet=image:mda2.gif{12,12,0,3}|",
              "main_menu_dyna.activemenuitembullet=active_menuitem_bullet|",
              "active_menuitem_bullet=image:mia2.png{8,8,2,4}|"}));
    EXPECT_EQ(plain("html/userfiles/mdn1.gif"), "menu-bullet");
    EXPECT_EQ(plain("html/userfiles/mis1.png"), "item-bullet");

    // The third group follows when the marker is not followed by "2".
    setTemplate(templateWith(";[MENUITEM]vmenuvmenu00"));
    ASSERT_TRUE(write());
    EXPECT_TRUE(has("main_menu_dyna2.menubullet=menu_bullet2|"));
    EXPECT_TRUE(has("menuitem_bullet2=image:min3.png{8,8,2,4}|"));

    // A missing image does not stop the writer; a missing bullet set does.
    fs::remove(dir.file("_brc/dotitem.png"));
    ASSERT_TRUE(write());
    // No "_brc/none.bcg" exists. Group 3 must be in use for this to fail, which it is since the
    // template above has no "2" after the marker.
    store.Set("bullet", "m3nb", "none");
    EXPECT_FALSE(write());
}

// The sitemap links only items the description gives a page: not one after a gap in the
// numbering, and not one deeper than the framework has menus for.
TEST_F(WriterTest, SitemapLinksOnlyPagesTheDescriptionWritesAndOnlyForASitemapItem) {
    ASSERT_TRUE(write());
    EXPECT_FALSE(fs::exists(dir.file("twp/_sitemap.twp")));

    // m3 lies behind the missing m2. It still counts as a sitemap item, so the file is written,
    // but it gets no link in it.
    store.Set("item", "m3", "Map");
    store.Set("page", "m3", "0;2");
    store.Set("page", "sitemaptitle", "All pages");
    ASSERT_TRUE(write());
    EXPECT_EQ(plain("twp/_sitemap.twp"),
              crlf({"<_h1_>All pages</_h1_>", "<_p_></_p_>",
                    "<_h2_><_a_ href=\"f10000.htm\" target=\"_top\">Home</_a_></_h2_>",
                    "<_h2_>     <_a_ href=\"m1_1.htm\" target=\"_top\">One</_a_></_h2_>",
                    "<_h2_></_h2_>"}));

    // Filling the gap makes m3 reachable, so it must now be linked. The nested ids go deeper than
    // the two menus of the template, to see that no link is made without a page behind it.
    store.Set("item", "m2", "Two");
    for (const char* id : {"m1m1", "m1m1m1", "m1m1m1m1", "m1m1m1m1m1"}) {
        store.Set("item", id, id);
    }
    ASSERT_TRUE(write());
    const std::string sitemap = plain("twp/_sitemap.twp");
    EXPECT_NE(sitemap.find("m3_1.htm"), std::string::npos);
    EXPECT_NE(sitemap.find("m1m1_1.htm"), std::string::npos);
    for (std::size_t at = sitemap.find("href=\""); at != std::string::npos;
         at = sitemap.find("href=\"", at + 1)) {
        // Cuts the page name out of the link: 6 is the length of href=" and the name runs to the
        // closing quote. Removing "_1.htm" then leaves the id, so m1m1_1.htm gives m1m1.
        const std::string page = sitemap.substr(at + 6, sitemap.find('"', at + 6) - at - 6);
        if (page == "f10000.htm") {
            continue;
        }
        const std::string id = page.substr(0, page.size() - std::string("_1.htm").size());
        // The second condition is needed for items whose page has another name: m3 is written as
        // "m3=menuitem:m3_file" with genpage:_sitemap, so the first one fails for it.
        EXPECT_TRUE(has(id + "_file=genpage:" + id) ||
                    description().find("\r\n" + id + "=") != std::string::npos)
            << page << " has no page in the description";
    }
}

// The phone variant is asked for in comment lines at the top, only when it is on; off (or a
// store without the keys) the description is the same to the byte.
TEST_F(WriterTest, PhoneVariantOptionLinesOnlyWhenTheVariantIsOn) {
    // The first run creates the entries it reads with their defaults; the second is the
    // description of a store without the variant's keys.
    ASSERT_TRUE(write());
    ASSERT_TRUE(write());
    const std::string without = description();
    ASSERT_EQ(without.rfind("; test template\r\n", 0), 0u) << without;
    EXPECT_FALSE(store.Get("generator", "genmodern")); // read, never created

    store.Set("generator", "siteaddress", "https://example.org");
    // Only "1" turns the variant on; an empty value or a word such as "yes" counts as off, even
    // with an address set.
    for (const char* off : {"0", "", "yes"}) {
        store.Set("generator", "genmodern", off);
        ASSERT_TRUE(write());
        EXPECT_EQ(description(), without) << "genmodern=" << off;
    }

    store.Set("generator", "genmodern", "1");
    ASSERT_TRUE(write());
    // The option lines go before the first template line and the rest must stay identical, so the
    // expected text is simply the baseline with a prefix.
    EXPECT_EQ(description(),
              ";option genmodern=1\r\n;option siteaddress=https://example.org\r\n" + without);

    struct Case {
        const char* address;
        const char* lines;
    };
    // An empty address leaves out its line but keeps the genmodern one. A slash at the end of the
    // address is passed on unchanged.
    for (const Case& c :
         {Case{"", ";option genmodern=1\r\n"},
          Case{"https://b.example/site/",
               ";option genmodern=1\r\n;option siteaddress=https://b.example/site/\r\n"}}) {
        store.Set("generator", "siteaddress", c.address);
        ASSERT_TRUE(write());
        EXPECT_EQ(description(), c.lines + without) << c.address;
    }
}

// The link must be replaced by a regular file. If the writer opened the path and wrote through the
// link, victim.txt outside the site folder would lose its content.
TEST_F(WriterTest, ReplacesALinkInPlaceOfTheDescriptionInsteadOfWritingThroughIt) {
    TestDir outside;
    ASSERT_TRUE(writeFileAtomically(outside.file("victim.txt"), "keep"));
    fs::create_symlink(outside.file("victim.txt"), dir.file("kvtw_def.ini"));
    ASSERT_TRUE(write());
    EXPECT_FALSE(fs::is_symlink(dir.file("kvtw_def.ini")));
    EXPECT_NE(description().find("Home"), std::string::npos) << description();
    EXPECT_EQ(readPlainFile(outside.file("victim.txt")).value(), "keep");
}

// Pins the order of work by what is left after a failure: the spacer image first, then the page
// texts, then the template.
TEST_F(WriterTest, FailsWhenAFileCannotBeOpened) {
    fs::remove(dir.file("_brc/test.pcg"));
    EXPECT_FALSE(write());
    EXPECT_TRUE(fs::exists(dir.file("twp/_metaa.twp"))); // written before the template
    EXPECT_FALSE(fs::exists(dir.file("kvtw_def.ini")));

    fs::remove(dir.file("_brc/void.gif"));
    // The first run left this file behind, so it is removed to make its absence meaningful. The
    // template is still missing too, so it is the absence of _metaa.twp that shows the run stopped
    // at the spacer.
    fs::remove(dir.file("twp/_metaa.twp"));
    EXPECT_FALSE(write());
    EXPECT_FALSE(fs::exists(dir.file("twp/_metaa.twp")));
}

} // namespace
} // namespace twk
