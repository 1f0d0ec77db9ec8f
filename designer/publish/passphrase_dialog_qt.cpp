/*
 * Asks for a key passphrase in a modal dialog and hands the text back by value. The dialog is
 * built, run and read on the application's thread; a caller on another thread blocks until the
 * answer has been written into its own variable.
 */
#include "designer/publish/passphrase_dialog_qt.h"

#include "designer/publish/transfer_dialog_ids.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>

namespace twk {
namespace {

namespace ids = transferDialogIds;

constexpr const char* context = "twk::PassphraseDialog";
// The macro only marks the text for translation. The lookup happens later with context, so both
// must name the same context or the text stays untranslated.
constexpr const char* caption = QT_TRANSLATE_NOOP("twk::PassphraseDialog", "SSH Key Passphrase");
constexpr const char* question =
    QT_TRANSLATE_NOOP("twk::PassphraseDialog", "Passphrase for the SSH key %1:");

// Must run on the application's thread, as it creates widgets. They are children of the dialog on
// the stack and go with it, so the text is read before returning.
std::optional<std::string> ask(QWidget* owner, const std::string& keyFile) {
    QDialog dialog(owner);
    dialog.setObjectName(QString::fromLatin1(ids::passphraseDialog));
    dialog.setWindowTitle(QCoreApplication::translate(context, caption));
    auto* label = new QLabel(
        QCoreApplication::translate(context, question).arg(QString::fromStdString(keyFile)),
        &dialog);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QString::fromLatin1(ids::passphrase));
    edit->setEchoMode(QLineEdit::Password);
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    // Cancel gives no value, while Ok on an empty field gives an empty string; callers can tell
    // the two apart.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The key takes the passphrase as typed, in UTF-8 like a terminal gives it.
    std::string passphrase = edit->text().toStdString();
    edit->clear();
    return passphrase;
}

} // namespace

std::optional<std::string> askKeyPassphrase(QWidget* owner, const std::string& keyFile) {
    // A blocking queued call to the caller's own thread would deadlock, so here the question is
    // asked directly.
    if (QThread::currentThread() == qApp->thread()) {
        return ask(owner, keyFile);
    }
    std::optional<std::string> answer;
    QPointer<QWidget> guarded(owner);
    // Capturing locals by reference works because this thread stays blocked until the lambda has
    // returned.
    QMetaObject::invokeMethod(
        qApp, [&] { answer = ask(guarded, keyFile); }, Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace twk
