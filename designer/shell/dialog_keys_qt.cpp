/*
 * Gives Enter and Escape one defined effect per window: okCancelButtons builds a button row wired
 * to accept and reject the dialog, and swallowEnterAndEscape consumes the keys for a window that
 * wants neither.
 */
#include "designer/shell/dialog_keys_qt.h"
#include "designer/shell/dialog_button_ids.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>

namespace twk {

QDialogButtonBox* okCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // A push button in a dialog starts as auto-default, and such a button takes the default role
    // from OK while it has the focus.
    for (QAbstractButton* button : buttons->buttons()) {
        static_cast<QPushButton*>(button)->setAutoDefault(false);
    }
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QLatin1String(dialogButtonIds::ok));
    buttons->button(QDialogButtonBox::Cancel)
        ->setObjectName(QLatin1String(dialogButtonIds::cancel));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

bool swallowEnterAndEscape(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // An accepted key event does not go on to the parent widget.
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace twk
