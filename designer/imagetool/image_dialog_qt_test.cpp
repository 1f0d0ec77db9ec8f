/*
 * Drives the image tool dialog with simulated mouse clicks and key presses and compares what its
 * controls then show. A test makes its image files, calls show() to put a fresh ImageTool and a
 * dialog over it on screen, acts on controls found by id and reads back text, enabled state and
 * focus. Answers to prompts are scripted before the action that raises them, because the prompt is
 * answered while that click or key press is still being handled. The last test leaves the
 * fixture's dialog aside and runs the modal entry point, steering it from timers.
 */
#include "designer/imagetool/image_dialog_qt.h"

#include "designer/imagetool/image_dialog_ids.h"
#include "designer/imagetool/image_tool_test_support.h"
#include "designer/shell/widget_test_support_qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

// Every control of the dialog by its id.
const char* const allControls[] = {
    imageToolIds::input,      imageToolIds::select,     imageToolIds::sizeLine,
    imageToolIds::convert,    imageToolIds::jpg,        imageToolIds::png,
    imageToolIds::width,      imageToolIds::widthSpin,  imageToolIds::height,
    imageToolIds::heightSpin, imageToolIds::keepAspect, imageToolIds::output,
    imageToolIds::rename,     imageToolIds::ok,         imageToolIds::cancel};

class ImageDialogTest : public ImageToolSite {
  protected:
    // The tool is made first because the dialog keeps a reference to it. Without an image library
    // of the test's own, the fixture's library is used.
    void show(const std::string& input = "", const ImageLibrary* images = nullptr) {
        tool = std::make_unique<ImageTool>(images ? *images : *library, prompter, userFolder(),
                                           ImageToolRequest{input});
        dialog = std::make_unique<CImgDialog>(*tool);
        dialog->show();
        // Focus checks and simulated input need a window that is really on screen, so wait for it
        // here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Looks the control up by object name and by class, so a control of another class than W
    // counts as not found. The failure message carries the id.
    template <class W = QWidget> W* control(const char* id) {
        W* found = dialog->findChild<W*>(QString::fromLatin1(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    // Tries a line edit first and falls back to a label, so an id that names neither fails inside
    // control().
    QString text(const char* id) {
        if (auto* field = dialog->findChild<QLineEdit*>(QString::fromLatin1(id))) {
            return field->text();
        }
        return control<QLabel>(id)->text();
    }
    // Check boxes and radio buttons take clicks on their box and text only: click at the box.
    void click(const char* id) {
        QWidget* target = control(id);
        bool box = qobject_cast<QCheckBox*>(target) || qobject_cast<QRadioButton*>(target);
        QPoint at = box ? QPoint(8, target->height() / 2) : target->rect().center();
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }
    // The arrows are tool buttons inside the spin control, found there by their own object names,
    // "up" or "down".
    void clickArrow(const char* spin, const char* arrow) {
        QTest::mouseClick(control(spin)->findChild<QToolButton*>(QString::fromLatin1(arrow)),
                          Qt::LeftButton);
    }
    // Selects the field's text with the mouse and the keyboard, then types over it.
    void typeInto(const char* id, const QString& typed) {
        auto* field = control<QLineEdit>(id);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // Characters arrive as separate key events: the first replaces the selection, and the
        // dialog reacts to the values in between. Typing 800 passes through 8 and 80.
        QTest::keyClicks(field, typed);
    }
    // Ids come back in the order of allControls, so expected lists must keep that order. A control
    // inside a disabled parent counts as disabled too.
    std::vector<std::string> enabledControls() {
        std::vector<std::string> enabled;
        for (const char* id : allControls) {
            if (control(id)->isEnabled()) {
                enabled.push_back(id);
            }
        }
        return enabled;
    }

    // Declared before the dialog so that it is destroyed after it: members go in reverse order,
    // and the dialog refers to the tool.
    std::unique_ptr<ImageTool> tool;
    std::unique_ptr<CImgDialog> dialog;
};

TEST_F(ImageDialogTest, SelectTypeAWidthAndConvert) {
    std::string photo = makeImage(elsewhere("Big Photo.jpg"), 3000, 1500);
    show();
    EXPECT_EQ(dialog->windowTitle(), "TWK Image Tool");
    EXPECT_EQ(enabledControls(),
              (std::vector<std::string>{imageToolIds::input, imageToolIds::select,
                                        imageToolIds::sizeLine, imageToolIds::cancel}));
    EXPECT_EQ(QApplication::focusWidget(), control(imageToolIds::select));
    // Kept to check below that the dialog does not change size once an image fills its fields.
    QSize empty = dialog->size();
    testing::saveScreenshot(*dialog, "image_tool_dialog_empty");

    expectSelect(photo);
    click(imageToolIds::select);
    EXPECT_EQ(text(imageToolIds::input).toStdString(), photo);
    EXPECT_EQ(text(imageToolIds::sizeLine), "width=3000, height=1500");
    // An image of 3000 x 1500 comes up with conversion switched on and locked, at 2000 x 1000,
    // which keeps its 2:1 proportions.
    EXPECT_TRUE(control<QCheckBox>(imageToolIds::convert)->isChecked());
    EXPECT_FALSE(control(imageToolIds::convert)->isEnabled());
    EXPECT_TRUE(control<QCheckBox>(imageToolIds::keepAspect)->isChecked());
    EXPECT_EQ(text(imageToolIds::width), "2000");
    EXPECT_EQ(text(imageToolIds::height), "1000");
    EXPECT_EQ(text(imageToolIds::output), "big_photo.jpg");

    typeInto(imageToolIds::width, "800");
    EXPECT_EQ(text(imageToolIds::width), "800");
    // The height follows the typed width: 800 * 1500 / 3000 = 400.
    EXPECT_EQ(text(imageToolIds::height), "400");
    testing::saveScreenshot(*dialog, "image_tool_dialog");
    EXPECT_EQ(dialog->size(), empty);

    expectStoredToUserFolder("Big Photo.jpg", "big_photo.jpg");
    click(imageToolIds::ok);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    // Measures the file that was written, so the typed size is shown to have reached the
    // conversion and not just the fields.
    IdentifyAnswer written = measure(inUserFolder("big_photo.jpg"));
    EXPECT_EQ(written.width, 800);
    EXPECT_EQ(written.height, 400);
}

TEST_F(ImageDialogTest, TypingAndStepping) {
    show(makeImage(elsewhere("pic.png"), 640, 480));
    EXPECT_TRUE(control<QAbstractButton>(imageToolIds::png)->isChecked());
    // This image starts with conversion off, and the size fields stay disabled until the box is
    // clicked.
    EXPECT_FALSE(control(imageToolIds::width)->isEnabled());
    QTest::keyClick(control(imageToolIds::select), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control(imageToolIds::convert));
    click(imageToolIds::convert);
    EXPECT_TRUE(control(imageToolIds::width)->isEnabled());
    EXPECT_TRUE(control(imageToolIds::widthSpin)->isEnabled());

    // Each keystroke is a change; the fifth digit is refused.
    typeInto(imageToolIds::width, "12345");
    EXPECT_EQ(text(imageToolIds::width), "1234");
    // 1234 * 480 / 640 = 925.5, cut to 925. The proportions come from the image itself: working
    // from the previous step, 123 x 92, would give 922.
    EXPECT_EQ(text(imageToolIds::height), "925");
    typeInto(imageToolIds::width, "0");
    // A lone 0 is no valid width, so the field keeps its last number although its whole text was
    // selected.
    EXPECT_EQ(text(imageToolIds::width), "1234");

    typeInto(imageToolIds::width, "640");
    clickArrow(imageToolIds::widthSpin, "up");
    EXPECT_EQ(text(imageToolIds::width), "641");
    // 641 * 480 / 640 = 480.75, cut to 480, so one step in width leaves the height as it was.
    EXPECT_EQ(text(imageToolIds::height), "480");
    EXPECT_EQ(QApplication::focusWidget(), control(imageToolIds::width));
    // Stepping moves the focus into the field and selects its number, so typing straight
    // afterwards replaces it.
    EXPECT_EQ(control<QLineEdit>(imageToolIds::width)->selectedText(), "641");

    clickArrow(imageToolIds::heightSpin, "down");
    EXPECT_EQ(text(imageToolIds::height), "479");
    // Stepping the height drives the width in turn: 479 * 640 / 480 = 638.67, cut to 638.
    EXPECT_EQ(text(imageToolIds::width), "638");
    EXPECT_EQ(QApplication::focusWidget(), control(imageToolIds::height));

    click(imageToolIds::keepAspect);
    typeInto(imageToolIds::height, "100");
    // With the proportions released, the new height leaves the width at 638.
    EXPECT_EQ(text(imageToolIds::width), "638");
    click(imageToolIds::jpg);
    // Choosing the other format changes the extension of the output name and keeps its stem.
    EXPECT_EQ(text(imageToolIds::output), "pic.jpg");
}

TEST_F(ImageDialogTest, UnreadableImageLeavesOnlySelectAndCancel) {
    // Starts from a readable image, so the checks below show that its size, name and enabled
    // controls are cleared and not left over.
    show(makeImage(elsewhere("good.jpg"), 64, 48));
    EXPECT_TRUE(control(imageToolIds::ok)->isEnabled());
    expectSelect(makeFile(elsewhere("broken.jpg"), "junk"));
    click(imageToolIds::select);
    EXPECT_EQ(text(imageToolIds::sizeLine), "unkown dimension/file format error");
    EXPECT_EQ(text(imageToolIds::output), "");
    EXPECT_EQ(enabledControls(),
              (std::vector<std::string>{imageToolIds::input, imageToolIds::select,
                                        imageToolIds::sizeLine, imageToolIds::cancel}));
    // Enter does nothing while OK is disabled; Escape cancels.
    QTest::keyClick(control(imageToolIds::select), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(control(imageToolIds::select), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ImageDialogTest, FailedConversionKeepsTheDialogOpen) {
    TestImageLibrary images(*library);
    images.failConversions("IERR-Fatal");
    show(makeImage(inUserFolder("pic.jpg"), 64, 48), &images);
    // The image needs no conversion at this size, so it is switched on by hand to reach the
    // failing call.
    click(imageToolIds::convert);
    // The source already lies in the user folder under the output name, hence the overwrite
    // question. It must be answered with yes before the conversion runs and its error message
    // appears.
    prompter.expectMessage({"File 'pic.jpg' will be overwritten. Proceed?", "TWK Image Tool",
                            MessageIcon::question, MessageButtons::yesNo},
                           Answer::yes);
    prompter.expectMessage({"An error occured while converting file\nimage file may be corrupt",
                            "TWK Image Tool", MessageIcon::error, MessageButtons::okCancel},
                           Answer::ok);
    // Enter in a size field presses OK.
    QTest::keyClick(control(imageToolIds::width), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    // A null override cursor means that no busy cursor is left set after the failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ImageDialogTest, EveryControlHasAnAccessibleNameOrText) {
    show();
    for (const char* id : allControls) {
        QWidget* widget = control(id);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        // A button may be named by its visible text; other controls need an accessible name.
        bool named = !widget->accessibleName().isEmpty() || (button && !button->text().isEmpty());
        EXPECT_TRUE(named) << id;
        if (button) {
            // A focused push button with autoDefault would take Enter for itself, and Enter is
            // meant for OK. Other kinds of button lack this property.
            EXPECT_FALSE(qobject_cast<QPushButton*>(button) &&
                         qobject_cast<QPushButton*>(button)->autoDefault())
                << id;
        }
    }
}

TEST_F(ImageDialogTest, RunImageToolWorksInTheCurrentFolder) {
    std::string photo = makeImage(elsewhere("pic.jpg"), 64, 48);
    // The current folder belongs to the whole process, so it is remembered here and put back
    // before the assertions that could end the test early.
    fs::path before = fs::current_path();
    fs::current_path(dir.path());
    expectStoredToUserFolder("pic.jpg", "pic.jpg");
    // runImageTool blocks until its dialog closes, so the click is queued beforehand and runs
    // inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_NE(shown, nullptr);
        QTest::mouseClick(shown->findChild<QWidget*>(imageToolIds::ok), Qt::LeftButton);
    });
    std::optional<ImageToolResult> taken =
        runImageTool(*library, prompter, {photo, 200, 200}, nullptr);
    // The first timer fired once and is spent, so the second dialog needs its own.
    QTimer::singleShot(0,
                       [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    std::optional<ImageToolResult> cancelled = runImageTool(*library, prompter, {}, nullptr);
    fs::current_path(before);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->outputName, "pic.jpg");
    EXPECT_EQ(taken->width, 64);
    EXPECT_EQ(taken->height, 48);
    EXPECT_TRUE(fs::exists(inUserFolder("pic.jpg")));
    EXPECT_FALSE(cancelled);
}

} // namespace
} // namespace twk
