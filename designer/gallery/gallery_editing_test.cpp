#include "designer/gallery/gallery_editing.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/shell/prompter_test_support.h"
#include "designer/shell/text_entry_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace twk {
namespace {

MessageRequest galleryMessage(std::string text, MessageIcon icon) {
    return {std::move(text), "TWK - Image Gallery", icon, MessageButtons::ok};
}

// The last value has to match the stored name that the fixture's rename() passes on.
const TextEntryRequest renameRequest{"TWK - Rename Image Gallery", "New Gallery Name:", "trip"};

class GalleryRenameTest : public ::testing::Test {
  protected:
    // The galleries folder must exist, or the probe file could not be created and every new name
    // would be refused for its characters. Empty description files are enough, as the rename only
    // asks whether they exist.
    void SetUp() override {
        std::filesystem::create_directory(site.path() / "galleries");
        ASSERT_TRUE(writeFileAtomically(site.file("galleries/trip.tig"), ""));
        ASSERT_TRUE(writeFileAtomically(site.file("galleries/taken.tig"), ""));
    }
    std::optional<std::string> rename(std::optional<std::string> typed) {
        textEntry.expect(renameRequest, std::move(typed));
        return askGalleryRename("trip", site.path().string(), textEntry, prompter);
    }

    TestDir site;
    ScriptedPrompter prompter;
    ScriptedTextEntry textEntry;
};

TEST_F(GalleryRenameTest, CancelEmptyOrTheSameNameDoNothing) {
    // In turn: cancelled, empty, and two spellings that equal "trip" once lower-cased. As trip.tig
    // exists, the last two would run into the existing-name message if the comparison with the
    // stored name came later.
    for (std::optional<std::string> typed :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("TRIP"), std::optional<std::string>("Trip")}) {
        EXPECT_EQ(rename(typed), std::nullopt);
    }
}

TEST_F(GalleryRenameTest, ANewLegalNameIsTakenInLowerCase) {
    // The probe is made for "summer 2024", before the blank turns into an underscore, hence the
    // file name looked for below.
    EXPECT_EQ(rename("Summer 2024"), "summer_2024");
    // Checking the name leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(site.path() / "galleries/summer 2024.tig"));
}

TEST_F(GalleryRenameTest, ExistingNameIsRefused) {
    // "Taken" meets taken.tig only after lower-casing, and the first existence check ends the
    // rename with this single message.
    prompter.expectMessage(
        galleryMessage("Can not rename - a gallery with that name already exists!",
                       MessageIcon::exclamation),
        Answer::ok);
    EXPECT_EQ(rename("Taken"), std::nullopt);
}

TEST_F(GalleryRenameTest, NameThatIsNoFileNameIsRefused) {
    // The first name would leave the galleries folder and the second would need a folder "a"
    // inside it.
    for (const char* typed : {"../outside", "a/b"}) {
        prompter.expectMessage(
            galleryMessage("Can not be renamed to " + std::string(typed) +
                               " - please use\nlegal characters only like A,B,C..x,y,z and 0..9",
                           MessageIcon::exclamation),
            Answer::ok);
        EXPECT_EQ(rename(typed), std::nullopt);
    }
    // From galleries, "../outside" leads to the site folder itself, so this is where a probe would
    // have shown up.
    EXPECT_FALSE(std::filesystem::exists(site.path() / "outside.tig"));
}

TEST_F(GalleryRenameTest, ConvertedNameIsToldAndCheckedAgain) {
    // \xC9 is the Latin-1 capital of \xE9; the message shows the entry already lower-cased, not as
    // typed.
    prompter.expectMessage(galleryMessage("caf\xE9 has been converted to cafe to avoid problems "
                                          "due to different host systems",
                                          MessageIcon::information),
                           Answer::ok);
    EXPECT_EQ(rename("Caf\xC9"), "cafe");

    // Now only the converted name is taken. The typed one passes the first check, so the
    // conversion is told first and the refusal follows.
    ASSERT_TRUE(writeFileAtomically(site.file("galleries/cafe.tig"), ""));
    prompter.expectMessage(galleryMessage("caf\xE9 has been converted to cafe to avoid problems "
                                          "due to different host systems",
                                          MessageIcon::information),
                           Answer::ok);
    prompter.expectMessage(
        galleryMessage("Can not rename - a gallery with that name already exists!",
                       MessageIcon::exclamation),
        Answer::ok);
    EXPECT_EQ(rename("caf\xE9"), std::nullopt);
}

TEST(GalleryEditing, AddingRefusesForeignAndUnreadableFiles) {
    TestDir dir;
    ASSERT_TRUE(writeFileAtomically(dir.file("Photo.JPG"), "x"));
    ASSERT_TRUE(writeFileAtomically(dir.file("notes.txt"), "x"));
    // The listed photo.png already uses the base name "photo", so Photo.JPG has to be numbered
    // although its extension differs.
    std::vector<GalleryImage> images = {{"photo.png", "photo.jpg", ""}};
    ScriptedPrompter prompter;
    prompter.expectMessage({"File " + dir.file("notes.txt") + " has not a legal image extension",
                            "TWK", MessageIcon::exclamation, MessageButtons::ok},
                           Answer::ok);
    // gone.png has an accepted extension and was never created, so it gets as far as the
    // readability check.
    prompter.expectMessage({"File " + dir.file("gone.png") + " not accessible", "TWK",
                            MessageIcon::exclamation, MessageButtons::ok},
                           Answer::ok);
    std::size_t last = appendGalleryImages(
        images,
        {dir.file("Photo.JPG"), dir.file("notes.txt"), dir.file("Photo.JPG"), dir.file("gone.png")},
        prompter);
    // One image from before plus the two accepted copies of Photo.JPG; the two refused files add
    // nothing.
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[1].name, "photo000.jpg");
    EXPECT_EQ(images[1].description, "photo000.jpg\r\nphoto000.jpg");
    EXPECT_EQ(images[1].sourcePath, dir.file("Photo.JPG"));
    EXPECT_EQ(images[2].name, "photo001.jpg");
    // The last file handled was refused: its index lies past the end, so nothing is selected.
    EXPECT_EQ(last, 4u);
}

TEST(GalleryEditing, DeletionIsConfirmedWithTheNewName) {
    GalleryEdit edit;
    edit.storedName = "trip";
    edit.newName = "holiday";
    ScriptedPrompter prompter;
    // The two names differ so that a question built from the stored name would not match.
    MessageRequest question{"Delete Gallery 'holiday'?", "TWK Image Gallery", MessageIcon::question,
                            MessageButtons::yesNo};
    prompter.expectMessage(question, Answer::yes).expectMessage(question, Answer::no);
    EXPECT_TRUE(confirmGalleryDeletion(edit, prompter));
    EXPECT_FALSE(confirmGalleryDeletion(edit, prompter));
    EXPECT_EQ(galleryDialogTitle("trip"), "TWK - Image Gallery (trip)");
}

} // namespace
} // namespace twk
