/*
 * Deletes nodes through a real SiteTree that is wired to SiteGalleryRemover, and then looks at the
 * disk. The prompter is scripted with the two questions in the order they must come: the node
 * first, then its gallery files. Settings and answers are set up in the test, while the files are
 * real ones in a test folder.
 */
#include "designer/gallery/gallery_removal.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/shell/prompter_test_support.h"
#include "designer/shell/text_entry_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

MessageRequest question(std::string text) {
    return {std::move(text), "TWK", MessageIcon::question, MessageButtons::yesNo};
}

// Deleting nodes of a site tree whose gallery files go through the real removal.
class GalleryRemovalTest : public ::testing::Test {
  protected:
    GalleryRemovalTest() { fs::create_directories(dir.path() / "twp"); }

    // Gives each node the page value "1;0"; a test sets the value again for the node that is to
    // hold a gallery.
    void build(std::initializer_list<const char*> ids) {
        store.Set("item", "root", "Home");
        for (const char* id : ids) {
            store.Set("item", id, id);
            store.Set("page", id, "1;0");
        }
    }
    void writeFiles(std::initializer_list<const char*> files) {
        for (const char* file : files) {
            fs::create_directories(fs::path(dir.file(file)).parent_path());
            ASSERT_TRUE(writeFileAtomically(dir.file(file), "x"));
        }
    }

    // The order of these members matters: galleries takes prompter, and tree takes all the others,
    // so they must be constructed before it.
    TestDir dir;
    CCfgContainter store{"unused.cfg"};
    ScriptedPrompter prompter;
    ScriptedTextEntry names;
    SiteGalleryRemover galleries{prompter};
    SiteTree tree{store, prompter, names, galleries, dir.path().string()};
};

TEST_F(GalleryRemovalTest, DeletingTheLastNodeOfAGalleryRemovesAllItsFiles) {
    build({"m1", "m2"});
    store.Set("page", "m2", "0;3");
    store.Set("page", "m2_3", "photos");
    writeFiles({"galleries/photos.tig", "galleries/photos/a.jpg",
                "html/userfiles/gallery/photos/a.jpg", "html/_twt/genphotos.js",
                "html/_twg/genphotos.js", "twp/_galphotos.twp"});
    prompter.expectMessage(question("Delete node 'm2'?"), Answer::yes)
        .expectMessage(question("Node 'm2' references image gallery 'photos'\n\nDelete all files "
                                "of image gallery 'photos', too?"),
                       Answer::yes);
    EXPECT_EQ(tree.deleteNode("m2"), "m1");
    for (const char* gone :
         {"galleries/photos.tig", "galleries/photos", "html/userfiles/gallery/photos",
          "html/_twt/genphotos.js", "html/_twg/genphotos.js", "twp/_galphotos.twp"}) {
        EXPECT_FALSE(fs::exists(dir.file(gone))) << gone;
    }
    // Only the gallery's own folder goes; the parent it shares with other galleries stays.
    EXPECT_TRUE(fs::exists(dir.file("html/userfiles/gallery")));
}

TEST_F(GalleryRemovalTest, GalleryNameCannotReachOutsideTheSite) {
    build({"m1", "m2"});
    writeFiles({"galleries/secret.tig", "outside.txt"});
    store.Set("page", "m2", "0;3");
    store.Set("page", "m2_3", "../galleries/secret");
    // The question quotes the stored name unchanged, as the reduction to a single file name
    // happens later, in removeGalleryFiles. There the name becomes secret, so galleries/secret.tig
    // is the file that goes.
    prompter.expectMessage(question("Delete node 'm2'?"), Answer::yes)
        .expectMessage(question("Node 'm2' references image gallery '../galleries/secret'\n\n"
                                "Delete all files of image gallery '../galleries/secret', too?"),
                       Answer::yes);
    EXPECT_EQ(tree.deleteNode("m2"), "m1");
    EXPECT_FALSE(fs::exists(dir.file("galleries/secret.tig")));
    EXPECT_TRUE(fs::exists(dir.file("outside.txt")));
}

} // namespace
} // namespace twk
