// For widget tests: saves a picture of a widget into the screenshot folder, and works a control
// as an assistive tool does.

#include "designer/shell/widget_test_support_qt.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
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

bool toggleAsAssistiveTool(QWidget& button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    const QString toggle = QAccessibleActionInterface::toggleAction();
    if (actions == nullptr || !actions->actionNames().contains(toggle)) {
        return false;
    }
    actions->doAction(toggle);
    return true;
}

} // namespace twk::testing
