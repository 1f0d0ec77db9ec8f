/*
 * Runs the image tool against real files and a real image library, with the user's answers
 * scripted. A test makes an input image, opens the tool with it or selects it through the file
 * dialog, changes fields, and then calls accept. Prompts are queued before the call that raises
 * them, in the order in which they are to appear. What counts in the end is the folder content:
 * files are compared byte for byte where a plain copy is due and measured where a conversion is
 * due.
 */
#include "designer/imagetool/image_tool.h"

#include "designer/imagetool/image_tool_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

// Adds a shortcut that builds a tool on the site's library, prompter and user folder. An empty
// input opens the tool with nothing selected, and both maxima default to 2000, the limit that the
// numbers in the tests below rely on.
class ImageToolTest : public ImageToolSite {
  protected:
    ImageTool open(const std::string& input = "", int maxWidth = 2000, int maxHeight = 2000) {
        return ImageTool(*library, prompter, userFolder(), {input, maxWidth, maxHeight});
    }
};

// A source above the maximum forces conversion: the box is on and locked, while the size fields
// stay editable. The width is cut to 2000 and the height follows as 2000 * 1500 / 3000 = 1000. The
// written file is measured as well, so that correct fields alone do not pass the test.
TEST_F(ImageToolTest, LargeJpgMustConvertToTheMaximumWithItsProportions) {
    ImageTool tool = open(makeImage(elsewhere("big.jpg"), 3000, 1500));
    const ImageToolFields& f = tool.fields();
    EXPECT_EQ(f.sizeLine, "width=3000, height=1500");
    EXPECT_TRUE(f.convert);
    EXPECT_FALSE(tool.convertEnabled());
    EXPECT_TRUE(tool.sizeControlsEnabled());
    EXPECT_EQ(f.widthText, "2000");
    EXPECT_EQ(f.heightText, "1000");
    EXPECT_EQ(f.outputName, "big.jpg");

    expectStoredToUserFolder("big.jpg", "big.jpg");
    ASSERT_TRUE(tool.accept());
    IdentifyAnswer written = measure(inUserFolder("big.jpg"));
    EXPECT_EQ(written.width, 2000);
    EXPECT_EQ(written.height, 1000);
    ImageToolResult result = tool.result();
    EXPECT_EQ(result.outputName, "big.jpg");
    EXPECT_EQ(result.width, 2000);
    EXPECT_EQ(result.height, 1000);
    EXPECT_FALSE(result.gif);
}

// Selecting a GIF locks both the conversion and the size controls but leaves the output usable.
// Comparing the bytes shows that accept copies the file instead of running it through the library.
TEST_F(ImageToolTest, GifIsNeverConvertedAndIsCopiedUnderItsLowerCaseName) {
    std::string gif = makeImage(elsewhere("Anim.GIF"), 40, 30);
    ImageTool tool = open();
    expectSelect(gif);
    tool.select();
    EXPECT_EQ(tool.fields().sizeLine, "GIF: not convert/resizeable!");
    EXPECT_FALSE(tool.fields().convert);
    EXPECT_FALSE(tool.convertEnabled());
    EXPECT_FALSE(tool.sizeControlsEnabled());
    EXPECT_TRUE(tool.outputEnabled());
    EXPECT_EQ(tool.fields().outputName, "anim.gif");

    expectStoredToUserFolder("Anim.GIF", "anim.gif");
    ASSERT_TRUE(tool.accept());
    EXPECT_EQ(bytesOf(inUserFolder("anim.gif")), bytesOf(gif));
    EXPECT_TRUE(tool.result().gif);
    EXPECT_EQ(tool.result().outputName, "anim.gif");
}

// The image fits the maximum, so conversion is offered but off, and accept makes an exact copy.
// The first accept is cancelled and must write nothing; the second one on the same tool shows that
// a cancel leaves it ready for another try.
TEST_F(ImageToolTest, PhotoFromAnotherFolderIsStoredOnlyAfterTheQuestion) {
    std::string photo = makeImage(elsewhere("My Photo.JPG"), 640, 480);
    ImageTool tool = open();
    expectSelect(photo);
    tool.select();
    EXPECT_EQ(tool.fields().outputName, "my_photo.jpg");
    EXPECT_TRUE(tool.convertEnabled());
    EXPECT_FALSE(tool.fields().convert);

    expectStoredToUserFolder("My Photo.JPG", "my_photo.jpg", Answer::cancel);
    EXPECT_FALSE(tool.accept());
    EXPECT_FALSE(fs::exists(inUserFolder("my_photo.jpg")));

    expectStoredToUserFolder("My Photo.JPG", "my_photo.jpg");
    ASSERT_TRUE(tool.accept());
    EXPECT_EQ(bytesOf(inUserFolder("my_photo.jpg")), bytesOf(photo));
    EXPECT_EQ(tool.result().width, 640);
    EXPECT_EQ(tool.result().height, 480);
}

// The texts cover zero, too many digits, nothing, a leading zero, a letter inside the digits and a
// sign. Both keep-aspect settings are tried because a refused text must leave the other side alone
// too: after each edit the pair is still 800 by 600.
TEST_F(ImageToolTest, InvalidFieldTextPutsThePreviousValueBack) {
    ImageTool tool = open(makeImage(elsewhere("p.jpg"), 800, 600));
    tool.setConvert(true);
    for (bool keep : {true, false}) {
        tool.setKeepAspect(keep);
        for (const char* text : {"0", "12345", "", "012", "8o0", "-5"}) {
            tool.editWidth(text);
            EXPECT_EQ(tool.fields().widthText, "800") << text;
            tool.editHeight(text);
            EXPECT_EQ(tool.fields().heightText, "600") << text;
        }
    }
}

// Follows one 800 by 600 source through a chain of edits, so each expectation depends on the
// fields left by the step before.
TEST_F(ImageToolTest, AspectRuleWithAndWithoutKeepAspectRatio) {
    ImageTool tool = open(makeImage(elsewhere("p.jpg"), 800, 600));
    tool.setConvert(true);
    tool.editWidth("400");
    EXPECT_EQ(tool.fields().heightText, "300");
    // 1500 * 800 / 600 is exactly 2000, so the width lands on its maximum and the height stands.
    tool.editHeight("1500");
    EXPECT_EQ(tool.fields().widthText, "2000");
    // Above the maximum, the largest fitting pair is taken. The width limits it, and the height
    // comes back as 2000 * 600 / 800 = 1500 rather than 2000.
    tool.editHeight("3000");
    EXPECT_EQ(tool.fields().widthText, "2000");
    EXPECT_EQ(tool.fields().heightText, "1500");

    // With the rule off the sides are independent: 2500 is cut to the height's own maximum and the
    // width stays at 100.
    tool.setKeepAspect(false);
    tool.editWidth("100");
    EXPECT_EQ(tool.fields().widthText, "100");
    EXPECT_EQ(tool.fields().heightText, "1500");
    tool.editHeight("2500");
    EXPECT_EQ(tool.fields().heightText, "2000");
    EXPECT_EQ(tool.fields().widthText, "100");

    // Switching Keep Aspect Ratio on runs the rule for the width.
    tool.setKeepAspect(true);
    // 100 * 600 / 800 = 75, so the height of 2000 typed before is given up.
    EXPECT_EQ(tool.fields().heightText, "75");

    tool.editWidth("1000");
    expectStoredToUserFolder("p.jpg", "p.jpg");
    ASSERT_TRUE(tool.accept());
    IdentifyAnswer written = measure(inUserFolder("p.jpg"));
    EXPECT_EQ(written.width, 1000);
    EXPECT_EQ(written.height, 750);
}

// A step goes through the same rule as typing, and the follower is rounded down: 801 * 600 / 800
// is 600.75 and gives 600, then 599 * 800 / 600 is 798.67 and gives 798. Stepping back therefore
// need not restore the earlier pair. With the rule off, steps stop at 1 and at the maximum.
TEST_F(ImageToolTest, UpDownStepsStayInRangeAndFollowTheRule) {
    ImageTool tool = open(makeImage(elsewhere("p.jpg"), 800, 600));
    tool.setConvert(true);
    tool.stepWidth(+1);
    EXPECT_EQ(tool.fields().widthText, "801");
    EXPECT_EQ(tool.fields().heightText, "600");
    tool.stepHeight(-1);
    EXPECT_EQ(tool.fields().heightText, "599");
    EXPECT_EQ(tool.fields().widthText, "798");

    tool.setKeepAspect(false);
    tool.editWidth("1");
    tool.stepWidth(-1);
    EXPECT_EQ(tool.fields().widthText, "1");
    tool.editWidth("2000");
    tool.stepWidth(+1);
    EXPECT_EQ(tool.fields().widthText, "2000");
}

// The same behavior with a smaller limit. 800 by 400 exceeds 200 and must be converted to 200 by
// 100, while 150 by 120 fits, keeps its size and leaves conversion to the user. The PNG choice
// follows the input's format.
TEST_F(ImageToolTest, HomeButtonMaximumOf200) {
    ImageTool large = open(makeImage(elsewhere("wide.jpg"), 800, 400), 200, 200);
    EXPECT_TRUE(large.fields().convert);
    EXPECT_FALSE(large.convertEnabled());
    EXPECT_EQ(large.fields().widthText, "200");
    EXPECT_EQ(large.fields().heightText, "100");

    ImageTool small = open(makeImage(elsewhere("small.png"), 150, 120), 200, 200);
    EXPECT_FALSE(small.fields().convert);
    EXPECT_TRUE(small.convertEnabled());
    EXPECT_TRUE(small.fields().png);
    EXPECT_EQ(small.fields().widthText, "150");
    EXPECT_EQ(small.fields().heightText, "120");
    EXPECT_EQ(small.fields().outputName, "small.png");
}

// Starts from a good image so that the test sees the controls being switched off again, not merely
// never switched on. The input name still shows the broken file, but the output name is emptied. A
// tool opened without input has the same controls off and an empty size line.
TEST_F(ImageToolTest, UnreadableImageLeavesOnlyAnotherSelection) {
    ImageTool tool = open(makeImage(elsewhere("good.jpg"), 64, 48));
    EXPECT_TRUE(tool.outputEnabled());
    expectSelect(makeFile(elsewhere("broken.jpg"), "not an image at all"));
    tool.select();
    EXPECT_EQ(tool.fields().sizeLine, "unkown dimension/file format error");
    EXPECT_EQ(tool.fields().inputName, "broken.jpg");
    EXPECT_EQ(tool.fields().outputName, "");
    EXPECT_FALSE(tool.convertEnabled());
    EXPECT_FALSE(tool.sizeControlsEnabled());
    EXPECT_FALSE(tool.outputEnabled());

    ImageTool empty = open();
    EXPECT_EQ(empty.fields().sizeLine, "");
    EXPECT_FALSE(empty.outputEnabled());
    EXPECT_FALSE(empty.convertEnabled());
}

// A refused selection must leave the earlier image in place.
TEST_F(ImageToolTest, SelectionRefusesUnknownExtensionsAndMissingFiles) {
    std::string good = makeImage(elsewhere("good.jpg"), 64, 48);
    fs::create_directories(elsewhere("folder.png"));
    ImageTool tool = open(good);
    // One wrong extension, one path that was never created and one folder with a legal extension;
    // the last shows that existing under a fitting name is not enough.
    for (std::string refused : {makeFile(elsewhere("notes.txt"), "text"), elsewhere("gone.jpg"),
                                elsewhere("folder.png")}) {
        expectSelect(refused);
        prompter.expectMessage({"Make sure the file exists and has a legal extension",
                                "Image Selection", MessageIcon::exclamation, MessageButtons::ok},
                               Answer::ok);
        tool.select();
        EXPECT_EQ(tool.fields().inputPath, good) << refused;
        EXPECT_EQ(tool.fields().sizeLine, "width=64, height=48");
    }
    // A cancelled dialog changes nothing either, and no message is queued because none may follow.
    prompter.expectFileDialog({FileDialogRequest::Kind::open, "TWK Image Tool - Select File",
                               userFolder(),
                               "Image Files (*.bmp;*.jpg;*.png;*.pcd;*.gif)|*.bmp; *.jpeg; "
                               "*.jpg; *.png; *.pcd; *.gif||",
                               "", false},
                              {false, {}});
    tool.select();
    EXPECT_EQ(tool.fields().inputPath, good);
}

// A bitmap is converted even though its size fits, and the output name changes to the JPG
// extension. The loop covers both ways in: selection through the dialog and an input given at
// construction.
TEST_F(ImageToolTest, BitmapMustBeConvertedIntoAJpg) {
    for (bool preset : {false, true}) {
        std::string bitmap = makeImage(elsewhere("Scan.BMP"), 120, 90);
        ImageTool tool = open(preset ? bitmap : "");
        if (!preset) {
            expectSelect(bitmap);
            tool.select();
        }
        EXPECT_TRUE(tool.fields().convert);
        EXPECT_FALSE(tool.convertEnabled());
        EXPECT_EQ(tool.fields().outputName, "scan.jpg");
        // The first pass leaves its result behind. Without this the second accept would meet an
        // existing output and ask a question that is not scripted.
        fs::remove(inUserFolder("scan.jpg"));
        expectStoredToUserFolder("Scan.BMP", "scan.jpg");
        ASSERT_TRUE(tool.accept());
        // A JPEG file starts with the bytes FF D8, which proves that the content was converted and
        // not just the name.
        EXPECT_EQ(bytesOf(inUserFolder("scan.jpg")).substr(0, 2), "\xFF\xD8");
        EXPECT_EQ(measure(inUserFolder("scan.jpg")).width, 120);
    }
}

// From the chosen path only the base name is used: the folder and the .png extension are dropped,
// the blank becomes "_" and the extension stays that of the current format.
TEST_F(ImageToolTest, RenameTakesOnlyTheChosenNameAndAnAccentAsksFirst) {
    ImageTool tool = open(makeImage(inUserFolder("pic.jpg"), 100, 100));
    prompter.expectFileDialog({FileDialogRequest::Kind::save, "TWK Image Tool - Save File As",
                               userFolder(), "JPG Files (*.jpg)|*.jpg;||", "pic.jpg", false},
                              {true, {elsewhere("Caf\xE9 Bar.png")}});
    tool.rename();
    EXPECT_EQ(tool.fields().outputName, "caf\xE9_bar.jpg");

    const std::string accent =
        "The output file name contains the character '\xE9'.\nThis is not ASCII7 Standard and "
        "will most probably result in display errors\n(depending of host system and browser "
        "in use).\nStill proceed?";
    // The accent question comes before the one about storing, so a no ends accept with a single
    // prompt and no file.
    expectQuestion(accent, MessageButtons::yesNo, Answer::no);
    EXPECT_FALSE(tool.accept());
    EXPECT_FALSE(fs::exists(inUserFolder("caf\xE9_bar.jpg")));

    expectQuestion(accent, MessageButtons::yesNo, Answer::yes);
    // The input already lies in the user folder, so the question leaves out the directory.
    expectQuestion("The file 'pic.jpg' will be stored as file 'caf\xE9_bar.jpg'",
                   MessageButtons::okCancel, Answer::ok);
    ASSERT_TRUE(tool.accept());
    EXPECT_TRUE(fs::exists(inUserFolder("caf\xE9_bar.jpg")));
    EXPECT_FALSE(fs::exists(elsewhere("caf\xE9_bar.jpg")));

    // The chosen name stays the base when the format changes.
    tool.setConvert(true);
    tool.setPng(true);
    EXPECT_EQ(tool.fields().outputName, "caf\xE9_bar.png");
    // The dialog now offers the PNG filter and the current output name. Cancelling it keeps that
    // name.
    prompter.expectFileDialog({FileDialogRequest::Kind::save, "TWK Image Tool - Save File As",
                               userFolder(), "PNG Files (*.png)|*.png;||", "caf\xE9_bar.png",
                               false},
                              {false, {}});
    tool.rename();
    EXPECT_EQ(tool.fields().outputName, "caf\xE9_bar.png");
}

// Input and output are the same file here, so a single question replaces the ones about storing
// and about an existing file. After a no the file still measures 300 wide; after a yes it is 150
// by 100, since 150 * 200 / 300 = 100.
TEST_F(ImageToolTest, ConvertingOntoTheInputAsksOnlyWhetherToOverwriteIt) {
    std::string input = makeImage(inUserFolder("pic.png"), 300, 200);
    ImageTool tool = open(input);
    tool.setConvert(true);
    tool.editWidth("150");
    expectQuestion("File 'pic.png' will be overwritten. Proceed?", MessageButtons::yesNo,
                   Answer::no);
    EXPECT_FALSE(tool.accept());
    EXPECT_EQ(measure(input).width, 300);

    expectQuestion("File 'pic.png' will be overwritten. Proceed?", MessageButtons::yesNo,
                   Answer::yes);
    ASSERT_TRUE(tool.accept());
    EXPECT_EQ(measure(input).width, 150);
    EXPECT_EQ(measure(input).height, 100);
}

// Both the store question and the overwrite question must be agreed to. The old output is a short
// text, so any early write would show in its bytes.
TEST_F(ImageToolTest, ExistingOutputIsOverwrittenOnlyWhenEveryAnswerAgrees) {
    std::string input = makeImage(elsewhere("pic.jpg"), 50, 40);
    std::string output = makeFile(inUserFolder("pic.jpg"), "old");
    ImageTool tool = open(input);
    const std::string exists = "File '" + output + "' already exists. Overwrite?";

    expectStoredToUserFolder("pic.jpg", "pic.jpg");
    expectQuestion(exists, MessageButtons::yesNo, Answer::no);
    EXPECT_FALSE(tool.accept());
    // A cancelled store question still lets the next question come, then stops.
    expectStoredToUserFolder("pic.jpg", "pic.jpg", Answer::cancel);
    expectQuestion(exists, MessageButtons::yesNo, Answer::yes);
    EXPECT_FALSE(tool.accept());
    EXPECT_EQ(bytesOf(output), "old");

    expectStoredToUserFolder("pic.jpg", "pic.jpg");
    expectQuestion(exists, MessageButtons::yesNo, Answer::yes);
    ASSERT_TRUE(tool.accept());
    EXPECT_EQ(bytesOf(output), bytesOf(input));
}

// The second half needs a file system that tells letter case apart; otherwise SHOT.JPG and
// shot.jpg would be one file.
TEST_F(ImageToolTest, InputAlreadyInTheUserFolder) {
    // Under its own name: nothing to ask, nothing to write.
    std::string same = makeImage(inUserFolder("pic.jpg"), 50, 40);
    std::string before = bytesOf(same);
    ImageTool tool = open(same);
    ASSERT_TRUE(tool.accept());
    EXPECT_EQ(bytesOf(same), before);

    // A name that differs only in letter case is another file here, so it is copied.
    std::string upper = makeImage(inUserFolder("SHOT.JPG"), 50, 40);
    ImageTool shot = open(upper);
    expectQuestion("The file 'SHOT.JPG' will be stored as file 'shot.jpg'",
                   MessageButtons::okCancel, Answer::ok);
    ASSERT_TRUE(shot.accept());
    EXPECT_EQ(bytesOf(inUserFolder("shot.jpg")), bytesOf(upper));
}

// The wrapper makes conversions fail while the input itself is a good image. The message does not
// carry the library's own text, no output may appear, and the output controls stay on so that the
// user can try again.
TEST_F(ImageToolTest, FailedConversionKeepsTheDialogOpen) {
    TestImageLibrary images(*library);
    images.failConversions("IERR-Fatal: no room");
    std::string input = makeImage(elsewhere("big.jpg"), 3000, 1500);
    ImageTool tool(images, prompter, userFolder(), {input});
    expectStoredToUserFolder("big.jpg", "big.jpg");
    prompter.expectMessage({"An error occured while converting file\nimage file may be corrupt",
                            "TWK Image Tool", MessageIcon::error, MessageButtons::okCancel},
                           Answer::ok);
    EXPECT_FALSE(tool.accept());
    EXPECT_FALSE(fs::exists(inUserFolder("big.jpg")));
    EXPECT_TRUE(tool.outputEnabled());
}

// A conversion the system refused (here: the user folder is gone) says why after the message,
// so it is not taken for a corrupt image.
TEST_F(ImageToolTest, FailedConversionNamesTheSystemsReason) {
    // The folder is never created, so the write itself fails. The store prompt is spelled out
    // because the shared helper names the site's user folder instead.
    std::string input = makeImage(elsewhere("big.jpg"), 3000, 1500);
    const std::string folder = dir.file("no such folder");
    ImageTool tool(*library, prompter, folder, {input});
    prompter.expectMessage({"The file 'big.jpg' will be stored to\nthe user directory '" + folder +
                                "'\nas file 'big.jpg'",
                            "TWK Image Tool", MessageIcon::question, MessageButtons::okCancel},
                           Answer::ok);
    prompter.expectMessage({"An error occured while converting file\nimage file may be corrupt\n"
                            "cannot write '" +
                                folder + "/big.jpg': No such file or directory",
                            "TWK Image Tool", MessageIcon::error, MessageButtons::okCancel},
                           Answer::ok);
    EXPECT_FALSE(tool.accept());
    EXPECT_TRUE(tool.outputEnabled());
}

// The image is small enough to be copied, so this covers the copy's failure, which has its own
// message with the full target path and only an OK button.
TEST_F(ImageToolTest, FailedCopyIsReportedAndKeepsTheDialogOpen) {
    std::string input = makeImage(elsewhere("pic.jpg"), 50, 40);
    ImageTool tool(*library, prompter, dir.file("no such folder"), {input});
    const std::string target = dir.file("no such folder") + "/pic.jpg";
    prompter.expectMessage({"The file 'pic.jpg' will be stored to\nthe user directory '" +
                                dir.file("no such folder") + "'\nas file 'pic.jpg'",
                            "TWK Image Tool", MessageIcon::question, MessageButtons::okCancel},
                           Answer::ok);
    prompter.expectMessage({"File '" + target + "' can not be written to.", "TWK Image Tool",
                            MessageIcon::error, MessageButtons::ok},
                           Answer::ok);
    EXPECT_FALSE(tool.accept());
}

} // namespace
} // namespace twk
