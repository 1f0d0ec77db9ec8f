// The link dialog: which kind it opens on, its enabling, the targets OK gives, its refusals,
// and Select.. with the copy into the user-files folder.

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "common/scrambled_file.h"
#include "designer/editor/link_dialog_qt.h"

#include "designer/editor/link_dialog_ids.h"
#include "designer/shell/file_utils.h"
#include "designer/shell/prompter_test_support.h"
#include "designer/shell/widget_test_support_qt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace twk {
namespace {

// The order matters: the tests expect Home at index 0 of the page list and Team at index 1.
const std::vector<SitePage> sitePages = {{"Home", "f10000.htm"}, {"Team", "m1_1.htm"}};

// Gives each test its own current folder with an empty user-files folder, because the dialog finds
// that folder relative to the current one. Prompts are answered from a script, and tests queue the
// expected ones before the click that raises them.
class LinkDialogTest : public ::testing::Test {
  protected:
    // The old folder is remembered before the change, so that the destructor can go back to it.
    LinkDialogTest() : previous_(fs::current_path()) {
        fs::current_path(dir.path());
        fs::create_directories("html/userfiles");
    }
    // The destructor's body runs before the members are destroyed, so the process has left the
    // test folder by the time dir goes.
    ~LinkDialogTest() override { fs::current_path(previous_); }

    // Uses show() and not exec(), so no nested event loop blocks the test: simulated clicks are
    // handled at once and the result can be read straight after. The dialog has to be visible for
    // the checks that a refusal keeps it open.
    CLinkDialog& open(LinkDialogRequest request, std::vector<SitePage> pages = sitePages) {
        dialog = std::make_unique<CLinkDialog>(request, std::move(pages), prompter);
        dialog->show();
        return *dialog;
    }
    // ASSERT macros cannot be used in a function that returns a value, so a missing control is
    // reported with its id and null is returned.
    template <class W> W* control(const char* id) {
        W* w = dialog->findChild<W*>(QLatin1String(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    void clickOk() { QTest::mouseClick(control<QPushButton>(linkDialogIds::ok), Qt::LeftButton); }
    // Resolved against the current folder at the time of the call, which the constructor has
    // already set to the test folder.
    std::string userFiles() const { return fs::absolute("html/userfiles").string(); }

    TestDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<CLinkDialog> dialog;

  private:
    fs::path previous_;
};

// The prefix "../userfiles/" is taken off for the edit and put back by OK, so an untouched link
// comes back unchanged. The blank in "price list.pdf" survives too: the renaming by
// localTargetName applies to files picked with Select.., not to the edit's text.
TEST_F(LinkDialogTest, LocalTargetOpensOnLocalLink) {
    open({"../userfiles/price list.pdf", 1, true});
    EXPECT_EQ(dialog->windowTitle(), "TWK Editor - Edit Link");
    EXPECT_TRUE(control<QRadioButton>(linkDialogIds::localLink)->isChecked());
    EXPECT_EQ(control<QLineEdit>(linkDialogIds::localFile)->text(), "price list.pdf");
    EXPECT_TRUE(control<QLineEdit>(linkDialogIds::localFile)->isEnabled());
    EXPECT_TRUE(control<QPushButton>(linkDialogIds::select)->isEnabled());
    EXPECT_FALSE(control<QLineEdit>(linkDialogIds::webAddress)->isEnabled());
    EXPECT_FALSE(control<QComboBox>(linkDialogIds::pageList)->isEnabled());
    EXPECT_TRUE(control<QRadioButton>(linkDialogIds::newWindow)->isChecked());
    clickOk();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->answer().target, "../userfiles/price list.pdf");
    EXPECT_EQ(dialog->answer().newWindow, 1);
}

// The prefix is recognised whatever its case but written in lower case: "MAILTO:someone" shows as
// "someone" and comes back as "mailto:someone".
TEST_F(LinkDialogTest, MailTargetInCapitalsOpensOnMailLink) {
    open({"MAILTO:someone", 0, true});
    EXPECT_TRUE(control<QRadioButton>(linkDialogIds::mailLink)->isChecked());
    EXPECT_EQ(control<QLineEdit>(linkDialogIds::mailAddress)->text(), "someone");
    // The window radios are disabled for mail, yet the request's 0 still comes back in the answer
    // below, as the checked radio is kept.
    EXPECT_FALSE(control<QRadioButton>(linkDialogIds::sameWindow)->isEnabled());
    EXPECT_FALSE(control<QRadioButton>(linkDialogIds::newWindow)->isEnabled());
    EXPECT_FALSE(control<QLabel>(linkDialogIds::webHint)->isEnabled());
    EXPECT_TRUE(control<QLabel>(linkDialogIds::mailHint)->isEnabled());
    clickOk();
    EXPECT_EQ(dialog->answer().target, "mailto:someone");
    EXPECT_EQ(dialog->answer().newWindow, 0);
}

// The second argument replaces the default pages with an empty list, so no page can match and the
// page list has no entries.
TEST_F(LinkDialogTest, WithoutPagesAnExternalTargetOpensOnExternalLink) {
    open({"http://example.org/", 0, false}, {});
    EXPECT_EQ(dialog->windowTitle(), "TWK Editor - Insert Link");
    EXPECT_EQ(control<QComboBox>(linkDialogIds::pageList)->count(), 0);
    EXPECT_TRUE(control<QRadioButton>(linkDialogIds::externalLink)->isChecked());
    EXPECT_EQ(control<QLineEdit>(linkDialogIds::webAddress)->text(), "http://example.org/");
}

// A page target is matched by its href and shown by its name: "m1_1.htm" belongs to entry 1,
// "Team".
TEST_F(LinkDialogTest, PageTargetSelectsItsPageAndAnotherPageCanBeChosen) {
    open({"m1_1.htm", 0, true});
    EXPECT_TRUE(control<QRadioButton>(linkDialogIds::pageLink)->isChecked());
    EXPECT_EQ(control<QComboBox>(linkDialogIds::pageList)->currentText(), "Team");
    // Setting the index by code is enough, since the dialog reads the list only when OK is
    // pressed; entry 0 then gives "f10000.htm".
    control<QComboBox>(linkDialogIds::pageList)->setCurrentIndex(0);
    QTest::mouseClick(control<QRadioButton>(linkDialogIds::newWindow), Qt::LeftButton);
    clickOk();
    EXPECT_EQ(dialog->answer().target, "f10000.htm");
    EXPECT_EQ(dialog->answer().newWindow, 1);
}

// Goes from page to mail to external, so each of the last two kinds is seen both gaining and
// losing its controls. The window radios follow as well: off for mail, on again for external.
TEST_F(LinkDialogTest, ChoosingAKindUpdatesTheEnabling) {
    open({"f10000.htm", 0, false});
    QTest::mouseClick(control<QRadioButton>(linkDialogIds::mailLink), Qt::LeftButton);
    EXPECT_TRUE(control<QLineEdit>(linkDialogIds::mailAddress)->isEnabled());
    EXPECT_FALSE(control<QComboBox>(linkDialogIds::pageList)->isEnabled());
    EXPECT_FALSE(control<QRadioButton>(linkDialogIds::sameWindow)->isEnabled());
    QTest::mouseClick(control<QRadioButton>(linkDialogIds::externalLink), Qt::LeftButton);
    EXPECT_TRUE(control<QRadioButton>(linkDialogIds::sameWindow)->isEnabled());
    EXPECT_TRUE(control<QLabel>(linkDialogIds::webHint)->isEnabled());
    EXPECT_FALSE(control<QLineEdit>(linkDialogIds::mailAddress)->isEnabled());
}

// An empty target opens on the external link even though the site has pages. Each refusal is
// raised inside the click or key press, so its expectation has to be queued first, and after each
// one the dialog must still be visible.
TEST_F(LinkDialogTest, EmptyOrQuotedTargetsKeepTheDialogOpen) {
    open({"", 0, false});
    const MessageRequest empty{"Link must not be empty!", "TKW - Web Link",
                               MessageIcon::exclamation, MessageButtons::ok};
    prompter.expectMessage(empty, Answer::ok);
    clickOk();
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClicks(control<QLineEdit>(linkDialogIds::webAddress), QStringLiteral("a\"b"));
    prompter.expectMessage({"Link must not contain character \"!", "TKW - Web Link",
                            MessageIcon::exclamation, MessageButtons::ok},
                           Answer::ok);
    // Return in the edit reaches the dialog's default button, so this covers the keyboard way to
    // OK with the text a"b.
    QTest::keyClick(control<QLineEdit>(linkDialogIds::webAddress), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(control<QRadioButton>(linkDialogIds::mailLink), Qt::LeftButton);
    QTest::keyClicks(control<QLineEdit>(linkDialogIds::mailAddress), QStringLiteral("x\"y"));
    // The wording for mail differs from the one for external links: it lacks the word "character".
    prompter.expectMessage({"Link must not contain \"!", "TKW - Web Link", MessageIcon::exclamation,
                            MessageButtons::ok},
                           Answer::ok);
    clickOk();
    EXPECT_TRUE(dialog->isVisible());
    // The answer is written only after a target has been accepted, so three refusals leave it at
    // its default.
    EXPECT_FALSE(dialog->answer().accepted);
}

// The request that Select.. is expected to make. The folder is the absolute path of the user
// files; fields not set here keep their defaults.
FileDialogRequest localFileRequest(const std::string& folder) {
    FileDialogRequest request;
    request.title = "TWK - Local File Selection";
    request.folder = folder;
    request.filter = "All Files (*.*)|*.*||";
    return request;
}

// The source lies outside the user-files folder, so the user is asked before it is stored.
// "Page.HTML" becomes "page.htm": lower case first, then the long extension shortened, and the
// question already names the file that way.
TEST_F(LinkDialogTest, SelectingAFileFromAnotherFolderAsksAndCopiesIt) {
    fs::create_directories("elsewhere");
    ASSERT_TRUE(writeFileAtomically("elsewhere/Page.HTML", "<html></html>"));
    const std::string chosen = fs::absolute("elsewhere/Page.HTML").string();
    open({"", 0, false});
    QTest::mouseClick(control<QRadioButton>(linkDialogIds::localLink), Qt::LeftButton);
    // The first time there is no page.htm yet, so the store question is the only one and no
    // overwrite question is scripted.
    prompter.expectFileDialog(localFileRequest(userFiles()), {true, {chosen}});
    prompter.expectMessage({"The file '" + chosen + "' will be stored to\nthe user directory '" +
                                userFiles() + "'\nas file 'page.htm'",
                            "", MessageIcon::information, MessageButtons::okCancel},
                           Answer::ok);
    QTest::mouseClick(control<QPushButton>(linkDialogIds::select), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(linkDialogIds::localFile)->text(), "page.htm");
    Result<std::string> copied = readPlainFile("html/userfiles/page.htm");
    // The result must hold a value before value() is read, so a missing copy ends the test here.
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied.value(), "<html></html>");

    // Chosen again: the copy exists, so the dialog asks before overwriting; No keeps it.
    ASSERT_TRUE(writeFileAtomically("html/userfiles/page.htm", "kept"));
    prompter.expectFileDialog(localFileRequest(userFiles()), {true, {chosen}});
    prompter.expectMessage({"The file '" + chosen + "' will be stored to\nthe user directory '" +
                                userFiles() + "'\nas file 'page.htm'",
                            "", MessageIcon::information, MessageButtons::okCancel},
                           Answer::ok);
    // Comes after the store question: the user first agrees to the new name, and only then is the
    // existing file found.
    prompter.expectMessage({"File '" + userFiles() + "/page.htm' already exists. Overwrite?", "",
                            MessageIcon::question, MessageButtons::yesNo},
                           Answer::no);
    QTest::mouseClick(control<QPushButton>(linkDialogIds::select), Qt::LeftButton);
    EXPECT_EQ(readPlainFile("html/userfiles/page.htm").value(), "kept");
    // The edit still holds "page.htm" from the first selection, so the target is the same whether
    // or not the refused overwrite touches it.
    clickOk();
    EXPECT_EQ(dialog->answer().target, "../userfiles/page.htm");
}

// For a file already in the folder only the file dialog is scripted, with no store question. "My
// File.PDF" differs from its target name "my_file.pdf", so a copy appears under the new name.
TEST_F(LinkDialogTest, AFileInTheUserFolderIsCopiedSilentlyOnlyWhenItsNameChanges) {
    ASSERT_TRUE(writeFileAtomically("html/userfiles/My File.PDF", "pdf"));
    ASSERT_TRUE(writeFileAtomically("html/userfiles/plain.zip", "zip"));
    open({"", 0, false});
    prompter.expectFileDialog(localFileRequest(userFiles()),
                              {true, {userFiles() + "/My File.PDF"}});
    QTest::mouseClick(control<QRadioButton>(linkDialogIds::localLink), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(linkDialogIds::select), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(linkDialogIds::localFile)->text(), "my_file.pdf");
    EXPECT_TRUE(fs::exists("html/userfiles/my_file.pdf"));
    // "plain.zip" already has its target name, so source and target are the same file: nothing is
    // copied and no overwrite question is expected, although the target exists.
    prompter.expectFileDialog(localFileRequest(userFiles()), {true, {userFiles() + "/plain.zip"}});
    QTest::mouseClick(control<QPushButton>(linkDialogIds::select), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(linkDialogIds::localFile)->text(), "plain.zip");
}

// Follows the unreadable flag through changes of kind, a good selection and typing. It blocks OK
// only while the local link is chosen, but it outlives a visit to another kind.
TEST_F(LinkDialogTest, OkFollowsTheCurrentChoiceAfterAnUnreadableFile) {
    ASSERT_TRUE(writeFileAtomically("html/userfiles/here.zip", "zip"));
    open({"", 0, false});
    auto* ok = control<QPushButton>(linkDialogIds::ok);
    // gone.zip is never created, so the chosen path cannot be read and one message follows the
    // file dialog.
    const auto pickUnreadable = [&] {
        prompter.expectFileDialog(localFileRequest(userFiles()),
                                  {true, {userFiles() + "/gone.zip"}});
        prompter.expectMessage({"Make sure the file exists and has a legal extension",
                                "TWK - Local File Selection", MessageIcon::exclamation,
                                MessageButtons::ok},
                               Answer::ok);
        QTest::mouseClick(control<QPushButton>(linkDialogIds::select), Qt::LeftButton);
    };
    QTest::mouseClick(control<QRadioButton>(linkDialogIds::localLink), Qt::LeftButton);
    pickUnreadable();
    EXPECT_FALSE(ok->isEnabled());
    QTest::mouseClick(control<QRadioButton>(linkDialogIds::externalLink), Qt::LeftButton);
    EXPECT_TRUE(ok->isEnabled());
    // Back on the local link OK is disabled again, as switching kinds does not clear the flag.
    QTest::mouseClick(control<QRadioButton>(linkDialogIds::localLink), Qt::LeftButton);
    EXPECT_FALSE(ok->isEnabled());

    // A readable file, then a name typed by hand, each make OK usable again.
    prompter.expectFileDialog(localFileRequest(userFiles()), {true, {userFiles() + "/here.zip"}});
    QTest::mouseClick(control<QPushButton>(linkDialogIds::select), Qt::LeftButton);
    EXPECT_TRUE(ok->isEnabled());
    // A failed choice leaves the edit's text alone, so it still shows "here.zip" from the
    // selection before.
    pickUnreadable();
    EXPECT_FALSE(ok->isEnabled());
    // The key is appended to that text, giving "here.zipx". One typed character clears the flag.
    QTest::keyClicks(control<QLineEdit>(linkDialogIds::localFile), QStringLiteral("x"));
    EXPECT_TRUE(ok->isEnabled());
    clickOk();
    // No file of this name exists: a typed name is taken as it stands, and only Select.. checks
    // that the file can be read.
    EXPECT_EQ(dialog->answer().target, "../userfiles/here.zipx");
}

// Covers two ways in which Select.. ends without a file, first by Cancel at the store question and
// then by a failed copy. In both, the edit keeps "old.pdf", the name the dialog opened with.
TEST_F(LinkDialogTest, DecliningToStoreAFileLeavesTheEditAsItWas) {
    fs::create_directories("elsewhere");
    ASSERT_TRUE(writeFileAtomically("elsewhere/Notes.txt", "notes"));
    const std::string chosen = fs::absolute("elsewhere/Notes.txt").string();
    open({"../userfiles/old.pdf", 0, true});
    prompter.expectFileDialog(localFileRequest(userFiles()), {true, {chosen}});
    prompter.expectMessage({"The file '" + chosen + "' will be stored to\nthe user directory '" +
                                userFiles() + "'\nas file 'notes.txt'",
                            "", MessageIcon::information, MessageButtons::okCancel},
                           Answer::cancel);
    QTest::mouseClick(control<QPushButton>(linkDialogIds::select), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(linkDialogIds::localFile)->text(), "old.pdf");
    EXPECT_FALSE(fs::exists("html/userfiles/notes.txt"));

    // A copy that fails (a folder stands at the target's place) names no file either.
    fs::create_directories("html/userfiles/notes.txt/inside");
    // The folder at this path counts as existing, so the overwrite question comes first and the
    // write error only after Yes. That makes three messages, queued in the order in which they
    // appear.
    const std::string target = userFiles() + "/notes.txt";
    prompter.expectFileDialog(localFileRequest(userFiles()), {true, {chosen}});
    prompter.expectMessage({"The file '" + chosen + "' will be stored to\nthe user directory '" +
                                userFiles() + "'\nas file 'notes.txt'",
                            "", MessageIcon::information, MessageButtons::okCancel},
                           Answer::ok);
    prompter.expectMessage({"File '" + target + "' already exists. Overwrite?", "",
                            MessageIcon::question, MessageButtons::yesNo},
                           Answer::yes);
    prompter.expectMessage({"File '" + target + "' can not be written to.",
                            std::string(fileMessageCaption), MessageIcon::error,
                            MessageButtons::ok},
                           Answer::ok);
    QTest::mouseClick(control<QPushButton>(linkDialogIds::select), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(linkDialogIds::localFile)->text(), "old.pdf");
    // A failed copy is not an unreadable source, so OK stays enabled and gives the old target.
    clickOk();
    EXPECT_EQ(dialog->answer().target, "../userfiles/old.pdf");
}

// Each blank becomes its own "_", "html" is shortened while "htm" keeps its length, other
// extensions are only put in lower case, and a name without an extension is accepted.
TEST(LocalTargetName, LowerCaseBlanksAndHtmlExtensions) {
    EXPECT_EQ(localTargetName("Page.HTML"), "page.htm");
    EXPECT_EQ(localTargetName("Price List.Htm"), "price_list.htm");
    EXPECT_EQ(localTargetName("a b c.zip"), "a_b_c.zip");
    EXPECT_EQ(localTargetName("README"), "readme");
}

// "num" is 3, so entries 0 to 2 are read. Entry 1 has a name but no href and is skipped, which
// moves Team from entry 2 to index 1 of the result: page indices are positions in this list and
// not the numbers used in the settings.
TEST(SitePages, ComeFromTheEditorSettingsAndSkipIncompleteEntries) {
    CCfgContainter settings("twed.cfg");
    settings.Set("anchor", "num", "3");
    settings.Set("anchor", "0name", "Home");
    settings.Set("anchor", "0href", "f10000.htm");
    settings.Set("anchor", "1name", "Broken");
    settings.Set("anchor", "2name", "Team");
    settings.Set("anchor", "2href", "m1_1.htm");
    const std::vector<SitePage> pages = readSitePages(settings);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].name, "Team");
    EXPECT_EQ(pages[1].href, "m1_1.htm");
    // A count that is not a number gives no pages at all, although the complete entries are still
    // there.
    settings.Set("anchor", "num", "many");
    EXPECT_TRUE(readSitePages(settings).empty());
}

// Checks no values; it saves a picture of the dialog opened on a local link, with the controls of
// the other kinds disabled.
TEST_F(LinkDialogTest, LinkDialogScreenshot) {
    open({"../userfiles/price list.pdf", 0, true});
    testing::saveScreenshot(*dialog, QStringLiteral("link_dialog"));
}

} // namespace
} // namespace twk
