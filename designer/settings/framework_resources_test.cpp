/*
 * Tests the listing and reading of frameworks and bullet sets, and the replacing of links in page
 * files, on real files in a temporary site. File names and contents are chosen so that a rule
 * applied wrongly changes the expected result.
 */
#include "designer/settings/framework_resources.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "common/scrambled_file.h"
#include "designer/settings/page_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

// Each test starts with an empty "_brc" folder in a temporary site of its own; other folders are
// made by the tests that need them.
class ResourcesTest : public ::testing::Test {
  protected:
    ResourcesTest() { fs::create_directories(dir.path() / "_brc"); }
    void put(const std::string& relative, std::string_view bytes) {
        ASSERT_TRUE(writeFileAtomically(dir.file(relative), bytes));
    }
    std::string site() const { return dir.path().string(); }

    TestDir dir;
};

// "alpha.pcg" and "alpha.v2.pcg" merge into one framework. The others fall out by a longer
// extension, another extension, an empty stem, upper case, or being a folder. A missing site gives
// an empty list, not an error.
TEST_F(ResourcesTest, ListsFrameworksByTheirTemplates) {
    for (const char* file :
         {"zeta.pcg", "alpha.pcg", "alpha.v2.pcg", "notes.pcgx", "beta.pcc", ".pcg", "gamma.PCG"}) {
        put("_brc/" + std::string(file), "x");
    }
    fs::create_directories(dir.path() / "_brc" / "folder.pcg");
    EXPECT_EQ(listFrameworks(site()), (std::vector<std::string>{"alpha", "zeta"}));
    EXPECT_TRUE(listFrameworks(dir.file("nowhere")).empty());
}

// Applies three frameworks in turn to the same store, so each step shows what it leaves over from
// the one before. The "\\n" in the description is a backslash and an n, and stays these two
// characters.
TEST_F(ResourcesTest, AppliesTheDescriptionOfTheSelectedFramework) {
    put("_brc/wide.pcc", scrambleText("framework.type=1\r\nframework.desc=Wide\\nlayout\r\n"
                                      "framework.mainbodyextension=_w\r\n"));
    put("_brc/plain.pcc", scrambleText("framework.desc=Plain\r\n"));
    CCfgContainter store{"unused.cfg"};
    store.Set("framework", "frame", "wide");
    applyFrameworkDescription(store, site());
    EXPECT_EQ(*store.Get("framework", "type"), "1");
    EXPECT_EQ(*store.Get("framework", "desc"), "Wide\\nlayout");
    EXPECT_EQ(*store.Get("framework", "mainbodyextension"), "_w");

    // A description without type keeps the type; a missing extension becomes empty.
    store.Set("framework", "frame", "plain");
    applyFrameworkDescription(store, site());
    EXPECT_EQ(*store.Get("framework", "type"), "1");
    EXPECT_EQ(*store.Get("framework", "desc"), "Plain");
    EXPECT_EQ(*store.Get("framework", "mainbodyextension"), "");

    // Without a description file only the extension changes.
    store.Set("framework", "frame", "missing");
    // The step before left the extension empty already; a value is set here so that its clearing
    // can be seen.
    store.Set("framework", "mainbodyextension", "_x");
    applyFrameworkDescription(store, site());
    EXPECT_EQ(*store.Get("framework", "desc"), "Plain");
    EXPECT_EQ(*store.Get("framework", "mainbodyextension"), "");
}

TEST_F(ResourcesTest, ReadsBulletSetsWithAnyLineEnds) {
    // Mixes a lone CR, a blank line between CR LF pairs and a lone LF, with no line end after the
    // last entry. The blank line must not shift the image that follows into the wrong field.
    put("_brc/star.bcg", "star.gif\r(10,10,0,2)\r\n\r\nstari.gif\n(6,6,1,3)");
    Result<BulletSet> set = readBulletSet(site(), "star");
    ASSERT_TRUE(set.ok());
    EXPECT_EQ(set.value().menuBulletImage, "star.gif");
    EXPECT_EQ(set.value().menuBulletGeometry, "(10,10,0,2)");
    EXPECT_EQ(set.value().menuItemBulletImage, "stari.gif");
    EXPECT_EQ(set.value().menuItemBulletGeometry, "(6,6,1,3)");
    EXPECT_FALSE(readBulletSet(site(), "none").ok());
    // A name from a received file cannot leave "_brc".
    put("outside.bcg", "a\nb\nc\nd\n");
    // The file exists one folder up, so this fails because the name is cut to "outside" and looked
    // for in "_brc".
    EXPECT_FALSE(readBulletSet(site(), "../outside").ok());
}

TEST_F(ResourcesTest, ListsBulletPreviewsAndFrameworkFiles) {
    put("_brc/dot.bbm", "BM");
    put("_brc/arrow.bbm", "BM");
    put("_brc/arrow.bcg", "x");
    // The previews were created in reverse order, and arrow.bcg shares a stem with one of them:
    // the result must be sorted and hold no bullet set.
    std::vector<BulletPreview> previews = listBulletPreviews(site());
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0].name, "arrow");
    EXPECT_EQ(previews[0].path, dir.file("_brc/arrow.bbm"));
    EXPECT_EQ(previews[1].name, "dot");
    EXPECT_EQ(frameworkPreviewPath(site(), "classic"), dir.file("_brc/classic.pmp"));
    EXPECT_EQ(frameworkTemplatePath("", "classic"), "_brc/classic.pcg");
}

// The link text occurs twice in each file, so a replacement that stops after the first shows. An
// extension in upper case still counts as a page file; hidden, write-protected and other files
// keep their text, and a folder with a page file's name does not make the call fail.
TEST_F(ResourcesTest, ReplaceInAllPageFilesSkipsWhatItMayNotChange) {
    fs::create_directories(dir.path() / "twp");
    const std::string link = "<_a_ href=\"m3_1.htm\" target=\"_top\">x</_a_> \"m3_1.htm\"";
    for (const char* file : {"a.twp", "B.TWP", ".hidden.twp", "locked.twp", "other.txt"}) {
        put("twp/" + std::string(file), link);
    }
    fs::create_directories(dir.path() / "twp" / "folder.twp");
    ASSERT_EQ(::chmod(dir.file("twp/locked.twp").c_str(), 0444), 0);

    // The new text comes before the old one: links to m3 become links to m4.
    ASSERT_TRUE(replaceInAllPageFiles(dir.file("twp"), quotedPageLink("m4"), quotedPageLink("m3")));
    const std::string moved = "<_a_ href=\"m4_1.htm\" target=\"_top\">x</_a_> \"m4_1.htm\"";
    EXPECT_EQ(readPlainFile(dir.file("twp/a.twp")).value(), moved);
    EXPECT_EQ(readPlainFile(dir.file("twp/B.TWP")).value(), moved);
    for (const char* kept : {".hidden.twp", "locked.twp", "other.txt"}) {
        EXPECT_EQ(readPlainFile(dir.file("twp/" + std::string(kept))).value(), link) << kept;
    }
    EXPECT_FALSE(replaceInAllPageFiles(dir.file("none"), "a", "b"));
}

} // namespace
} // namespace twk
