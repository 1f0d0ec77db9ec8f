/*
 * Checks how gallery descriptions are split, stored and read, and how the gallery model is built
 * from a settings file. Most tests fill containers in memory with the key names written out, so a
 * changed key or default shows up here. The last test works on a real folder, because opening and
 * discarding a gallery creates and deletes a file.
 */
#include "designer/gallery/gallery_description.h"
#include "designer/gallery/gallery_model.h"

#include "common/folder_test_support.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

// Each case goes through split and join. readBack differs from the text where a run of line ends
// shrinks to one or a lone CR or LF becomes CR LF.
TEST(GalleryDescription, SplitsAtRunsOfLineEnds) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
        int count;
        const char* readBack;
    };
    const Case cases[] = {
        {"a\r\n\r\nb", {"a", "b"}, 2, "a\r\nb"},
        {"a\r\nb\r\n", {"a", "b"}, 3, "a\r\nb\r\n"},
        {"", {""}, 1, ""},
        {"only", {"only"}, 1, "only"},
        {"\r\nsecond", {"", "second"}, 2, "\r\nsecond"},
        {"x\ny\rz", {"x", "y", "z"}, 3, "x\r\ny\r\nz"},
    };
    for (const Case& c : cases) {
        DescriptionLines split = splitDescription(c.text);
        EXPECT_EQ(split.lines, c.lines) << c.text;
        EXPECT_EQ(split.count, c.count) << c.text;
        EXPECT_EQ(joinDescription(split.lines, split.count), c.readBack) << c.text;
    }
}

TEST(GalleryDescription, StoredLinesAndCount) {
    CCfgContainter file("unused.tig");
    storeDescription(file, 3, splitDescription("first\r\n"));
    EXPECT_EQ(*file.Get("images", "imagedesc3_line0"), "first");
    EXPECT_EQ(file.Get("images", "imagedesc3_line1"), nullptr);
    EXPECT_EQ(*file.Get("images", "imagedesccount3"), "2");
    EXPECT_EQ(loadDescription(file, 3), "first\r\n");

    storeDescription(file, 4, splitDescription(""));
    EXPECT_EQ(*file.Get("images", "imagedesc4_line0"), "");
    EXPECT_EQ(*file.Get("images", "imagedesccount4"), "1");
    // A missing count takes 1 and is added; a malformed one keeps that default.
    file.Set("images", "imagedesc5_line0", "kept");
    // Reading changes the file here: the missing count is written as "1" while the description is
    // loaded.
    EXPECT_EQ(loadDescription(file, 5), "kept");
    EXPECT_EQ(*file.Get("images", "imagedesccount5"), "1");
    file.Set("images", "imagedesccount6", "two");
    file.Set("images", "imagedesc6_line0", "one");
    file.Set("images", "imagedesc6_line1", "two");
    EXPECT_EQ(loadDescription(file, 6), "one");
}

// Index 1 has no name. The result closes the gap, but the image from index 2 must still get the
// description stored under 2, not under its new position 1.
TEST(GalleryModel, ImagesWithoutANameAreSkipped) {
    CCfgContainter file("unused.tig");
    file.Set("images", "imagecount", "3");
    file.Set("images", "imagename0", "a.jpg");
    file.Set("images", "imagename2", "c.png");
    file.Set("images", "imagedesccount2", "2");
    file.Set("images", "imagedesc2_line0", "C");
    file.Set("images", "imagedesc2_line1", "more");
    std::vector<GalleryImage> images = readGalleryImages(file);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].name, "a.jpg");
    EXPECT_EQ(images[0].description, "");
    EXPECT_EQ(images[1].name, "c.png");
    EXPECT_EQ(images[1].description, "C\r\nmore");
    // An image that comes from the description file has no source path.
    EXPECT_TRUE(images[1].sourcePath.empty());
}

// Only the last part of a stored name is used, and an entry such as "..", which leaves no file
// name, is dropped. One of the two entries therefore remains.
TEST(GalleryModel, ImageNamesFromAReceivedFileStayInTheGalleryFolder) {
    CCfgContainter file("unused.tig");
    file.Set("images", "imagecount", "2");
    file.Set("images", "imagename0", "../../secret.jpg");
    file.Set("images", "imagename1", "..");
    std::vector<GalleryImage> images = readGalleryImages(file);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].name, "secret.jpg");
}

TEST(GalleryModel, OpeningFillsDefaultsAndAddsThem) {
    CCfgContainter file("unused.tig");
    CCfgContainter site("unused.cfg");
    // One site setting differs from the built-in default, to show that the site's value is
    // preferred where there is one.
    site.Set("gallery", "next", "weiter");
    GalleryEdit edit = readGalleryForEditing("trip", file, site);
    EXPECT_EQ(edit.storedName, "trip");
    EXPECT_EQ(edit.newName, "trip");
    EXPECT_EQ(edit.headline, "Image Gallery");
    EXPECT_EQ(edit.thumbsPerLine, "4");
    EXPECT_EQ(edit.placement, "below");
    EXPECT_EQ(edit.maxThumbSize, "120");
    EXPECT_EQ(edit.maxImageSize, "600");
    EXPECT_EQ(edit.previous, "previous image");
    EXPECT_EQ(edit.next, "weiter");
    EXPECT_EQ(edit.close, "close window");
    EXPECT_EQ(edit.thumbSizeAtOpen, 120);
    EXPECT_EQ(edit.imageSizeAtOpen, 600);
    EXPECT_TRUE(edit.images.empty());
    // The next save writes every default.
    EXPECT_EQ(*file.Get("layout", "maxthumbsize"), "120");
    EXPECT_EQ(*file.Get("gallery", "next"), "weiter");
    EXPECT_EQ(*file.Get("images", "imagecount"), "0");
    // The site settings are completed as well: a default they lacked is added to them on opening.
    EXPECT_EQ(*site.Get("gallery", "previous"), "previous image");
}

// The lists can show only the values they offer, so a stored value outside them appears as the
// first choice, while the size at open is taken from the stored text.
TEST(GalleryModel, ValuesThatAreNotOfferedShowTheFirstChoice) {
    CCfgContainter file("unused.tig");
    CCfgContainter site("unused.cfg");
    file.Set("layout", "thumbsperline", "9");
    file.Set("layout", "description", "left");
    file.Set("layout", "maxthumbsize", "big");
    file.Set("layout", "maximagesize", "700");
    GalleryEdit edit = readGalleryForEditing("g", file, site);
    EXPECT_EQ(edit.thumbsPerLine, "1");
    EXPECT_EQ(edit.placement, "below");
    EXPECT_EQ(edit.maxThumbSize, "20");
    EXPECT_EQ(edit.maxImageSize, "400");
    // The sizes at open are the stored numbers, so the next run reconverts.
    EXPECT_EQ(edit.thumbSizeAtOpen, 120);
    EXPECT_EQ(edit.imageSizeAtOpen, 700);
    file.Set("layout", "description", "right");
    EXPECT_EQ(readGalleryForEditing("g", file, site).placement, "right");
}

TEST(GalleryModel, OpeningAMissingFileCreatesItAndCancelRemovesIt) {
    // The galleries folder is made with the first gallery.
    TestDir site;
    OpenedGallery opened = openGalleryFile(site.path().string(), "fresh");
    EXPECT_TRUE(opened.loaded);
    EXPECT_TRUE(opened.created);
    EXPECT_TRUE(std::filesystem::exists(site.path() / "galleries/fresh.tig"));
    // Takes the opened gallery itself, whose created flag tells that opening made the file.
    discardNewGallery(opened);
    EXPECT_FALSE(std::filesystem::exists(site.path() / "galleries/fresh.tig"));

    // The site folder itself is missing here. Opening then fails and reports nothing created, so
    // there is nothing to discard.
    OpenedGallery nowhere = openGalleryFile((site.path() / "missing").string(), "fresh");
    EXPECT_FALSE(nowhere.loaded);
    EXPECT_FALSE(nowhere.created);
}

} // namespace
} // namespace twk
