// For widget tests: saves a picture of a widget into the screenshot folder.

#include "designer/shell/widget_test_support_qt.h"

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
