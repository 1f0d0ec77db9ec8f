/*
 * Tests when the site description may be left as it is and when it has to be written again. A test
 * builds a small site in a temporary folder, writes the description with its record, changes a
 * setting, a file or the record itself, and asks whether the record still holds. Two of the tests
 * also compare the rewritten files with what a write into emptied folders makes, so an output
 * wrongly kept shows up. The stat function given to a write must also be given to the later check,
 * since both look at the files through it.
 */
#include "designer/settings/description_record.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "common/scrambled_file.h"
#include "common/version.h"
#include "designer/settings/site_description_writer.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace twk {
namespace {

namespace fs = std::filesystem;

// File systems as the record may meet them: one whose times tell every later change (the
// files here were all made a moment ago, so their times are moved back), and one with whole
// seconds that never change, where only the content can tell.
int pastStat(int folder, const char* path, struct stat* status, int flags) {
    int result = ::fstatat(folder, path, status, flags);
    // The shift is the same at the write and at the check, so an untouched file keeps its stamp.
    status->st_mtim.tv_sec -= 10;
    status->st_ctim.tv_sec -= 10;
    return result;
}
int coarseStat(int folder, const char* path, struct stat* status, int flags) {
    int result = ::fstatat(folder, path, status, flags);
    // Size and file identity still come from the real fstatat; a change that keeps both has to be
    // found by reading the bytes.
    status->st_mtim = {1000, 0};
    status->st_ctim = {1000, 0};
    return result;
}

// In the menu line, ";[MENUITEM]" is followed by "vmenu", "vmenu" and "00": two menu codes, no
// third one because the next character is neither V nor H, and both title flags off.
const std::string templateText = "; test template\r\n;[DEFAULT]\r\n;[COLORS]\r\n;[FONTS]\r\n"
                                 ";[OPTBGIMG_NEXTLINE]\r\npage_style=style:bg{tbg}|\r\n"
                                 ";[HEADERIMAGES]\r\n;[MENUITEMBULLETS]2\r\n"
                                 ";[MENUITEM]vmenuvmenu00\r\n; end\r\n";

// A small site with every kind of file the writer reads: spacer, template, bullet set and
// bullet images; its store already holds the defaults a first write creates.
class Site {
  public:
    // The write at the end comes after all inputs are in place and completes the store. write()
    // hashes the store before writing and current() hashes it afterwards, so defaults added in
    // between would give two hashes and make a new record look foreign.
    Site() {
        for (const char* folder : {"_brc", "twp", "html/userfiles"}) {
            fs::create_directories(dir.path() / folder);
        }
        put("_brc/void.gif", "GIF89a-spacer");
        put("_brc/test.pcg", scrambleText(templateText));
        put("_brc/dots.bcg", "dot.gif\r\n(12,12,0,3)\r\ndotitem.png\r\n(8,8,2,4)\r\n");
        put("_brc/dot.gif", "menu-bullet");
        put("_brc/dotitem.png", "item-bullet");
        store.Set("framework", "frame", "test");
        store.Set("item", "root", "Home");
        store.Set("item", "m1", "One");
        store.Set("item", "m2", "Map");
        store.Set("page", "m2", "0;2");
        store.Set("meta", "author", "Ann");
        store.Set("bullet", "m1nc", "1");
        store.Set("bullet", "m1nb", "dots");
        EXPECT_TRUE(writeSiteDescription(store, folder()));
    }

    std::string folder() const { return dir.path().string(); }
    void put(const std::string& relative, std::string_view bytes) {
        ASSERT_TRUE(writeFileAtomically(dir.file(relative), bytes));
    }
    // Rewrites the bytes of a file in place: the same file, the same size.
    void overwrite(const std::string& relative, std::string_view bytes) {
        // Opening for both reading and writing neither truncates nor creates the file, so just its
        // start is replaced: "ITEM" over "item-bullet" leaves "ITEM-bullet". Bytes longer than the
        // file would make it grow.
        std::fstream file(dir.file(relative), std::ios::binary | std::ios::in | std::ios::out);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    Status write(StatFunction stat) {
        // A new DescriptionFiles for each write keeps files noted by an earlier one out of this
        // record.
        DescriptionFiles files(folder(), stat);
        return writeRecordedDescription(store, folder(), SettingsOrigin::inMemory(store), files);
    }
    bool current(StatFunction stat) const {
        return descriptionIsCurrent(folder(), SettingsOrigin::inMemory(store), stat);
    }
    std::string recordPath() const { return dir.file(std::string(descriptionRecordName)); }
    // What the writer made: every file but the inputs and the record, by path.
    std::map<std::string, std::string> made() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            std::string relative = fs::relative(entry.path(), dir.path()).string();
            // With inputs and record left out, two of these maps can be compared with ==, which
            // checks the set of paths and the bytes together.
            if (entry.is_regular_file() && !relative.starts_with("_brc") &&
                relative != descriptionRecordName) {
                files[relative] = readPlainFile(entry.path().string()).value();
            }
        }
        return files;
    }
    // What a write from nothing makes from the same inputs.
    std::map<std::string, std::string> madeFresh() {
        // Deletes the outputs but keeps "_brc" and the record, then writes without consulting or
        // renewing that record. The old record then describes files that have been replaced, so
        // call this last for a site.
        fs::remove_all(dir.path() / "twp");
        fs::remove_all(dir.path() / "html");
        fs::remove(dir.path() / "kvtw_def.ini");
        for (const char* folder : {"twp", "html/userfiles"}) {
            fs::create_directories(dir.path() / folder);
        }
        EXPECT_TRUE(writeSiteDescription(store, folder()));
        return made();
    }

    TestDir dir;
    CCfgContainter store{"unused.cfg"};
};

TEST(DescriptionRecord, NothingChangedLeavesTheDescriptionAndItsRecordAsTheyAre) {
    Site site;
    // The constructor wrote the description without a record, so this first call has to write and
    // record it.
    ASSERT_TRUE(updateSiteDescription(site.store, site.folder()));
    struct stat before {};
    ASSERT_EQ(::stat(site.recordPath().c_str(), &before), 0);
    std::map<std::string, std::string> made = site.made();
    ASSERT_TRUE(updateSiteDescription(site.store, site.folder()));
    // A write replaces the record (a new file); none took place.
    struct stat after {};
    ASSERT_EQ(::stat(site.recordPath().c_str(), &after), 0);
    EXPECT_EQ(stampOf(after), stampOf(before));
    EXPECT_EQ(site.made(), made);

    // The same store changed: written again, as a write from nothing would.
    site.store.Set("item", "m1", "Uno");
    ASSERT_TRUE(updateSiteDescription(site.store, site.folder()));
    ASSERT_EQ(::stat(site.recordPath().c_str(), &after), 0);
    EXPECT_NE(stampOf(after), stampOf(before));
    made = site.made();
    // The description is stored scrambled; applying scrambleText once more gives back the text to
    // search.
    EXPECT_NE(scrambleText(made["kvtw_def.ini"]).find("m1.title=Uno|"), std::string::npos);
    EXPECT_EQ(made, site.madeFresh());
}

// Runs 11 changes under both stat functions, 22 sites in all. The changes touch what the writer
// reads, the store, and what the writer makes, down to a removed file, a link and a folder.
TEST(DescriptionRecord, EveryChangeTheWriterWouldSeeMakesItWriteAgain) {
    struct Case {
        const char* what;
        std::function<void(Site&)> change;
    };
    const Case cases[] = {
        {"template",
         [](Site& s) {
             // "; test" becomes "; best": the size stays the same, so under coarseStat the content
             // alone gives the change away.
             std::string changed = templateText;
             changed[2] = 'b';
             s.overwrite("_brc/test.pcg", scrambleText(changed));
         }},
        {"spacer", [](Site& s) { s.overwrite("_brc/void.gif", "GIF87a"); }},
        {"bullet set", [](Site& s) { s.overwrite("_brc/dots.bcg", "dot.gif\r\n(13"); }},
        {"bullet image", [](Site& s) { s.overwrite("_brc/dotitem.png", "ITEM"); }},
        {"setting", [](Site& s) { s.store.Set("item", "m1", "Uno"); }},
        {"description", [](Site& s) { s.overwrite("kvtw_def.ini", "x"); }},
        {"sitemap text", [](Site& s) { s.overwrite("twp/_sitemap.twp", "<_h3_>"); }},
        {"meta text gone", [](Site& s) { fs::remove(s.dir.path() / "twp/_metaa.twp"); }},
        {"bullet copy gone", [](Site& s) { fs::remove(s.dir.path() / "html/userfiles/min1.png"); }},
        {"spacer copy a link",
         [](Site& s) {
             // The link leads to the same bytes, so comparing content through it would find no
             // change. The moved v.gif lies in the site root, which madeFresh does not empty, and
             // so is in both maps compared at the end.
             fs::rename(s.dir.path() / "html/userfiles/void.gif", s.dir.path() / "v.gif");
             fs::create_symlink(s.dir.path() / "v.gif", s.dir.path() / "html/userfiles/void.gif");
         }},
        {"variant folder gone", [](Site& s) { fs::remove(s.dir.path() / "html/_twt"); }},
    };
    for (StatFunction stat : {pastStat, coarseStat}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (stat == coarseStat ? ", whole seconds" : ""));
            // A new site for each case keeps one change from hiding the effect of the next.
            Site site;
            ASSERT_TRUE(site.write(stat));
            ASSERT_TRUE(site.current(stat));
            c.change(site);
            EXPECT_FALSE(site.current(stat));
            ASSERT_TRUE(site.write(stat));
            EXPECT_TRUE(site.current(stat));
            std::map<std::string, std::string> made = site.made();
            // Being current again is not enough: a changed or missing output must also have been
            // restored.
            EXPECT_EQ(made, site.madeFresh());
        }
    }
}

// The edits rely on the layout of the record: a first line with the mark, then fields such as
// "12:kvtw_def.ini" with the byte count before the colon, and "3:end" to close it. Each edit
// leaves the rest of the text alone, so one rule at a time is tested.
TEST(DescriptionRecord, ADamagedOrForeignRecordMeansAWrite) {
    struct Case {
        const char* what;
        std::function<void(std::string&, const std::string& siteName)> damage;
    };
    const Case cases[] = {
        {"empty", [](std::string& text, const std::string&) { text.clear(); }},
        {"cut short", [](std::string& text, const std::string&) { text.pop_back(); }},
        {"end lost",
         [](std::string& text, const std::string&) { text.resize(text.rfind("3:end")); }},
        {"more after the end", [](std::string& text, const std::string&) { text += "0\n"; }},
        {"another mark",
         [](std::string& text, const std::string&) { text[text.find("record 1") + 7] = '0'; }},
        {"another program",
         [](std::string& text, const std::string&) { text.insert(text.find('\n') + 1, "1"); }},
        {"another version",
         [](std::string& text, const std::string&) {
             // The position found is the colon before the version, so the next character is the
             // version's first. It becomes 9, or 8 if it was 9, and so differs whatever the
             // version is.
             std::size_t at = text.find(":" + std::string(programVersion) + "\n");
             text[at + 1] = text[at + 1] == '9' ? '8' : '9';
         }},
        {"a file count too large",
         [](std::string& text, const std::string&) {
             // The count follows the version and the two fields of the settings' origin.
             std::size_t at = text.find(":" + std::string(programVersion) + "\n");
             // Three line ends lead past the version and the two origin fields to the count. The 9
             // put in front would turn a count of 14 into 914, far more files than follow.
             for (int line = 0; line < 3; ++line) {
                 at = text.find('\n', at) + 1;
             }
             text.insert(at, "9");
         }},
        {"a path leaving the site, to the same file",
         [](std::string& text, const std::string& siteName) {
             // Length and text change together, so the field stays well formed and still leads to
             // the same file; what is left to refuse is the way out of the folder. For a site
             // folder named "site1" the length is 3 + 5 + 13 = 21. The 15 characters replaced are
             // the old field without its line end.
             std::string path = "../" + siteName + "/kvtw_def.ini";
             text.replace(text.find("12:kvtw_def.ini\n"), 15,
                          std::to_string(path.size()) + ":" + path);
         }},
        {"a stamp changed",
         [](std::string& text, const std::string&) {
             // The old field and its line end take 16 characters, so this is the first character
             // of what is recorded about the file.
             std::size_t device = text.find("12:kvtw_def.ini\n") + 16;
             text[device] = text[device] == '1' ? '2' : '1';
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Site site;
        ASSERT_TRUE(site.write(pastStat));
        std::string text = readPlainFile(site.recordPath()).value();
        c.damage(text, site.dir.path().filename().string());
        site.put(std::string(descriptionRecordName), text);
        EXPECT_FALSE(site.current(pastStat));
        ASSERT_TRUE(site.write(pastStat));
        EXPECT_TRUE(site.current(pastStat));
    }
    // A record of the settings file is not one of a store in memory.
    Site site;
    DescriptionFiles files(site.folder(), pastStat);
    ASSERT_TRUE(
        writeRecordedDescription(site.store, site.folder(), SettingsOrigin::settingsFile(), files));
    EXPECT_TRUE(descriptionIsCurrent(site.folder(), SettingsOrigin::settingsFile(), pastStat));
    EXPECT_FALSE(site.current(pastStat));
}

// The old record is removed before writing starts, so neither an incomplete nor a failed write can
// leave it behind to vouch for the files.
TEST(DescriptionRecord, AWriteThatMissedAFileOrFailedLeavesNoRecord) {
    Site site;
    ASSERT_TRUE(site.write(pastStat));
    fs::remove(site.dir.path() / "_brc/dotitem.png");
    // The writer goes on without the bullet image, but cannot record what it did not read.
    ASSERT_TRUE(site.write(pastStat));
    EXPECT_FALSE(fs::exists(site.recordPath()));
    EXPECT_FALSE(site.current(pastStat));

    // With the image back, a write is complete and recorded again, which gives the failing write
    // below a valid record to remove.
    site.put("_brc/dotitem.png", "item-bullet");
    ASSERT_TRUE(site.write(pastStat));
    ASSERT_TRUE(site.current(pastStat));
    // Unlike a missing bullet image, a missing template makes the write itself fail.
    fs::remove(site.dir.path() / "_brc/test.pcg");
    EXPECT_FALSE(site.write(pastStat));
    EXPECT_FALSE(fs::exists(site.recordPath()));
}

} // namespace
} // namespace twk
