/*
 * Runs QtPrompter against real Qt dialogs. Each test first hands whenDialogShows a callback and
 * then makes the prompt, because the prompt does not return until its dialog is closed. The
 * callback checks what the dialog shows and then closes it by a click, a key or accept, and the
 * test compares the answer that comes back. The callback has to be registered first, or nothing
 * would end the dialog.
 */
#include "designer/shell/prompter_qt.h"

#include "designer/shell/dialog_answering_test_support_qt.h"
#include "designer/shell/widget_test_support_qt.h"

#include <QColorDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace twk {
namespace {

using testing::whenDialogShows;

TEST(QtPrompter, ShowsTheExactMessageAndReturnsTheButtonPressed) {
    QtPrompter prompter;
    whenDialogShows([](QWidget& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        // The request carries the accented letter as the single byte 0xe9, and the box must show
        // it as a proper é.
        EXPECT_EQ(box.text(), QStringLiteral("Template 'caf\u00e9' already exists. Overwrite?"));
        // The caption must arrive letter for letter, "tamplate" included.
        EXPECT_EQ(box.windowTitle(), QStringLiteral("TWK - Save tamplate"));
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
        twk::testing::saveScreenshot(box, QStringLiteral("message_box"));
        // The click ends the box's exec, and answerOf turns the No button into Answer::no.
        QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(
        prompter.message({"Template 'caf\xe9' already exists. Overwrite?", "TWK - Save tamplate",
                          MessageIcon::question, MessageButtons::yesNo}),
        Answer::no);
}

TEST(QtPrompter, AWorkerThreadGetsItsAnswerFromTheUserInterfaceThread) {
    QtPrompter prompter;
    whenDialogShows([](QWidget& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        // The worker asks, yet the box must belong to the user interface thread, where Qt allows
        // widgets.
        EXPECT_EQ(box.thread(), qApp->thread());
        QTest::mouseClick(box.button(QMessageBox::Retry), Qt::LeftButton);
    });
    std::atomic<bool> finished = false;
    // Starts with a value other than the expected retry, so an answer that was never written fails
    // the test.
    Answer answer = Answer::ok;
    std::thread worker([&] {
        answer = prompter.message(
            {"File 'a' can not be read.", "TWK", MessageIcon::error, MessageButtons::retryCancel});
        finished = true;
    });
    // This thread has to keep processing events: the worker's call is queued here and blocks until
    // it is done. Joining right away would leave both threads waiting for each other.
    while (!finished) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    worker.join();
    EXPECT_EQ(answer, Answer::retry);
}

TEST(QtPrompter, SaveDialogTakesTheRebuiltFilterAndAddsTheDefaultSuffix) {
    QtPrompter prompter;
    QString folder = QDir::tempPath();
    whenDialogShows([](QWidget& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        EXPECT_EQ(files.windowTitle(), QStringLiteral("TWK - Save Template as"));
        EXPECT_EQ(files.nameFilters(), QStringList{QStringLiteral("Template Files (*.ttp)")});
        EXPECT_EQ(files.defaultSuffix(), QStringLiteral("ttp"));
        EXPECT_TRUE(files.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
        twk::testing::saveScreenshot(files, QStringLiteral("file_dialog_save"));
        // "fileNameEdit" is the object name inside Qt's own file dialog; a native dialog would
        // have no such child to find.
        auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("unnamed.ttp"));
        // The suggested name is removed first, so that the typed letters alone make up the name.
        name->clear();
        QTest::keyClicks(name, QStringLiteral("ocean"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    FileDialogAnswer answer = prompter.fileDialog(
        {FileDialogRequest::Kind::save, "TWK - Save Template as", folder.toStdString(),
         "Template Files (*.ttp)|*.ttp||", "unnamed.ttp"});
    ASSERT_TRUE(answer.accepted);
    ASSERT_EQ(answer.paths.size(), 1u);
    // Only "ocean" was typed; the default suffix "ttp" makes it "ocean.ttp".
    EXPECT_EQ(answer.paths[0], QDir(folder).filePath(QStringLiteral("ocean.ttp")).toStdString());
}

TEST(QtPrompter, AChosenFileWithAnAccentedNameIsTheFileOnDisk) {
    QtPrompter prompter;
    QTemporaryDir folder;
    // The name is in UTF-8, where é is the two bytes 0xc3 0xa9. The file has to be there before
    // the dialog runs, since an open dialog accepts existing files only.
    const std::string onDisk = folder.path().toStdString() + "/Caf\xc3\xa9 photo.jpg";
    std::ofstream(onDisk, std::ios::binary) << "jpg";
    whenDialogShows([](QWidget& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromUtf8("Caf\xc3\xa9 photo.jpg"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    FileDialogAnswer answer =
        prompter.fileDialog({FileDialogRequest::Kind::open, "TWK Image Tool - Select File",
                             folder.path().toStdString(), "Image Files (*.jpg)|*.jpg||", ""});
    ASSERT_TRUE(answer.accepted);
    ASSERT_EQ(answer.paths.size(), 1u);
    // Compares bytes: a path converted to another encoding could look the same on screen and still
    // name no file.
    EXPECT_EQ(answer.paths[0], onDisk);
    EXPECT_TRUE(std::filesystem::exists(answer.paths[0]));
}

TEST(QtPrompter, ColourChooserOffersAndReturnsTheSixteenCustomColours) {
    QtPrompter prompter;
    ColourRequest request;
    request.initial = 0x336699;
    for (std::size_t i = 0; i < 16; ++i) {
        // Gives every slot its own colour: slot 3 is 0x30000f and slot 15 is 0xf0000f, so a mix-up
        // of slots or of red and blue would show.
        request.customColours[i] = static_cast<Rgb>(0x100000 * i + 0x0f);
    }
    whenDialogShows([](QWidget& dialog) {
        auto& colours = dynamic_cast<QColorDialog&>(dialog);
        EXPECT_EQ(colours.currentColor(), QColor(0x33, 0x66, 0x99));
        EXPECT_EQ(QColorDialog::customColor(3), QColor(0x30, 0x00, 0x0f));
        // Changes one slot while the dialog is open, to prove that the answer is read back after
        // it closes and is not a copy of the request.
        QColorDialog::setCustomColor(15, QColor(0xff, 0x80, 0x00));
        colours.setCurrentColor(QColor(255, 128, 0));
        twk::testing::saveScreenshot(colours, QStringLiteral("colour_chooser"));
        colours.accept();
    });
    ColourAnswer answer = prompter.chooseColour(request);
    ASSERT_TRUE(answer.accepted);
    // The value must come without alpha bits, as 0xff8000 and not 0xffff8000.
    EXPECT_EQ(answer.colour, 0xff8000u);
    EXPECT_EQ(answer.customColours[3], 0x30000fu);
    EXPECT_EQ(answer.customColours[15], 0xff8000u);
}

} // namespace
} // namespace twk
