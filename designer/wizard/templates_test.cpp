/*
 * Runs loadTemplate and saveTemplate on real files in a test folder, with a scripted prompter
 * answering for the user. A test first queues the dialogs and messages it expects together with
 * their answers, then makes the call, and afterwards compares the store and the files on disk. The
 * code under test uses relative paths, so the fixture makes the site folder the current folder for
 * the length of a test.
 */
#include "designer/wizard/templates.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/shell/prompter_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

constexpr const char* filter = "Template Files (*.ttp)|*.ttp||";

// A site folder with the folders templates and html/userfiles, made the current folder.
class TemplatesTest : public ::testing::Test {
  protected:
    // The former current folder is remembered in the initialiser, before the body changes it. The
    // values give one key for each section a template keeps, plus general.version, which must not
    // travel.
    TemplatesTest() : previous_(fs::current_path()) {
        fs::create_directories(site_.path() / "templates");
        fs::create_directories(site_.path() / "html/userfiles");
        fs::current_path(site_.path());
        store_.Set("general", "version", "2.0");
        store_.Set("color", "tbg", "ffffff");
        store_.Set("color", "tbgimage", "Bg.GIF");
        store_.Set("font", "tpname", "Georgia");
        store_.Set("bullet", "m1nb", "dot");
    }
    // This body runs before the members are destroyed, so the process has left the site folder by
    // the time site_ goes.
    ~TemplatesTest() override { fs::current_path(previous_); }

    FileDialogRequest dialog(FileDialogRequest::Kind kind, const std::string& proposed) {
        return {kind,
                kind == FileDialogRequest::Kind::open ? "TWK - Select Template to load"
                                                      : "TWK - Save Template as",
                "templates", filter, proposed};
    }
    // The proposed name stays "unnamed.ttp" even after a successful save, because saveTemplate
    // does not touch general.templatename; only loading sets it.
    void expectSave(const std::string& path, const std::string& proposed = "unnamed.ttp") {
        prompter_.expectFileDialog(dialog(FileDialogRequest::Kind::save, proposed), {true, {path}});
    }
    void expectLoad(const std::string& path, const std::string& proposed = "unnamed.ttp") {
        prompter_.expectFileDialog(dialog(FileDialogRequest::Kind::open, proposed), {true, {path}});
    }
    static CCfgContainter read(const std::string& path) {
        CCfgContainter container(path);
        EXPECT_TRUE(container.Load());
        return container;
    }

    TestDir keys_;
    TestDir site_;
    fs::path previous_;
    ScriptedPrompter prompter_;
    // Declared after keys_, since members are initialised in this order and the store needs that
    // folder's path.
    CCfgContainter store_ = CCfgContainter::settingsStore(keys_.path().string());
};

// Saves under one name three times: as a new file, with the overwrite refused, and with it
// confirmed. No question is queued for the first save, as the file does not exist yet.
TEST_F(TemplatesTest, SavingTwiceAsksBeforeOverwritingAndCopiesTheImageWhole) {
    std::string image(200000, '\0');
    for (std::size_t i = 0; i < image.size(); ++i) {
        // The bytes run through all values from 0 to 250 and repeat every 251 bytes, so zeros and
        // line ends are among them. A copy made in text mode, cut at a zero or with blocks mixed
        // up would differ.
        image[i] = static_cast<char>(i * 7 % 251);
    }
    ASSERT_TRUE(writeFileAtomically("html/userfiles/bg.gif", image));

    expectSave("templates/Ocean.ttp");
    ASSERT_TRUE(saveTemplate(store_, prompter_));
    CCfgContainter first = read("templates/Ocean.ttp");
    EXPECT_EQ(*first.Get("general", "predefined"), "0");
    EXPECT_EQ(*first.Get("font", "tpname"), "Georgia");
    // The version is in the site's store but not among the saved keys.
    EXPECT_EQ(first.Get("general", "version"), nullptr);
    EXPECT_EQ(readPlainFile("templates/Ocean.gif").value(), image);

    store_.Set("font", "tpname", "Verdana");
    expectSave("templates/Ocean.ttp");
    prompter_.expectMessage({"Template 'Ocean' already exists. Overwrite?", "TWK - Save tamplate",
                             MessageIcon::question, MessageButtons::yesNo},
                            Answer::no);
    EXPECT_FALSE(saveTemplate(store_, prompter_));
    // The refused save left the first version of the file, although the store already says
    // Verdana.
    EXPECT_EQ(*read("templates/Ocean.ttp").Get("font", "tpname"), "Georgia");

    expectSave("templates/Ocean.ttp");
    prompter_.expectMessage({"Template 'Ocean' already exists. Overwrite?", "TWK - Save tamplate",
                             MessageIcon::question, MessageButtons::yesNo},
                            Answer::yes);
    EXPECT_TRUE(saveTemplate(store_, prompter_));
    EXPECT_EQ(*read("templates/Ocean.ttp").Get("font", "tpname"), "Verdana");
}

TEST_F(TemplatesTest, APredefinedTemplateIsNeverOverwritten) {
    CCfgContainter shipped("templates/forest.ttp");
    shipped.Set("general", "predefined", "1");
    shipped.Set("font", "tpname", "Arial");
    ASSERT_TRUE(shipped.Save());

    expectSave("templates/forest.ttp");
    prompter_.expectMessage({"Cannot overwrite a template predefined by Tarnwick!\nPlease rename "
                             "to save as a user defined template.",
                             "TWK - Save Template", MessageIcon::exclamation, MessageButtons::ok},
                            Answer::ok);
    EXPECT_FALSE(saveTemplate(store_, prompter_));
    EXPECT_EQ(*read("templates/forest.ttp").Get("font", "tpname"), "Arial");

    // The same look under a free name goes through without a question, which shows that the mark
    // in the file blocks the save and not the look.
    expectSave("templates/forest2.ttp");
    EXPECT_TRUE(saveTemplate(store_, prompter_));
    EXPECT_EQ(*read("templates/forest2.ttp").Get("font", "tpname"), "Georgia");
}

// The template brings a general section of its own and paths that climb out of the folder. The
// site must keep its version 2.0, gain no predefined mark and store only the last part of each
// path.
TEST_F(TemplatesTest, LoadingSetsTheLookKeepsGeneralAndCopiesTheImageWhole) {
    CCfgContainter sand("templates/sand.ttp");
    sand.Set("general", "predefined", "1");
    sand.Set("general", "version", "9.9");
    sand.Set("color", "tbg", "eadcb8");
    // A name from a received file is reduced to a single file name.
    sand.Set("color", "tbgimage", "../../Paper.JPG");
    sand.Set("bullet", "m1nb", "../../etc/passwd");
    ASSERT_TRUE(sand.Save());
    std::string image(200000, 'x');
    // A single zero among the x bytes shows whether the copy goes on after it.
    image[123456] = '\0';
    ASSERT_TRUE(writeFileAtomically("templates/sand.jpg", image));

    expectLoad(site_.file("templates/sand.ttp"));
    ASSERT_TRUE(loadTemplate(store_, prompter_));
    EXPECT_EQ(*store_.Get("color", "tbg"), "eadcb8");
    EXPECT_EQ(*store_.Get("color", "tbgimage"), "Paper.JPG");
    EXPECT_EQ(*store_.Get("bullet", "m1nb"), "passwd");
    EXPECT_EQ(*store_.Get("general", "version"), "2.0");
    EXPECT_EQ(store_.Get("general", "predefined"), nullptr);
    EXPECT_EQ(*store_.Get("general", "templatename"), "sand.ttp");
    EXPECT_EQ(readPlainFile("html/userfiles/paper.jpg").value(), image);
    // The site's settings were written.
    EXPECT_EQ(*read("kvb.cfg").Get("color", "tbg"), "eadcb8");

    // The next dialog proposes the template loaded last.
    prompter_.expectFileDialog(dialog(FileDialogRequest::Kind::open, "sand.ttp"), {false, {}});
    EXPECT_FALSE(loadTemplate(store_, prompter_));
}

TEST_F(TemplatesTest, AMissingOrWronglyNamedTemplateOnlyShowsTheMessage) {
    // look.txt exists with the wrong extension and missing.ttp has the right extension but no
    // file, so each of the two conditions in loadTemplate fails once.
    ASSERT_TRUE(writeFileAtomically("templates/look.txt", ""));
    for (const char* path : {"templates/missing.ttp", "templates/look.txt"}) {
        expectLoad(path);
        prompter_.expectMessage({"Make sure the file exists and has a legal extension",
                                 "TWK - Templates", MessageIcon::exclamation, MessageButtons::ok},
                                Answer::ok);
        EXPECT_FALSE(loadTemplate(store_, prompter_));
    }
    // Neither the look in memory nor the settings file was touched: kvb.cfg would exist if the
    // store had been saved.
    EXPECT_EQ(*store_.Get("color", "tbg"), "ffffff");
    EXPECT_FALSE(fs::exists("kvb.cfg"));
}

} // namespace
} // namespace twk
