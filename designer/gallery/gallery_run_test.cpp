/*
 * Runs generateGallery and deleteGallery on real files in a test site and judges them mainly by
 * what is on disk afterwards. The fixture prepares source pictures of known sizes and opens a
 * gallery; a test then adds pictures, generates, and often reopens the gallery from its file, so
 * that a second run starts from stored data. The test library records conversion targets, which
 * shows what a run left alone. Error messages must be expected in the scripted prompter before the
 * run that raises them.
 */
#include "designer/gallery/gallery_run.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "common/scrambled_file.h"
#include "designer/gallery/gallery_editing.h"
#include "designer/imagetool/image_test_support.h"
#include "designer/imagetool/twimg_binding.h"
#include "designer/shell/prompter_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

// Every file below a folder with its bytes, by relative path.
std::map<std::string, std::string> treeContents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are left out, so an empty one makes no difference in a comparison. Paths
        // relative to the start folder let trees at two places be compared.
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] =
                readPlainFile(entry.path().string()).value();
        }
    }
    return files;
}

class GalleryRunTest : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp keeps the test body from running, so tests can rely on binding,
    // library and the opened gallery "trip".
    void SetUp() override {
        // The galleries and variant folders a site starts with empty are made by the run.
        for (const char* folder : {"html/userfiles", "twp"}) {
            fs::create_directories(site.path() / folder);
        }
        binding = TwimgBinding::load(prompter, TWK_IMAGE_LIBRARY_DIR);
        ASSERT_TRUE(binding);
        library = std::make_unique<TestImageLibrary>(*binding);
        // The sizes matter for the limits the tests meet, 120 for thumbnails and 600 for full-size
        // images: the small pictures fit within 600, while big.bmp with 1000 x 800 has to be
        // scaled down.
        writeTestBitmap(source("one.bmp"), 300, 200);
        writeTestBitmap(source("tall.bmp"), 200, 300);
        ASSERT_TRUE(
            binding->convert({source("tall.bmp"), source("two.png"), 29999, 29999, false, true})
                .ok);
        writeTestBitmap(source("big.bmp"), 1000, 800);
        ASSERT_TRUE(
            binding->convert({source("big.bmp"), source("three.jpg"), 29999, 29999, false, true})
                .ok);
        // Starts like a JPEG but has no picture data, so both conversions of it fail. The blank
        // after \xE0 ends the escape; a b right behind it would be read as another hex digit.
        ASSERT_TRUE(writeFileAtomically(source("bad.jpg"), "\xFF\xD8\xFF\xE0 broken"));
        open("trip");
    }

    std::string source(const std::string& name) const { return sources.file(name); }
    std::string inSite(const std::string& relative) const { return site.file(relative); }
    bool exists(const std::string& relative) const { return fs::exists(site.path() / relative); }

    // Opens the gallery as the dialog does.
    void open(const std::string& name) {
        gallery = std::make_unique<OpenedGallery>(openGalleryFile(site.path().string(), name));
        ASSERT_TRUE(gallery->loaded);
        edit = readGalleryForEditing(name, gallery->description, siteSettings);
    }

    void add(const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            paths.push_back(source(name));
        }
        appendGalleryImages(edit.images, paths, prompter);
    }

    GalleryRunResult generate(unsigned threads = 0) {
        positions.clear();
        GalleryRunServices services{*library, prompter, siteSettings,
                                    [this](int p) { positions.push_back(p); }, threads};
        return generateGallery(edit, gallery->description, site.path().string(), services);
    }

    // Generates, then opens the gallery again from its file, as the next dialog would.
    void generateAndReopen() {
        ASSERT_TRUE(generate().ok());
        open(edit.storedName);
        // Taking the targets empties the record, so a later check sees only the next run's
        // conversions.
        library->takeTargets();
    }

    IdentifyAnswer size(const std::string& relative) { return binding->identify(inSite(relative)); }

    // Covers one failure. A picture that cannot be read fails once as thumbnail and once as
    // full-size image, so its test calls this twice per run.
    void expectConversionFailure(const std::string& name) {
        prompter.expectMessage(
            {"An error occured while converting file " + name + "\nimage file may be corrupt",
             "TWK Image Tool", MessageIcon::error, MessageButtons::ok},
            Answer::ok);
    }

    TestDir site;
    TestDir sources;
    ScriptedPrompter prompter;
    CCfgContainter siteSettings{"unused-kvb.cfg"};
    std::unique_ptr<TwimgBinding> binding;
    std::unique_ptr<TestImageLibrary> library;
    std::unique_ptr<OpenedGallery> gallery;
    GalleryEdit edit;
    std::vector<int> positions;
};

TEST_F(GalleryRunTest, FirstRunMakesCopiesImagesDescriptionPageAndScripts) {
    add({"one.bmp", "two.png"});
    // The c is written as \x63 because a plain c after \xFC would count as a hex digit of that
    // escape. The line end at the close must be gone from the stored texts checked below.
    edit.previous = "zur\xFC\x63k\r\n";
    GalleryRunResult result = generate();
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.pageWritten);
    // The list must match in order and with its repeats. With two images the spans 5 to 20 and 25
    // to 85 fall into two equal parts: 5 + 15 / 2 is 12 in whole numbers, and 25 + 60 / 2 is 55.
    EXPECT_EQ(positions, (std::vector<int>{0, 5, 5, 12, 20, 25, 25, 55, 85, 90, 100}));

    EXPECT_EQ(readPlainFile(inSite("galleries/trip/one.bmp")).value(),
              readPlainFile(source("one.bmp")).value());
    EXPECT_TRUE(exists("galleries/trip/two.png"));
    struct Expected {
        const char* file;
        int width, height;
    };
    // The longer side of a thumbnail is brought to 120 and the other follows: 300 x 200 becomes
    // 120 x 80, and 200 x 300 becomes 80 x 120. The full-size images keep their own size, as
    // pictures below the limit are not enlarged.
    for (const Expected& e : {Expected{"html/userfiles/gallery/trip/one.jpg", 120, 80},
                              Expected{"html/userfiles/gallery/trip/two.jpg", 80, 120},
                              Expected{"html/userfiles/gallery/trip/images/one.jpg", 300, 200},
                              Expected{"html/userfiles/gallery/trip/images/two.jpg", 200, 300}}) {
        IdentifyAnswer answer = size(e.file);
        EXPECT_TRUE(answer.ok) << e.file;
        EXPECT_EQ(answer.width, e.width) << e.file;
        EXPECT_EQ(answer.height, e.height) << e.file;
    }

    // Read back from the file, so the values are the saved ones and not those in memory. Image
    // numbers start at 0, which makes imagename1 the second picture.
    CCfgContainter stored(inSite("galleries/trip.tig"));
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(*stored.Get("images", "imagecount"), "2");
    EXPECT_EQ(*stored.Get("images", "imagename1"), "two.png");
    EXPECT_EQ(*stored.Get("images", "imagedesc1_line1"), "two.jpg");
    EXPECT_EQ(*stored.Get("images", "imagedesccount1"), "2");
    EXPECT_EQ(*stored.Get("layout", "maxthumbsize"), "120");
    EXPECT_EQ(*stored.Get("gallery", "previous"), "zur\xFC\x63k");
    EXPECT_EQ(*siteSettings.Get("gallery", "previous"), "zur\xFC\x63k");

    std::string page = readPlainFile(inSite("twp/_galtrip.twp")).value();
    EXPECT_TRUE(page.starts_with("<_il_>\r\n<script language=\"JavaScript\" src=\"./gentrip.js\""));
    EXPECT_NE(page.find("<img src=\"../userfiles/gallery/trip/two.jpg\" border=0>"),
              std::string::npos);
    std::string script = readPlainFile(inSite("html/_twt/gentrip.js")).value();
    EXPECT_NE(script.find("ia[1]=\"two.jpg\";\r\n"), std::string::npos);
    EXPECT_NE(script.find("wa[4]=\"zur\xFC\x63k\";\r\n"), std::string::npos);
    EXPECT_EQ(readPlainFile(inSite("html/_twg/gentrip.js")).value(), script);
    for (const GalleryImage& image : edit.images) {
        EXPECT_TRUE(image.sourcePath.empty());
    }
}

TEST_F(GalleryRunTest, UnchangedGalleryConvertsNothing) {
    add({"one.bmp", "two.png"});
    generateAndReopen();
    const std::string thumbnail =
        readPlainFile(inSite("html/userfiles/gallery/trip/one.jpg")).value();
    // The page is deleted to show that the second run writes it again even though it converts no
    // image.
    fs::remove(inSite("twp/_galtrip.twp"));
    ASSERT_TRUE(generate().ok());
    EXPECT_TRUE(library->takeTargets().empty());
    EXPECT_EQ(readPlainFile(inSite("html/userfiles/gallery/trip/one.jpg")).value(), thumbnail);
    EXPECT_TRUE(exists("twp/_galtrip.twp"));
}

TEST_F(GalleryRunTest, ChangingTheImageSizeReconvertsOnlyFullImages) {
    add({"three.jpg", "one.bmp"});
    generateAndReopen();
    EXPECT_EQ(size("html/userfiles/gallery/trip/images/three.jpg").width, 600);
    // The new limit calls for a conversion of each full-size image, also of one.bmp, which fits
    // both limits. No thumbnail is among the targets, and the list is in name order, not in the
    // order of adding. The 1000 x 800 picture comes to a width of 600 at first, then to 400 x 320.
    edit.maxImageSize = "400";
    ASSERT_TRUE(generate().ok());
    EXPECT_EQ(library->takeTargets(),
              (std::vector<std::string>{inSite("html/userfiles/gallery/trip/images/one.jpg"),
                                        inSite("html/userfiles/gallery/trip/images/three.jpg")}));
    IdentifyAnswer full = size("html/userfiles/gallery/trip/images/three.jpg");
    EXPECT_EQ(full.width, 400);
    EXPECT_EQ(full.height, 320);
}

TEST_F(GalleryRunTest, RemovedImageLosesCopyThumbnailAndFullImage) {
    add({"one.bmp", "two.png"});
    generateAndReopen();
    edit.images.erase(edit.images.begin());
    ASSERT_TRUE(generate().ok());
    EXPECT_FALSE(exists("galleries/trip/one.bmp"));
    EXPECT_FALSE(exists("html/userfiles/gallery/trip/one.jpg"));
    EXPECT_FALSE(exists("html/userfiles/gallery/trip/images/one.jpg"));
    EXPECT_TRUE(exists("galleries/trip/two.png"));
    EXPECT_TRUE(exists("html/userfiles/gallery/trip/two.jpg"));
    EXPECT_TRUE(exists("html/userfiles/gallery/trip/images/two.jpg"));
}

TEST_F(GalleryRunTest, ReplacingAnImageByOneOfTheSameBaseNameKeepsTheNewOutputs) {
    fs::copy_file(source("two.png"), source("same.png"));
    fs::copy_file(source("three.jpg"), source("same.jpg"));
    add({"same.png"});
    generateAndReopen();
    // same.png and same.jpg both give outputs named same.jpg, so the removed image's outputs have
    // the names of the new one's. The clean-up may delete the old copy but not these. The widths
    // tell which picture is there: the old one of 200 x 300 would give 80 and 200, the new one
    // gives 120 and 600.
    edit.images.clear();
    add({"same.jpg"});
    ASSERT_TRUE(generate().ok());
    EXPECT_FALSE(exists("galleries/trip/same.png"));
    EXPECT_TRUE(exists("galleries/trip/same.jpg"));
    EXPECT_EQ(size("html/userfiles/gallery/trip/same.jpg").width, 120);
    EXPECT_EQ(size("html/userfiles/gallery/trip/images/same.jpg").width, 600);
}

TEST_F(GalleryRunTest, RenameLeavesNothingUnderTheOldName) {
    add({"one.bmp"});
    generateAndReopen();
    edit.newName = "holiday";
    ASSERT_TRUE(generate().ok());
    EXPECT_EQ(edit.storedName, "holiday");
    for (const char* old : {"galleries/trip.tig", "galleries/trip", "html/userfiles/gallery/trip",
                            "twp/_galtrip.twp", "html/_twt/gentrip.js", "html/_twg/gentrip.js"}) {
        EXPECT_FALSE(exists(old)) << old;
    }
    for (const char* renamed :
         {"galleries/holiday.tig", "galleries/holiday/one.bmp",
          "html/userfiles/gallery/holiday/one.jpg", "html/userfiles/gallery/holiday/images/one.jpg",
          "twp/_galholiday.twp", "html/_twt/genholiday.js", "html/_twg/genholiday.js"}) {
        EXPECT_TRUE(exists(renamed)) << renamed;
    }
    // The images came to the new name without a conversion, while the page was written with paths
    // under that name.
    EXPECT_TRUE(library->takeTargets().empty());
    std::string page = readPlainFile(inSite("twp/_galholiday.twp")).value();
    EXPECT_NE(page.find("./genholiday.js"), std::string::npos);
    EXPECT_NE(page.find("../userfiles/gallery/holiday/one.jpg"), std::string::npos);
    CCfgContainter stored(inSite("galleries/holiday.tig"));
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(*stored.Get("images", "imagename0"), "one.bmp");
}

TEST_F(GalleryRunTest, CorruptImageIsReportedAndTheRunGoesOn) {
    add({"bad.jpg", "one.bmp"});
    expectConversionFailure("bad.jpg"); // thumbnail
    expectConversionFailure("bad.jpg"); // full-size image
    GalleryRunResult result = generate();
    // One bad picture counts twice, for thumbnail and full-size image. That makes ok() false, yet
    // the other picture's outputs and the page are there.
    EXPECT_EQ(result.failedConversions, 2);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(exists("html/userfiles/gallery/trip/bad.jpg"));
    EXPECT_TRUE(exists("html/userfiles/gallery/trip/one.jpg"));
    EXPECT_TRUE(exists("html/userfiles/gallery/trip/images/one.jpg"));
    EXPECT_TRUE(exists("twp/_galtrip.twp"));
}

TEST_F(GalleryRunTest, ParallelConversionGivesTheSequentialResult) {
    auto runIn = [&](const fs::path& folder, unsigned threads) {
        for (const char* sub : {"galleries", "html/_twt", "html/_twg", "html/userfiles", "twp"}) {
            fs::create_directories(folder / sub);
        }
        OpenedGallery opened = openGalleryFile(folder.string(), "par");
        GalleryEdit parallelEdit = readGalleryForEditing("par", opened.description, siteSettings);
        std::vector<std::string> paths;
        for (const char* name : {"one.bmp", "bad.jpg", "two.png", "three.jpg", "tall.bmp"}) {
            paths.push_back(source(name));
        }
        appendGalleryImages(parallelEdit.images, paths, prompter);
        // The two expected messages are equal, so it does not matter which conversion fails first
        // when several threads work.
        expectConversionFailure("bad.jpg");
        expectConversionFailure("bad.jpg");
        GalleryRunServices services{*library, prompter, siteSettings, {}, threads};
        EXPECT_EQ(generateGallery(parallelEdit, opened.description, folder.string(), services)
                      .failedConversions,
                  2);
        EXPECT_TRUE(prompter.done());
        return treeContents(folder);
    };
    // Each run has a folder of its own, so neither finds files of the other. bad.jpg is copied but
    // gives no outputs: 5 copies + 4 thumbnails + 4 full-size images + 1 description + 1 page + 2
    // scripts = 17.
    std::map<std::string, std::string> sequential = runIn(site.path() / "one", 1);
    std::map<std::string, std::string> parallel = runIn(site.path() / "four", 4);
    // The copies of five images, four thumbnails and full images, description, page, scripts.
    EXPECT_EQ(sequential.size(), 17u);
    EXPECT_TRUE(sequential == parallel);
}

TEST_F(GalleryRunTest, DeleteRunRemovesEveryFileOfTheGallery) {
    add({"one.bmp"});
    generateAndReopen();
    positions.clear();
    GalleryRunServices services{*library, prompter, siteSettings,
                                [this](int p) { positions.push_back(p); }, 0};
    deleteGallery(edit, gallery->description, site.path().string(), services);
    // After the 0 there are five positions, as many as GalleryRemovalStep has values.
    EXPECT_EQ(positions, (std::vector<int>{0, 10, 60, 90, 95, 100}));
    EXPECT_TRUE(edit.storedName.empty());
    EXPECT_TRUE(edit.newName.empty());
    for (const char* gone : {"galleries/trip.tig", "galleries/trip", "html/userfiles/gallery/trip",
                             "twp/_galtrip.twp", "html/_twt/gentrip.js", "html/_twg/gentrip.js"}) {
        EXPECT_FALSE(exists(gone)) << gone;
    }
}

// Here letter case tells files apart: an image added from the copy folder under a name in
// other case is copied to its image name, and the original is stale.
TEST_F(GalleryRunTest, ImageFromTheCopyFolderInOtherCaseIsCopiedAndConverted) {
    fs::create_directories(site.path() / "galleries/trip");
    fs::copy_file(source("one.bmp"), inSite("galleries/trip/Photo.BMP"));
    appendGalleryImages(edit.images, {inSite("galleries/trip/Photo.BMP")}, prompter);
    // Adding brings the name to lower case, so image name and file name differ, and the file in
    // the copy folder does not count as the image's copy.
    ASSERT_EQ(edit.images.at(0).name, "photo.bmp");
    ASSERT_TRUE(generate().ok());
    EXPECT_EQ(readPlainFile(inSite("galleries/trip/photo.bmp")).value(),
              readPlainFile(source("one.bmp")).value());
    // The original is source and stale file at once, so the copy has to be made before stale files
    // are removed.
    EXPECT_FALSE(exists("galleries/trip/Photo.BMP"));
    EXPECT_EQ(size("html/userfiles/gallery/trip/photo.jpg").width, 120);
    EXPECT_EQ(size("html/userfiles/gallery/trip/images/photo.jpg").width, 300);
}

TEST_F(GalleryRunTest, LinksInTheGalleryFoldersAreRemovedNeverFollowed) {
    TestDir outside;
    ASSERT_TRUE(writeFileAtomically(outside.file("locked.bmp"), "keep"));
    // The target is read-only, so a run that changed permissions through the link in order to
    // delete it would be noticed below, where the mode must still be 0444.
    ASSERT_EQ(::chmod(outside.file("locked.bmp").c_str(), 0444), 0);
    fs::create_directories(outside.path() / "folder");
    ASSERT_TRUE(writeFileAtomically(outside.file("folder/two.jpg"), "keep"));
    fs::create_directories(site.path() / "galleries/trip");
    fs::create_symlink(outside.file("locked.bmp"), inSite("galleries/trip/stale.bmp"));
    fs::create_directories(site.path() / "html/userfiles/gallery/trip");
    // Were this link followed, the new one.jpg would be written into the outside folder, which
    // must end with two.jpg alone.
    fs::create_directory_symlink(outside.file("folder"),
                                 inSite("html/userfiles/gallery/trip/images"));
    add({"one.bmp"});
    ASSERT_TRUE(generate().ok());

    // symlink_status looks at the link itself; exists on the bare path would ask about its target
    // instead.
    EXPECT_FALSE(fs::exists(fs::symlink_status(inSite("galleries/trip/stale.bmp"))));
    EXPECT_EQ(fs::status(outside.file("locked.bmp")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(fs::is_symlink(inSite("html/userfiles/gallery/trip/images")));
    EXPECT_EQ(size("html/userfiles/gallery/trip/images/one.jpg").width, 300);
    EXPECT_EQ(
        treeContents(outside.path()),
        (std::map<std::string, std::string>{{"folder/two.jpg", "keep"}, {"locked.bmp", "keep"}}));
}

TEST_F(GalleryRunTest, LinkedGalleryFoldersAreReplacedAndRemovedAsLinks) {
    TestDir outside;
    fs::create_directories(outside.path() / "copies");
    fs::create_directories(outside.path() / "thumbs");
    ASSERT_TRUE(writeFileAtomically(outside.file("copies/old.bmp"), "keep"));
    ASSERT_TRUE(writeFileAtomically(outside.file("thumbs/old.jpg"), "keep"));
    fs::create_directory_symlink(outside.file("copies"), inSite("galleries/trip"));
    fs::create_directories(site.path() / "html/userfiles/gallery");
    fs::create_directory_symlink(outside.file("thumbs"), inSite("html/userfiles/gallery/trip"));
    add({"one.bmp"});
    ASSERT_TRUE(generate().ok());
    EXPECT_TRUE(exists("galleries/trip/one.bmp"));
    EXPECT_TRUE(exists("html/userfiles/gallery/trip/one.jpg"));

    // The first run has put its own folders in place of the links; they are cleared away so that
    // fresh links can stand there for the delete run.
    fs::remove_all(site.path() / "galleries/trip");
    fs::remove_all(site.path() / "html/userfiles/gallery/trip");
    fs::create_directory_symlink(outside.file("copies"), inSite("galleries/trip"));
    fs::create_directory_symlink(outside.file("thumbs"), inSite("html/userfiles/gallery/trip"));
    GalleryRunServices services{*library, prompter, siteSettings, {}, 0};
    deleteGallery(edit, gallery->description, site.path().string(), services);
    EXPECT_FALSE(fs::exists(fs::symlink_status(inSite("galleries/trip"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(inSite("html/userfiles/gallery/trip"))));
    // After both runs the outside folders hold just their first files: nothing was deleted there,
    // and neither one.bmp nor its thumbnail was written there.
    EXPECT_EQ(treeContents(outside.path()),
              (std::map<std::string, std::string>{{"copies/old.bmp", "keep"},
                                                  {"thumbs/old.jpg", "keep"}}));
}

TEST_F(GalleryRunTest, PageThatCannotBeCreatedSkipsPageAndScript) {
    add({"one.bmp"});
    // Without its parent folder the page file cannot be created. Copies, images and description
    // are made all the same, but the script is left out together with the page. ok() does not look
    // at pageWritten, so the fields are checked one by one.
    fs::remove_all(site.path() / "twp");
    GalleryRunResult result = generate();
    EXPECT_FALSE(result.pageWritten);
    EXPECT_TRUE(result.descriptionSaved);
    EXPECT_FALSE(exists("html/_twt/gentrip.js"));
    EXPECT_TRUE(exists("galleries/trip.tig"));
    EXPECT_TRUE(exists("html/userfiles/gallery/trip/one.jpg"));
}

} // namespace
} // namespace twk
