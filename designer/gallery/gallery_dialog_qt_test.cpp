/*
 * Drives the gallery dialog with simulated mouse and key events and checks both what it shows and
 * what a run leaves on disk. The fixture prepares a site folder and source images, and hands the
 * dialog a scripted prompter and text entry that must be told of a question before the click that
 * raises it. Clicks that only edit take effect before they return, but OK and a confirmed gallery
 * deletion start a worker, so files and results are checked after the dialog has closed. The
 * gallery is then read again from disk, not from the dialog's memory.
 */
#include "designer/gallery/gallery_dialog_qt.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/gallery/gallery_dialog_ids.h"
#include "designer/gallery/gallery_editing.h"
#include "designer/imagetool/image_test_support.h"
#include "designer/imagetool/twimg_binding.h"
#include "designer/shell/code_page_notice_qt.h"
#include "designer/shell/prompter_test_support.h"
#include "designer/shell/text_entry_test_support.h"
#include "designer/shell/widget_test_support_qt.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>

namespace twk {
namespace {

namespace fs = std::filesystem;

// The label before the bar names four patterns, the list after it five, as *.jpeg is accepted too.
// The text is part of the expected request, so a changed filter in the dialog has to be changed
// here as well.
constexpr const char* addFilter =
    "Image Gallery Files (*.bmp;*.jpg;*.png;*.pcd)|*.bmp; *.jpeg; *.jpg; *.png; *.pcd||";

class GalleryDialogTest : public ::testing::Test {
  protected:
    // A failed ASSERT in here keeps the test body from running, so the tests can use binding and
    // library without checking them.
    void SetUp() override {
        for (const char* folder :
             {"galleries", "html/_twt", "html/_twg", "html/userfiles", "twp"}) {
            fs::create_directories(site.path() / folder);
        }
        // Has to come before the library, which is built on the binding, and before the
        // conversions below.
        binding = TwimgBinding::load(prompter, TWK_IMAGE_LIBRARY_DIR);
        ASSERT_TRUE(binding);
        library = std::make_unique<TestImageLibrary>(*binding);
        // The sizes cover landscape (300 x 200) and portrait (200 x 300). The space and capitals
        // in "Sea View.bmp" are there to show how a name changes when it is added.
        writeTestBitmap(source("one.bmp"), 300, 200);
        writeTestBitmap(source("two.bmp"), 200, 300);
        writeTestBitmap(source("Sea View.bmp"), 640, 480);
        writeTestBitmap(source("big.bmp"), 1000, 800);
        // The PNG and the JPEG are made from big.bmp, so that bitmap must already be written.
        ASSERT_TRUE(
            binding->convert({source("big.bmp"), source("dunes.png"), 29999, 29999, false, true})
                .ok);
        ASSERT_TRUE(
            binding->convert({source("big.bmp"), source("cliff.jpg"), 29999, 29999, false, true})
                .ok);
    }

    std::string source(const std::string& name) const { return sources.file(name); }
    // True for folders as well as files; the deletion test relies on that for "galleries/trip".
    bool exists(const std::string& relative) const { return fs::exists(site.path() / relative); }

    // A gallery as an earlier run left it.
    void makeGallery(const std::string& name, const std::vector<std::string>& images) {
        // Takes the steps of the dialog without its widgets: open the description file, read it
        // for editing, append images, generate. The run happens on the calling thread, so its
        // files are there on return.
        OpenedGallery gallery = openGalleryFile(site.path().string(), name);
        GalleryEdit edit = readGalleryForEditing(name, gallery.description, siteSettings);
        std::vector<std::string> paths;
        for (const std::string& image : images) {
            paths.push_back(source(image));
        }
        appendGalleryImages(edit.images, paths, prompter);
        GalleryRunServices run{*library, prompter, siteSettings, {}};
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(generateGallery(edit, gallery.description, site.path().string(), run).ok());
    }

    // The services hold references to fixture members, so the dialog must not outlive the test. It
    // is shown at once because the tests judge closing by isVisible().
    std::unique_ptr<CDlgImageGallery> openDialog(const std::string& name) {
        auto dialog = std::make_unique<CDlgImageGallery>(
            GalleryDialogServices{*library, prompter, textEntry, siteSettings}, name,
            site.path().string());
        dialog->show();
        return dialog;
    }

    // Both the object name and the type T must match. ASSERT cannot be used in a function that
    // returns a value, so a missing control is reported with its id and nullptr is passed on.
    template <class T = QWidget> T* control(CDlgImageGallery& dialog, const char* id) {
        T* widget = dialog.findChild<T*>(QString::fromLatin1(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    void click(CDlgImageGallery& dialog, const char* id) {
        QTest::mouseClick(control<QPushButton>(dialog, id), Qt::LeftButton);
    }
    // An item view gets its mouse events on the viewport, and visualItemRect() is in viewport
    // coordinates too. The row has to exist and be scrolled into view.
    void clickRow(CDlgImageGallery& dialog, int row) {
        auto* list = control<QTableWidget>(dialog, galleryDialogIds::list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row, 0)).center());
    }
    std::vector<std::string> rows(CDlgImageGallery& dialog) {
        auto* list = control<QTableWidget>(dialog, galleryDialogIds::list);
        std::vector<std::string> names;
        for (int row = 0; row < list->rowCount(); ++row) {
            names.push_back(list->item(row, 0)->text().toStdString());
        }
        return names;
    }
    // A selected row may yield several cells; the row of the first is enough. No selection gives
    // -1.
    int selected(CDlgImageGallery& dialog) {
        QList<QTableWidgetItem*> items =
            control<QTableWidget>(dialog, galleryDialogIds::list)->selectedItems();
        return items.isEmpty() ? -1 : items.front()->row();
    }
    QString descriptionEdit(CDlgImageGallery& dialog) {
        return control<QPlainTextEdit>(dialog, galleryDialogIds::description)->toPlainText();
    }
    QString caption(CDlgImageGallery& dialog) {
        return control<QGroupBox>(dialog, galleryDialogIds::imagesGroup)->title();
    }
    // Gives up after 3000 rounds of 10 ms, about 30 seconds, so a stuck run fails instead of
    // hanging. qWait() runs the event loop between the checks, where a plain sleep would leave the
    // dialog's queued events undelivered.
    void waitUntilClosed(CDlgImageGallery& dialog) {
        for (int i = 0; i < 3000 && dialog.isVisible(); ++i) {
            QTest::qWait(10);
        }
        EXPECT_FALSE(dialog.isVisible());
    }
    // Call this before the click on Add. The paths are returned in the order of the names, which
    // is also the order in which the new rows appear.
    void expectAddDialog(std::vector<std::string> names) {
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            paths.push_back(source(name));
        }
        prompter.expectFileDialog({FileDialogRequest::Kind::open,
                                   "TWK Image Tool - Select Image Files", "", addFilter, "", true},
                                  {true, paths});
    }

    TestDir site;
    TestDir sources;
    ScriptedPrompter prompter;
    ScriptedTextEntry textEntry;
    CCfgContainter siteSettings{std::string()};
    // Members are destroyed in reverse order: the library first, then the binding it uses, then
    // the prompter the binding was loaded with. Keep this order of declaration.
    std::unique_ptr<TwimgBinding> binding;
    std::unique_ptr<TestImageLibrary> library;
};

// Each step builds on the one before: Down turns one, two into two, one; three added images take
// rows 2 to 4; the rename comes before OK, so the run's files are expected under "holiday".
TEST_F(GalleryDialogTest, EditsAnExistingGalleryAndGeneratesItOnAWorker) {
    makeGallery("trip", {"one.bmp", "two.bmp"});
    auto dialog = openDialog("trip");
    EXPECT_EQ(dialog->windowTitle(), "TWK - Image Gallery (trip)");
    EXPECT_EQ(rows(*dialog), (std::vector<std::string>{"one.bmp", "two.bmp"}));
    EXPECT_EQ(caption(*dialog), "Images (Gallery contains 2 images)");
    EXPECT_EQ(selected(*dialog), 0);
    // Nobody typed this text: an added image starts with its name, extension jpg, on two lines.
    EXPECT_EQ(descriptionEdit(*dialog), "one.jpg\none.jpg");

    // The first row cannot move up; Down exchanges it with the second.
    click(*dialog, galleryDialogIds::up);
    EXPECT_EQ(rows(*dialog), (std::vector<std::string>{"one.bmp", "two.bmp"}));
    click(*dialog, galleryDialogIds::down);
    EXPECT_EQ(rows(*dialog), (std::vector<std::string>{"two.bmp", "one.bmp"}));
    EXPECT_EQ(selected(*dialog), 1);
    // The selection moved with the image from row 0 to row 1, so the edit field still shows the
    // text of one.bmp.
    EXPECT_EQ(descriptionEdit(*dialog), "one.jpg\none.jpg");

    // A description typed for one row is kept when another row is selected.
    clickRow(*dialog, 0);
    auto* edit = control<QPlainTextEdit>(*dialog, galleryDialogIds::description);
    edit->clear();
    QTest::keyClicks(edit, "Beach");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "Sunset over the bay");
    clickRow(*dialog, 1);
    EXPECT_EQ(descriptionEdit(*dialog), "one.jpg\none.jpg");
    // The list puts a description on one line, with a space for the line break; the stored text
    // checked below keeps the break as "\r\n".
    EXPECT_EQ(control<QTableWidget>(*dialog, galleryDialogIds::list)->item(0, 1)->text(),
              "Beach Sunset over the bay");

    control<QLineEdit>(*dialog, galleryDialogIds::headline)->setText("Summer 2003");
    expectAddDialog({"Sea View.bmp", "dunes.png", "cliff.jpg"});
    click(*dialog, galleryDialogIds::add);
    EXPECT_EQ(rows(*dialog), (std::vector<std::string>{"two.bmp", "one.bmp", "sea_view.bmp",
                                                       "dunes.png", "cliff.jpg"}));
    // When all files are accepted the last one added is selected: two old rows and three new ones
    // give row 4.
    EXPECT_EQ(selected(*dialog), 4);
    EXPECT_EQ(caption(*dialog), "Images (Gallery contains 5 images)");

    // The current name is offered as the default. "Holiday" comes back in lower case in the title
    // and in the file names.
    textEntry.expect({"TWK - Rename Image Gallery", "New Gallery Name:", "trip"}, "Holiday");
    click(*dialog, galleryDialogIds::renameGallery);
    EXPECT_EQ(dialog->windowTitle(), "TWK - Image Gallery (holiday)");
    testing::saveScreenshot(*dialog, "gallery_dialog");

    // While the run waits for its conversions the dialog shows it and refuses to close.
    library->setOpen(false);
    // With the library closed first, the run cannot finish before the checks below, so they do not
    // depend on timing.
    click(*dialog, galleryDialogIds::ok);
    EXPECT_TRUE(dialog->busy());
    EXPECT_TRUE(control(*dialog, galleryDialogIds::progress)->isVisible());
    EXPECT_EQ(control<QLabel>(*dialog, galleryDialogIds::status)->text(),
              "Generating Image Gallery...");
    for (const char* id : {galleryDialogIds::renameGallery, galleryDialogIds::deleteGallery,
                           galleryDialogIds::ok, galleryDialogIds::cancel}) {
        EXPECT_FALSE(control(*dialog, id)->isVisible()) << id;
    }
    dialog->close();
    dialog->reject();
    // Gives a close that was merely queued the chance to happen, so that the check for visibility
    // means something.
    QTest::qWait(50);
    EXPECT_TRUE(dialog->isVisible());
    testing::saveScreenshot(*dialog, "gallery_dialog_running");
    // Must precede the wait: the worker is held until the library opens.
    library->setOpen(true);
    waitUntilClosed(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->storedName(), "holiday");
    EXPECT_EQ(control<QProgressBar>(*dialog, galleryDialogIds::progress)->value(), 100);

    // Files in galleries/holiday keep their own extension, while the generated images are JPEGs:
    // dunes.png is found as images/dunes.jpg.
    for (const char* file :
         {"twp/_galholiday.twp", "html/_twt/genholiday.js", "html/_twg/genholiday.js",
          "galleries/holiday/sea_view.bmp", "galleries/holiday/dunes.png",
          "html/userfiles/gallery/holiday/cliff.jpg", "html/userfiles/gallery/holiday/one.jpg",
          "html/userfiles/gallery/holiday/images/dunes.jpg",
          "html/userfiles/gallery/holiday/images/two.jpg"}) {
        EXPECT_TRUE(exists(file)) << file;
    }
    EXPECT_FALSE(exists("galleries/trip.tig"));
    OpenedGallery again = openGalleryFile(site.path().string(), "holiday");
    GalleryEdit stored = readGalleryForEditing("holiday", again.description, siteSettings);
    EXPECT_EQ(stored.headline, "Summer 2003");
    ASSERT_EQ(stored.images.size(), 5u);
    EXPECT_EQ(stored.images[0].name, "two.bmp");
    EXPECT_EQ(stored.images[0].description, "Beach\r\nSunset over the bay");
    EXPECT_EQ(stored.images[4].name, "cliff.jpg");
    // Get() can yield a null pointer, hence the ASSERT before the value is read. The link texts
    // reach the site settings only when the worker has ended, so this check belongs after the
    // wait.
    ASSERT_NE(siteSettings.Get("gallery", "next"), nullptr);
    EXPECT_EQ(*siteSettings.Get("gallery", "next"), "next image");
}

TEST_F(GalleryDialogTest, ListCommandsKeysAndCancelOfANewGallery) {
    auto dialog = openDialog("pets");
    EXPECT_TRUE(exists("galleries/pets.tig"));
    EXPECT_EQ(control<QLineEdit>(*dialog, galleryDialogIds::headline)->text(), "Image Gallery");
    expectAddDialog({"one.bmp"});
    click(*dialog, galleryDialogIds::add);
    EXPECT_EQ(selected(*dialog), 0);

    // The last of three files is refused: the selection stays where it was.
    writeTestBitmap(source("notes.txt"), 10, 10);
    // notes.txt holds a real bitmap, so only its extension can get it refused. The two files
    // before it are still added.
    expectAddDialog({"two.bmp", "Sea View.bmp", "notes.txt"});
    prompter.expectMessage({"File " + source("notes.txt") + " has not a legal image extension",
                            "TWK", MessageIcon::exclamation, MessageButtons::ok},
                           Answer::ok);
    click(*dialog, galleryDialogIds::add);
    EXPECT_EQ(rows(*dialog), (std::vector<std::string>{"one.bmp", "two.bmp", "sea_view.bmp"}));
    EXPECT_EQ(selected(*dialog), 0);

    // The last row down does nothing; deleting it selects the new last row.
    clickRow(*dialog, 2);
    click(*dialog, galleryDialogIds::down);
    EXPECT_EQ(rows(*dialog), (std::vector<std::string>{"one.bmp", "two.bmp", "sea_view.bmp"}));
    prompter.expectMessage({"Delete Image sea_view.bmp?", "TWK - Image Gallery",
                            MessageIcon::question, MessageButtons::yesNo},
                           Answer::yes);
    click(*dialog, galleryDialogIds::deleteImage);
    EXPECT_EQ(rows(*dialog), (std::vector<std::string>{"one.bmp", "two.bmp"}));
    EXPECT_EQ(selected(*dialog), 1);
    EXPECT_EQ(descriptionEdit(*dialog), "two.jpg\ntwo.jpg");
    EXPECT_EQ(caption(*dialog), "Images (Gallery contains 2 images)");

    // The same question is put twice: No leaves both rows, Yes empties the list and the
    // description field.
    const MessageRequest deleteAll{"Delete ALL Images?", "TWK - Image Gallery",
                                   MessageIcon::question, MessageButtons::yesNo};
    prompter.expectMessage(deleteAll, Answer::no);
    click(*dialog, galleryDialogIds::deleteAll);
    EXPECT_EQ(rows(*dialog).size(), 2u);
    prompter.expectMessage(deleteAll, Answer::yes);
    click(*dialog, galleryDialogIds::deleteAll);
    EXPECT_TRUE(rows(*dialog).empty());
    EXPECT_EQ(descriptionEdit(*dialog), "");
    EXPECT_EQ(caption(*dialog), "Images (Gallery contains 0 images)");

    // Enter in the headline and Escape neither generate nor cancel.
    QTest::keyClick(control(*dialog, galleryDialogIds::headline), Qt::Key_Return);
    QTest::keyClick(control(*dialog, galleryDialogIds::headline), Qt::Key_Escape);
    QTest::keyClick(dialog.get(), Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->busy());
    EXPECT_FALSE(exists("twp/_galpets.twp"));

    // The description file was created on opening this new gallery, so Cancel takes it away again;
    // the last test shows that one which existed before stays.
    click(*dialog, galleryDialogIds::cancel);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(exists("galleries/pets.tig"));
}

TEST_F(GalleryDialogTest, DeleteGalleryRemovesItsFilesAndEndsWithNoName) {
    makeGallery("trip", {"one.bmp", "dunes.png"});
    // Makes sure the run did write its files, so that their absence at the end proves the
    // deletion.
    ASSERT_TRUE(exists("html/userfiles/gallery/trip/images/dunes.jpg"));
    auto dialog = openDialog("trip");
    // This title has no dash, unlike "TWK - Image Gallery" in the questions about deleting images.
    const MessageRequest question{"Delete Gallery 'trip'?", "TWK Image Gallery",
                                  MessageIcon::question, MessageButtons::yesNo};
    prompter.expectMessage(question, Answer::no);
    click(*dialog, galleryDialogIds::deleteGallery);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->busy());
    prompter.expectMessage(question, Answer::yes);
    click(*dialog, galleryDialogIds::deleteGallery);
    EXPECT_EQ(control<QLabel>(*dialog, galleryDialogIds::status)->text(), "Deleting Gallery...");
    waitUntilClosed(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->storedName(), "");
    for (const char* file : {"galleries/trip.tig", "galleries/trip", "html/userfiles/gallery/trip",
                             "html/_twt/gentrip.js", "html/_twg/gentrip.js", "twp/_galtrip.twp"}) {
        EXPECT_FALSE(exists(file)) << file;
    }
}

// The run's messages come from the worker thread; the prompter answers them there and the
// run goes on to its end.
TEST_F(GalleryDialogTest, ConversionFailureIsReportedFromTheWorkerAndTheRunEnds) {
    // Starts like a JPEG and goes on with junk, so it passes the check of the extension and fails
    // in the conversion. The space after \xE0 ends the escape; a "b" right behind it would count
    // as another hex digit.
    ASSERT_TRUE(writeFileAtomically(source("bad.jpg"), "\xFF\xD8\xFF\xE0 broken"));
    auto dialog = openDialog("mixed");
    // The bad file comes first, so one.jpg at the end shows that the run went on after the
    // failure.
    expectAddDialog({"bad.jpg", "one.bmp"});
    click(*dialog, galleryDialogIds::add);
    const MessageRequest failure{
        "An error occured while converting file bad.jpg\nimage file may be corrupt",
        "TWK Image Tool", MessageIcon::error, MessageButtons::ok};
    // One bad file brings the same message twice. Both answers must be in place before OK, since
    // the worker asks for them.
    prompter.expectMessage(failure, Answer::ok).expectMessage(failure, Answer::ok);
    click(*dialog, galleryDialogIds::ok);
    waitUntilClosed(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Read after the dialog has closed, when the worker asks no more; true only if both messages
    // were raised.
    EXPECT_TRUE(prompter.done());
    EXPECT_TRUE(exists("html/userfiles/gallery/mixed/images/one.jpg"));
    EXPECT_TRUE(exists("galleries/mixed.tig"));
}

// Types text as a keyboard or an input method delivers it: one key event with the characters.
void typeInto(QWidget* field, const QString& text) {
    // An emoji takes two UTF-16 units, which belong together in one event. sendEvent() returns
    // once the field has handled it and does not take ownership, so the event can live on the
    // stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
}

// The dialog's texts are stored in Windows-1252: what it cannot hold is named beside the fields
// as it is typed, once each and without a message box, and is stored as "?".
TEST_F(GalleryDialogTest, CharactersTheGalleryCannotHoldAreNamedOnceAsTheyAreTyped) {
    makeGallery("trip", {"one.bmp"});
    auto dialog = openDialog("trip");
    auto* notice = control<QLabel>(*dialog, CodePageNotice::objectNameText);
    auto* headline = control<QLineEdit>(*dialog, galleryDialogIds::headline);
    // U+1F600, U+4E2D and U+0436: none of them exists in Windows-1252, whereas the é typed first
    // does and leaves the notice hidden.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString han = QString::fromUtf8("\xE4\xB8\xAD");
    const QString zhe = QString::fromUtf8("\xD0\xB6");
    const QString told = QStringLiteral("Cannot be used, will show as \"?\": ");
    headline->clear();
    typeInto(headline, QString::fromUtf8("Caf\xC3\xA9 "));
    EXPECT_TRUE(notice->isHidden());

    typeInto(headline, grin);
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->text(), told + grin);
    auto* next = control<QLineEdit>(*dialog, galleryDialogIds::next);
    // The same character in another field adds nothing: the notice keeps one list for all fields,
    // in the order of first typing.
    typeInto(next, grin);
    EXPECT_EQ(notice->text(), told + grin);
    typeInto(next, han);
    typeInto(control<QPlainTextEdit>(*dialog, galleryDialogIds::description), zhe);
    EXPECT_EQ(notice->text(), told + grin + QLatin1Char(' ') + han + QLatin1Char(' ') + zhe);
    testing::saveScreenshot(*dialog, "gallery_dialog_code_page_notice");

    click(*dialog, galleryDialogIds::ok);
    waitUntilClosed(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    OpenedGallery stored = openGalleryFile(site.path().string(), "trip");
    // The é is stored as the single byte E9, and the emoji becomes one "?", not one for each
    // UTF-16 unit.
    EXPECT_EQ(readGalleryForEditing("trip", stored.description, siteSettings).headline,
              "Caf\xE9 ?");
}

TEST_F(GalleryDialogTest, StoredValuesThatAreNotOfferedShowTheFirstChoice) {
    // Written straight to disk before the dialog opens, so the gallery counts as existing and
    // Cancel at the end leaves its file alone.
    CCfgContainter description(site.file("galleries/odd.tig"));
    description.Set("layout", "thumbsperline", "9");
    description.Set("layout", "description", "left");
    description.Set("layout", "maxthumbsize", "140");
    description.Set("layout", "maximagesize", "700");
    ASSERT_TRUE(description.Save());
    auto dialog = openDialog("odd");
    // 9, "left" and 700 are not among the choices and fall back to "1", "below" and "400". 140 is
    // offered and shows as stored, which proves that the file was read.
    const std::pair<const char*, const char*> shown[] = {{galleryDialogIds::thumbsPerLine, "1"},
                                                         {galleryDialogIds::placement, "below"},
                                                         {galleryDialogIds::thumbSize, "140"},
                                                         {galleryDialogIds::imageSize, "400"}};
    for (const auto& [id, text] : shown) {
        EXPECT_EQ(control<QComboBox>(*dialog, id)->currentText(), text) << id;
    }
    EXPECT_EQ(control<QComboBox>(*dialog, galleryDialogIds::thumbSize)->count(), 10);
    click(*dialog, galleryDialogIds::cancel);
    EXPECT_TRUE(exists("galleries/odd.tig"));
}

} // namespace
} // namespace twk
