/*
 * Saves a widget as a PNG in the screenshot folder fixed at compile time, after making the folder
 * and letting pending events run.
 */
#include "designer/shell/qt_test_support.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace twk::testing {

void saveScreenshot(QWidget& widget, const QString& name) {
    QDir folder(QStringLiteral(TWK_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    QApplication::processEvents();
    widget.grab().save(folder.filePath(name + QStringLiteral(".png")), "PNG");
}

} // namespace twk::testing
