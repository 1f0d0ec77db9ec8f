// The SSH key passphrase question, asked from a worker thread as a run asks it, answered
// through its widgets.

#include "designer/publish/passphrase_dialog_qt.h"
#include "designer/publish/transfer_dialog_ids.h"

#include "designer/shell/dialog_answering_test_support_qt.h"
#include "designer/shell/widget_test_support_qt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace twk {
namespace {

namespace ids = transferDialogIds;

// Used only as text for the label: asking never opens the file, so it need not exist.
constexpr char keyFile[] = "/home/ann/.ssh/id_ed25519";

// Asks on a worker thread while step answers the dialog; the answer the worker got.
std::optional<std::string> askAndAnswer(std::function<void(QWidget&)> step) {
    std::optional<std::string> answer;
    // Set after answer is written and polled from the test's thread, hence atomic.
    std::atomic<bool> done{false};
    // Handed over before the worker starts, so the step is in place by the time the dialog can
    // appear.
    testing::whenDialogShows(std::move(step));
    std::thread worker([&] {
        answer = askKeyPassphrase(nullptr, keyFile);
        done = true;
    });
    // The wait has to process events: the worker's question is queued to this thread and its
    // dialog runs here. Joining straight away would block both threads. The limit is 10000 ms.
    const bool ended = QTest::qWaitFor([&] { return done.load(); }, 10000);
    worker.join();
    EXPECT_TRUE(ended);
    return answer;
}

// Types each character as a key press that carries it, the characters outside ASCII too.
void typeText(QWidget& widget, const QString& text) {
    // Going by code point keeps a character that takes two UTF-16 units together in one key press.
    for (char32_t c : text.toUcs4()) {
        QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
    }
}

// Gives null when the dialog has no button box or the box lacks that button, so callers check
// before clicking.
QPushButton* button(QWidget& dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    return box != nullptr ? box->button(which) : nullptr;
}

// The text mixes a two-byte character, a three-byte one and spaces in UTF-8, so a lossy conversion
// or a dropped space would fail the comparison.
TEST(PassphraseDialog, TheTypedPassphraseIsHiddenAndHandedBackAsTyped) {
    const std::optional<std::string> answer = askAndAnswer([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), QString::fromLatin1(ids::passphraseDialog));
        auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(ids::passphrase));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        auto* label = dialog.findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->text().contains(QString::fromLatin1(keyFile)));
        EXPECT_EQ(label->buddy(), edit);
        typeText(*edit, QString::fromUtf8("s\xc3\xa9same \xe2\x82\xac 7"));
        testing::saveScreenshot(dialog, QStringLiteral("ssh_key_passphrase"));
        // Return in the field presses the dialog's default button, Ok, so this also covers
        // accepting by keyboard.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(answer, std::optional<std::string>("s\xc3\xa9same \xe2\x82\xac 7"));
}

// Text is typed before cancelling, so the missing answer shows that Cancel discards the field's
// content and not merely that the field was empty.
TEST(PassphraseDialog, CancelGivesNoPassphrase) {
    const std::optional<std::string> answer = askAndAnswer([](QWidget& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QString::fromLatin1(ids::passphrase)),
                         QStringLiteral("typed, then cancelled"));
        QPushButton* cancel = button(dialog, QDialogButtonBox::Cancel);
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    EXPECT_EQ(answer, std::nullopt);
}

} // namespace
} // namespace twk
