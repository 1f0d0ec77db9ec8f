#include "designer/shell/dialog_keys_qt.h"

#include <QKeyEvent>

namespace twk {

bool swallowEnterAndEscape(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace twk
