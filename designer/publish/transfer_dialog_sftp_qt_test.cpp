// The file transfer dialog over SFTP against OpenSSH's own sshd, through its widgets: the
// unknown host key offered once and trusted in the real message box, then a whole first sync.

#include "designer/publish/transfer_dialog_ids.h"
#include "designer/publish/transfer_dialog_qt.h"

#include "common/folder_test_support.h"
#include "designer/publish/connection_kind.h"
#include "designer/publish/sftp_test_server_test_support.h"
#include "designer/publish/test_site_test_support.h"
#include "designer/shell/dialog_answering_test_support_qt.h"
#include "designer/shell/prompter_qt.h"
#include "designer/shell/widget_test_support_qt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>

namespace twk {
namespace {

namespace ids = transferDialogIds;
namespace fs = std::filesystem;

constexpr int runTimeoutMs = 120000;

// Sets an environment variable for the life of the object, then restores it.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

template <class T> T* child(QWidget& dialog, const char* id) {
    T* found = dialog.findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

void type(QWidget& dialog, const char* id, const std::string& text) {
    QLineEdit* edit = child<QLineEdit>(dialog, id);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
}

TEST(TransferDialogSftp, AnUnknownHostKeyIsTrustedThroughTheDialogAndTheFirstSyncMirrorsHtml) {
    SftpTestServer server;
    ASSERT_TRUE(server.running());
    TestDir site;
    TestDir home;
    ASSERT_TRUE(copySiteSkeleton(site.path()));
    ASSERT_TRUE(generateTestSite(site.path()).ok());
    const fs::path html = site.path() / "html";
    for (const auto& entry : fs::recursive_directory_iterator(html)) {
        fs::last_write_time(entry.path(),
                            fs::file_time_type::clock::now() - std::chrono::minutes(10));
    }
    // A home of the test's own: no key, agent or known host of the user's plays a part, and
    // the trusted key lands in the test's configuration folder.
    ScopedVariable homeVariable("HOME", home.path().string());
    ScopedVariable configVariable("XDG_CONFIG_HOME", (home.path() / "config").string());
    ::unsetenv("SSH_AUTH_SOCK");

    QtPrompter prompter;
    CDlgFileTransfer dialog(prompter, html, FtpFields{});
    prompter.setOwner(&dialog);
    dialog.show();
    auto* kind = child<QComboBox>(dialog, ids::connectionKind);
    const int sftp = kind->findText(QStringLiteral("SFTP (SSH)"));
    ASSERT_GE(sftp, 0);
    kind->setCurrentIndex(sftp);
    type(dialog, ids::server, server.address());
    type(dialog, ids::user, server.user());
    type(dialog, ids::password, server.password());

    QString offer;
    testing::whenDialogShows([&](QWidget& box) {
        auto* message = qobject_cast<QMessageBox*>(&box);
        ASSERT_NE(message, nullptr);
        offer = message->text();
        testing::saveScreenshot(box, QStringLiteral("transfer_dialog_sftp_trust_offer"));
        QTest::mouseClick(message->button(QMessageBox::Yes), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(dialog, ids::updateSite), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.transferring(); }, runTimeoutMs));

    EXPECT_TRUE(offer.contains(QString::fromStdString(server.fingerprint())))
        << offer.toStdString();
    EXPECT_TRUE(offer.contains(QStringLiteral("not known"))) << offer.toStdString();
    EXPECT_EQ(child<QLabel>(dialog, ids::status)->text(), "terminated successfully");
    std::map<std::string, std::string> remote = treeOf(server.home());
    EXPECT_EQ(remote.erase("_kvb.ini"), 1u);
    // SFTP stores every file byte for byte.
    EXPECT_EQ(remote, treeOf(html));
    testing::saveScreenshot(dialog, QStringLiteral("transfer_dialog_sftp"));

    // Trusted once: the next run asks nothing and sends nothing.
    const QString sent = child<QLabel>(dialog, ids::bytesSent)->text();
    QTest::mouseClick(child<QPushButton>(dialog, ids::updateSite), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.transferring(); }, runTimeoutMs));
    EXPECT_EQ(child<QLabel>(dialog, ids::status)->text(), "terminated successfully");
    EXPECT_EQ(child<QLabel>(dialog, ids::bytesSent)->text(), "0");
    EXPECT_EQ(child<QLabel>(dialog, ids::bytesSkipped)->text(), sent);
}

} // namespace
} // namespace twk
