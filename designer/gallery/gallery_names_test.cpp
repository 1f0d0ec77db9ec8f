/*
 * Checks the naming rules for gallery images and galleries with fixed inputs. The first test grows
 * one list of names step by step, so its later expectations depend on the earlier additions. The
 * gallery name test sets up a single expected message for its four calls.
 */
#include "designer/gallery/gallery_names.h"

#include "designer/shell/prompter_test_support.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

TEST(GalleryNames, ImageNamesAreLowerCaseLegalAndUniqueByBaseName) {
    std::vector<std::string> names = {"photo.png"};
    names.push_back(newImageName("/home/me/Photo.JPG", names));
    EXPECT_EQ(names.back(), "photo000.jpg");
    // The base photo is taken by photo.png and photo000 by the name just added, so 001 is the
    // first free counter.
    names.push_back(newImageName("/home/me/Photo.JPG", names));
    EXPECT_EQ(names.back(), "photo001.jpg");
    // The counter restarts from the legal base name, and each change is checked again.
    EXPECT_EQ(newImageName("x/PHOTO000.bmp", names), "photo000000.bmp");
    EXPECT_EQ(newImageName("/pics/my pic.bmp", {}), "my_pic.bmp");
    // 0xC9 is the Latin-1 capital E with acute; it becomes 0xE9 before the legal-name step turns
    // it into a plain e.
    EXPECT_EQ(newImageName("/pics/Caf\xC9.Jpeg", {}), "cafe.jpeg");
    // Clashes ignore case, also against names of other formats.
    EXPECT_EQ(newImageName("a/Sea.pcd", {"SEA.PNG"}), "sea000.pcd");
}

TEST(GalleryNames, BaseNameFileNameAndNewDescription) {
    EXPECT_EQ(imageBaseName("photo000.png"), "photo000");
    EXPECT_EQ(imageFileName("Beach.BMP"), "beach.jpg");
    EXPECT_EQ(newImageDescription("beach.bmp"), "beach.jpg\r\nbeach.jpg");
}

TEST(GalleryNames, AcceptedExtensions) {
    for (const char* accepted : {".bmp", ".pcd", ".png", ".jpg", ".jpeg", ".JPG", ".Png"}) {
        EXPECT_TRUE(isGalleryImageExtension(accepted)) << accepted;
    }
    // The whole extension has to match, dot included, so "jpg" and ".jpg.txt" both fail.
    for (const char* refused : {".gif", ".tif", "", ".jpg.txt", "jpg"}) {
        EXPECT_FALSE(isGalleryImageExtension(refused)) << refused;
    }
}

TEST(GalleryNames, GalleryNameFromTheFileDialog) {
    ScriptedPrompter prompter;
    prompter.expectMessage({"caf\xE9 has been converted to cafe to avoid problems due to "
                            "different host systems",
                            "TWK - Image Gallery", MessageIcon::information, MessageButtons::ok},
                           Answer::ok);
    EXPECT_EQ(galleryNameFromFile("/site/galleries/Caf\xE9.tig", prompter), "cafe");
    // Blanks alone change silently.
    EXPECT_EQ(galleryNameFromFile("/site/galleries/My Trip.tig", prompter), "my_trip");
    // The stem is empty for both paths, which ends the call before any conversion.
    EXPECT_EQ(galleryNameFromFile("/site/galleries/.tig", prompter), std::nullopt);
    EXPECT_EQ(galleryNameFromFile("", prompter), std::nullopt);
}

} // namespace
} // namespace twk
