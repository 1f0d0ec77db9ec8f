/*
 * Builds a fixed-size dialog that stays open as long as its caller reports a run in progress. The
 * close box, Escape through reject() and a close() call from code all meet in closeEvent, which
 * asks running_ anew each time. The close at the end of a run therefore gets through only if
 * running_ already answers false. Both functions are called without a check, so neither may be
 * empty, and what they capture must outlive their last call.
 */
#include "generator/app/progress_window_qt.h"

#include "generator/app/progress_art_qt.h"
#include "generator/app/progress_window_ids.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace twk::generator {
namespace {

// The window in dialog units of its 8-point font: 1 unit is 1.5 pixels across, 1.625 down.
QRect fromDialogUnits(int x, int y, int width, int height) {
    // Multiplies before dividing, since integer division drops the fraction: 239 by 71 units
    // become 358 by 115 pixels.
    auto across = [](int units) { return units * 3 / 2; };
    auto down = [](int units) { return units * 13 / 8; };
    return {across(x), down(y), across(width), down(height)};
}

// Only marked for translation here; tr() looks the text up when a window is built.
constexpr const char* progressText =
    QT_TRANSLATE_NOOP("twk::generator::ProgressWindow",
                      "Generating HTML Code....\n\n\nhtml zep engine\nrev 1-05.001");

QPushButton* hiddenButton(QWidget* parent, const char* id, const char* text, QRect geometry) {
    auto* button = new QPushButton(
        QCoreApplication::translate("twk::generator::ProgressWindow", text), parent);
    button->setObjectName(QString::fromLatin1(id));
    button->setGeometry(geometry);
    button->hide();
    return button;
}

} // namespace

ProgressWindow::ProgressWindow(std::function<bool()> running, Refuse refuse, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      running_(std::move(running)), refuse_(std::move(refuse)) {
    setWindowTitle(tr(progressCaption));
    setWindowIcon(generatorIcon());
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(fromDialogUnits(0, 0, 239, 71).size());

    QRect pictureArea = fromDialogUnits(5, 5, 67, 62);
    auto* picture = new QLabel(this);
    picture->setGeometry(pictureArea);
    picture->setPixmap(progressPicture(pictureArea.size()));

    auto* text = new QLabel(tr(progressText), this);
    text->setObjectName(QString::fromLatin1(progressWindowIds::text));
    text->setGeometry(fromDialogUnits(75, 7, 152, 59));
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QPushButton* ok = hiddenButton(this, progressWindowIds::ok,
                                   QT_TRANSLATE_NOOP("twk::generator::ProgressWindow", "OK"),
                                   fromDialogUnits(16, 36, 50, 14));
    ok->setDefault(true);
    hiddenButton(this, progressWindowIds::cancel,
                 QT_TRANSLATE_NOOP("twk::generator::ProgressWindow", "Cancel"),
                 fromDialogUnits(16, 19, 50, 14));
}

void ProgressWindow::showRefusal(QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox::information(parent, caption, text, QMessageBox::Ok);
}

// QDialog's own closeEvent is left out on purpose: it calls reject(), which in this class leads
// back to close().
void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (running_()) {
        refuse_(tr(refusalText), tr(refusalCaption));
        event->ignore();
        return;
    }
    event->accept();
}

// QDialog's reject() would hide the dialog without a close event and so pass by the check on
// running_.
void ProgressWindow::reject() {
    close();
}

} // namespace twk::generator
