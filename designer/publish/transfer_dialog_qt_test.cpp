// The file transfer dialog against a real FTP server, publishing a site made by the real
// generator.

#include "designer/publish/transfer_dialog_ids.h"
#include "designer/publish/transfer_dialog_qt.h"
#include "designer/shell/text_qt.h"

#include "common/folder_test_support.h"
#include "designer/publish/ftp_test_server_test_support.h"
#include "designer/publish/test_site_test_support.h"
#include "designer/shell/prompter_test_support.h"
#include "designer/shell/widget_test_support_qt.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>

namespace twk {
namespace {

namespace ids = transferDialogIds;

namespace fs = std::filesystem;

// Upper bound for each wait, 60 seconds. The waits end as soon as their condition holds, so only a
// run that hangs costs the full time.
constexpr int runTimeoutMs = 60000;

// Keeps every message, from whichever thread, and answers OK.
class RecordingPrompter : public Prompter {
  public:
    // The lock is needed because a transfer can ask from the worker thread while the test reads
    // the list on its own thread.
    Answer message(const MessageRequest& request) override {
        std::lock_guard lock(mutex_);
        messages_.push_back(request);
        return Answer::ok;
    }
    FileDialogAnswer fileDialog(const FileDialogRequest&) override { return {}; }
    // Hands the caller's own colour and custom colours back under a false flag, so nothing
    // changes.
    ColourAnswer chooseColour(const ColourRequest& request) override {
        return {false, request.initial, request.customColours};
    }
    FontAnswer chooseFont(const FontChoice& initial) override { return {false, initial}; }
    // Returns a copy made under the lock, so a test can walk through it even if another message
    // arrives meanwhile.
    std::vector<MessageRequest> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

  private:
    // Mutable because messages() is const and still has to lock.
    mutable std::mutex mutex_;
    std::vector<MessageRequest> messages_;
};

// Looks for the extension anywhere in the name, so ".htm" covers "index.html" as well.
bool isText(const std::string& name) {
    for (const char* extension : {".htm", ".css", ".js"}) {
        if (name.find(extension) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The tree with the line ends of text files as an ASCII transfer may change them.
std::map<std::string, std::string> comparable(std::map<std::string, std::string> tree) {
    // Works on its own copy of the tree. Both sides of a comparison go through here, so "a\r\nb"
    // and "a\nb" both become "a\nb", while other files must still match byte for byte.
    for (auto& [name, bytes] : tree) {
        if (isText(name)) {
            std::erase(bytes, '\r');
        }
    }
    return tree;
}

// Adds up regular files at every depth and leaves out the folders themselves. The result is what
// the byte counters of a complete run are checked against.
std::int64_t sizeOfFiles(const fs::path& folder) {
    std::int64_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            total += static_cast<std::int64_t>(entry.file_size());
        }
    }
    return total;
}

class TransferDialogTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a running
    // server and a generated html folder.
    void SetUp() override {
        ASSERT_TRUE(server_.running());
        ASSERT_TRUE(copySiteSkeleton(dir_.path()));
        ASSERT_TRUE(generateTestSite(dir_.path()).ok());
        // Generated a while ago: the marker of a run holds the second before the run began,
        // and a file of that very second would count as changed.
        for (const auto& entry : fs::recursive_directory_iterator(html())) {
            fs::last_write_time(entry.path(),
                                fs::file_time_type::clock::now() - std::chrono::minutes(10));
        }
    }

    // The password is a parameter so that a test can pass a wrong one. The last test relies on the
    // root starting empty and on both check boxes starting checked.
    FtpFields fields(std::string password) const {
        return {server_.address(), server_.user(), std::move(password), "", true, true};
    }
    fs::path html() const { return dir_.path() / "html"; }

    // Uses EXPECT_NE because the ASSERT macros work only in functions that return void. The
    // failure names the id that was not found.
    template <class T> static T* child(QWidget& dialog, const char* id) {
        T* found = dialog.findChild<T*>(QString::fromLatin1(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    static QString text(QWidget& dialog, const char* id) {
        return child<QLabel>(dialog, id)->text();
    }
    // The dialog groups digits with apostrophes, so "1'234" is read as 1234. Text that is no
    // number gives 0.
    static std::int64_t counter(QWidget& dialog, const char* id) {
        return text(dialog, id).remove(QLatin1Char('\'')).toLongLong();
    }
    // The click handler marks the transfer as running before it returns, so the wait cannot end
    // early. qWaitFor keeps processing events, which the signals from the worker thread need to
    // reach the dialog; a plain sleep would never see the run end. False means a timeout.
    static bool runToEnd(CDlgFileTransfer& dialog, const char* button = ids::updateSite) {
        QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
        return QTest::qWaitFor([&] { return !dialog.transferring(); }, runTimeoutMs);
    }

    // Erasing the marker also proves it was there exactly once. It has no counterpart in html, so
    // it must go before the comparison, which then fails on a missing, an extra or a changed file.
    void expectRemoteEqualsHtml() const {
        auto remote = treeOf(server_.root());
        EXPECT_EQ(remote.erase("_kvb.ini"), 1u);
        EXPECT_EQ(comparable(remote), comparable(treeOf(html())));
    }

    // Members are destroyed in reverse order, so the server goes before the site folder.
    TestDir dir_;
    FtpTestServer server_;
};

// What assistive technology reads for a control: its accessible name.
QString accessibleName(QWidget& dialog, const char* id) {
    // Searches for a plain QWidget so that labels, edits and buttons are all found. A missing
    // widget or interface gives an empty name, which fails the caller's comparison.
    QWidget* widget = dialog.findChild<QWidget*>(QString::fromLatin1(id));
    QAccessibleInterface* accessible =
        widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// Runs one dialog twice over an unchanged site. The first run counts every byte as sent, the
// second every byte as skipped, and the total is the same both times.
TEST_F(TransferDialogTest, PublishesTheGeneratedSiteAndSendsNothingTheSecondTime) {
    RecordingPrompter prompter;
    CDlgFileTransfer dialog(prompter, html(), fields(server_.password()));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "TWK File Transfer");
    EXPECT_EQ(text(dialog, ids::status), "not connected");
    EXPECT_EQ(child<QLineEdit>(dialog, ids::password)->echoMode(), QLineEdit::Password);

    EXPECT_EQ(accessibleName(dialog, ids::status), "Status: not connected");

    ASSERT_TRUE(runToEnd(dialog));
    EXPECT_EQ(text(dialog, ids::status), "terminated successfully");
    EXPECT_TRUE(prompter.messages().empty());
    const std::int64_t siteBytes = sizeOfFiles(html());
    // A screen reader reads each value with its caption, as the eye sees them side by side.
    EXPECT_EQ(accessibleName(dialog, ids::status), "Status: terminated successfully");
    EXPECT_TRUE(
        accessibleName(dialog, ids::bytesSent).endsWith(": " + text(dialog, ids::bytesSent)));
    EXPECT_NE(text(dialog, ids::bytesSent), "0");
    // Equals the site's size exactly although the 4 byte marker is stored too, so the marker must
    // stay out of the counters.
    EXPECT_EQ(counter(dialog, ids::bytesSent), siteBytes);
    EXPECT_EQ(counter(dialog, ids::bytesSkipped), 0);
    EXPECT_EQ(counter(dialog, ids::total), siteBytes);
    EXPECT_EQ(counter(dialog, ids::bytesRemoved), 0);
    // Grouping starts at four digits: 999 has no apostrophe and 1'000 has one, so a smaller site
    // passes without the check.
    EXPECT_TRUE(siteBytes < 1000 || text(dialog, ids::bytesSent).contains(QLatin1Char('\'')));
    expectRemoteEqualsHtml();
    EXPECT_EQ(readBytes(server_.root() / "_kvb.ini").size(), 4u);
    twk::testing::saveScreenshot(dialog, QStringLiteral("transfer_dialog"));

    // The server counts commands over its whole life, so the second run is judged by the
    // difference from this value.
    const int storedBefore = server_.commandCount("STOR");
    ASSERT_TRUE(runToEnd(dialog));
    EXPECT_EQ(text(dialog, ids::status), "terminated successfully");
    EXPECT_EQ(counter(dialog, ids::bytesSent), 0);
    EXPECT_EQ(counter(dialog, ids::bytesSkipped), siteBytes);
    EXPECT_EQ(counter(dialog, ids::total), siteBytes);
    // Only the marker is stored again.
    EXPECT_EQ(server_.commandCount("STOR"), storedBefore + 1);
    EXPECT_EQ(child<QPushButton>(dialog, ids::updateSite)->text(), "Update Site");
}

TEST_F(TransferDialogTest, AbortInTheMiddleLeavesNoMarkerAndTheNextRunCompletes) {
    // Enough files that the upload is still running when the close box is pressed.
    fs::create_directories(html() / "userfiles" / "many");
    // Adds 300 files of 2000 bytes, 600,000 bytes in all. Many small files also mean many separate
    // commands, which leaves time for the close to land between them.
    for (int i = 0; i < 300; ++i) {
        std::ofstream(html() / "userfiles" / "many" / ("f" + std::to_string(i) + ".bin"))
            << std::string(2000, 'x');
    }
    // One message for each of the two close attempts below: the first asks and is answered yes,
    // which starts the abort; the second finds the abort under way and only tells the user to
    // wait.
    ScriptedPrompter prompter;
    prompter
        .expectMessage({"File transfer still in progress! Abort Transmission?", "File Transfer",
                        MessageIcon::none, MessageButtons::yesNo},
                       Answer::yes)
        .expectMessage({"Please wait for connection to be closed (may take up to 30 seconds)",
                        "TWK - File Transfer", MessageIcon::none, MessageButtons::ok},
                       Answer::ok);
    CDlgFileTransfer dialog(prompter, html(), fields(server_.password()));
    dialog.show();
    QTest::mouseClick(child<QPushButton>(dialog, ids::updateSite), Qt::LeftButton);
    // Checked before any event is processed, so the click itself must change the caption and
    // disable the button. That keeps a second click from starting another run.
    EXPECT_EQ(child<QPushButton>(dialog, ids::updateSite)->text(), "Updating...");
    EXPECT_FALSE(child<QPushButton>(dialog, ids::updateSite)->isEnabled());
    // Waits for the first file, so that the abort hits an upload under way and not the connecting
    // or the login.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return text(dialog, ids::status).startsWith(QStringLiteral("sending file")); },
        runTimeoutMs));
    // On an idle dialog close() would simply close it, and neither scripted message would be asked
    // for.
    ASSERT_TRUE(dialog.transferring());
    // Both attempts must leave the window open. The status changes within the first call, without
    // waiting for the worker.
    dialog.close();
    EXPECT_EQ(text(dialog, ids::status), "Closing FTP Connection....");
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());

    // The end of an aborted run does not close the dialog; the user has to close it again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.transferring(); }, runTimeoutMs));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(text(dialog, ids::status), "operation failed!");
    // A marker tells the next run which files are unchanged since. One left by a half finished run
    // would make files that were never sent look up to date.
    EXPECT_FALSE(fs::exists(server_.root() / "_kvb.ini"));
    EXPECT_LT(counter(dialog, ids::bytesSent), sizeOfFiles(html()));
    EXPECT_TRUE(child<QPushButton>(dialog, ids::updateSite)->isEnabled());

    // The same dialog object runs again, so the abort must leave no state behind that blocks a new
    // transfer.
    ASSERT_TRUE(runToEnd(dialog));
    EXPECT_EQ(text(dialog, ids::status), "terminated successfully");
    expectRemoteEqualsHtml();
}

// Types each character as a key press that carries it, the characters outside ASCII too.
void typeText(QWidget& widget, const QString& text) {
    // Goes by code points, not UTF-16 units, so a character outside the basic plane arrives as one
    // key press and not as two halves. The length 1 is needed because c has no terminator.
    for (char32_t c : text.toUcs4()) {
        QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
    }
}

// Characters Windows-1252 cannot hold, typed into a field, are named once under the fields;
// those of the password are never shown.
TEST_F(TransferDialogTest, CharactersTheSettingsCannotHoldAreNamedWhereTheyAreTyped) {
    RecordingPrompter prompter;
    CDlgFileTransfer dialog(prompter, html(), fields(server_.password()));
    // A child of a hidden window never counts as visible, so the dialog must be shown for the
    // isVisible() checks to mean anything.
    dialog.show();
    auto* notice = child<QLabel>(dialog, "codePageNotice");
    auto* passwordNotice = child<QLabel>(dialog, ids::passwordNotice);
    QLineEdit* user = child<QLineEdit>(dialog, ids::user);
    typeText(*user, QStringLiteral("ann"));
    EXPECT_FALSE(notice->isVisible());
    // Types U+540D twice, a space, then U+00E9 and U+20AC. Windows-1252 has the last two, so only
    // U+540D is named, and once although it was typed twice.
    typeText(*user, QString::fromUtf8("\xe5\x90\x8d\xe5\x90\x8d \xc3\xa9\xe2\x82\xac"));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(),
              QString::fromUtf8("Cannot be used, will show as \"?\": \xe5\x90\x8d"));
    // User name and root share one notice, so U+1F642 is added after the character from the user
    // field, set off by a space.
    typeText(*child<QLineEdit>(dialog, ids::root), QString::fromUtf8("www/\xf0\x9f\x99\x82"));
    EXPECT_EQ(notice->text(), QString::fromUtf8("Cannot be used, will show as \"?\": \xe5\x90\x8d "
                                                "\xf0\x9f\x99\x82"));
    EXPECT_FALSE(passwordNotice->isVisible());

    QLineEdit* password = child<QLineEdit>(dialog, ids::password);
    // Removes the preset password, so the password notice can come only from the U+2713 typed
    // next.
    password->clear();
    typeText(*password, QString::fromUtf8("pw\xe2\x9c\x93"));
    EXPECT_TRUE(passwordNotice->isVisible());
    EXPECT_FALSE(notice->text().contains(QString::fromUtf8("\xe2\x9c\x93")));
    EXPECT_FALSE(passwordNotice->text().contains(QString::fromUtf8("\xe2\x9c\x93")));
    twk::testing::saveScreenshot(dialog, QStringLiteral("transfer_dialog_code_page_notice"));
}

TEST_F(TransferDialogTest, AWrongPasswordIsReportedWithoutShowingIt) {
    // Distinctive enough that finding it in a message, the status or the log can only mean that
    // the password got there.
    const std::string wrong = "Qz8-not-the-password";
    RecordingPrompter prompter;
    CDlgFileTransfer dialog(prompter, html(), fields(wrong));
    dialog.show();
    ASSERT_TRUE(runToEnd(dialog));
    EXPECT_EQ(text(dialog, ids::status), "operation failed!");
    std::vector<MessageRequest> shown = prompter.messages();
    // Fatal, because the next lines index the first message.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "FTP Error");
    EXPECT_NE(shown[0].text.find("Login refused by"), std::string::npos) << shown[0].text;
    for (const MessageRequest& message : shown) {
        EXPECT_EQ(message.text.find(wrong), std::string::npos) << message.text;
        EXPECT_EQ(message.caption.find(wrong), std::string::npos);
    }
    EXPECT_EQ(text(dialog, ids::status).indexOf(QString::fromStdString(wrong)), -1);
    // The login did reach the server, so its command log is searched for the password too.
    EXPECT_EQ(readBytes(server_.commandLog()).find(wrong), std::string::npos);
    EXPECT_FALSE(fs::exists(server_.root() / "_kvb.ini"));
    EXPECT_EQ(child<QPushButton>(dialog, ids::updateSite)->text(), "Update Site");
}

TEST_F(TransferDialogTest, ShowChangesListsWhatTheUpdateThenSendsAndChangesNothing) {
    RecordingPrompter prompter;
    CDlgFileTransfer dialog(prompter, html(), fields(server_.password()));
    dialog.show();
    auto* kind = child<QComboBox>(dialog, ids::connectionKind);
    ASSERT_EQ(kind->count(), 3);
    EXPECT_EQ(kind->currentText(), "FTP");
    EXPECT_EQ(kind->itemText(1), "FTP with TLS (FTPS)");
    EXPECT_EQ(kind->itemText(2), "SFTP (SSH)");

    ASSERT_TRUE(runToEnd(dialog, ids::showChanges));
    // Not even the marker is written by a dry run; with one, the update that follows could skip
    // files.
    EXPECT_TRUE(treeOf(server_.root()).empty());
    std::vector<MessageRequest> shown = prompter.messages();
    ASSERT_EQ(shown.size(), 1u);
    const std::string& list = shown[0].text;
    // The space after the name ends it, so "f10000.html" would not match.
    EXPECT_NE(list.find("send (new) _twg/f10000.htm "), std::string::npos) << list;
    // The real run then sends exactly the bytes the list gave.
    ASSERT_TRUE(runToEnd(dialog));
    // Taken as displayed, apostrophes included, because the list must show the count in the same
    // grouped form.
    const std::string sent = fromQt(text(dialog, ids::bytesSent));
    EXPECT_NE(list.find(" files, " + sent + " bytes; skip 0 files"), std::string::npos)
        << sent << "\n"
        << list;
    expectRemoteEqualsHtml();
}

// In a QDialog, Return normally presses the default button. Here it must neither close the window
// nor start an upload, and Escape must close an idle dialog without a question.
TEST_F(TransferDialogTest, EnterDoesNothingAndClosingKeepsTheEdits) {
    ScriptedPrompter prompter;
    CDlgFileTransfer dialog(prompter, html(), fields("secret"));
    dialog.show();
    QLineEdit* server = child<QLineEdit>(dialog, ids::server);
    server->clear();
    QTest::keyClicks(server, QStringLiteral("ftp.example.org"));
    QTest::keyClick(server, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.transferring());
    // The backslash is kept as typed; fields() returns the text unconverted.
    QTest::keyClicks(child<QLineEdit>(dialog, ids::root), QStringLiteral("www\\site"));
    child<QCheckBox>(dialog, ids::passive)->click();
    QTest::keyClick(child<QLineEdit>(dialog, ids::password), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // Read after the dialog has closed, since the edits are taken over at that point. The password
    // and onlyNewer were not touched and must come back as they were given.
    const FtpFields& kept = dialog.fields();
    EXPECT_EQ(kept.server, "ftp.example.org");
    EXPECT_EQ(kept.root, "www\\site");
    EXPECT_EQ(kept.password, "secret");
    EXPECT_FALSE(kept.passive);
    EXPECT_TRUE(kept.onlyNewer);
}

} // namespace
} // namespace twk
