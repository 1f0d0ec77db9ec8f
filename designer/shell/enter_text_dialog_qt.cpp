/*
 * Runs a modal one-line text dialog and returns the typed text, or nullopt when the dialog was not
 * accepted. Each call builds the dialog anew, with caption and label translated and the initial
 * text shown as it is. The typed text leaves through fromTypedText, which gets the prompter and
 * the untranslated caption.
 */
#include "designer/shell/enter_text_dialog_qt.h"

#include "designer/shell/dialog_keys_qt.h"
#include "designer/shell/enter_text_dialog_ids.h"
#include "designer/shell/prompter_qt.h"
#include "designer/shell/text_qt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace twk {

std::optional<std::string> CDlgEnterText::enterText(const TextEntryRequest& request) {
    // On the stack, and parent of the widgets made with new below, so they are deleted with it on
    // either return.
    QDialog dialog(owner_);
    dialog.setWindowTitle(translatedText(messageContext, request.caption));
    auto* label = new QLabel(translatedText(messageContext, request.label), &dialog);
    label->setObjectName(QLatin1String(enterTextDialogIds::label));
    auto* edit = new QLineEdit(toQt(request.text), &dialog);
    edit->setObjectName(QLatin1String(enterTextDialogIds::edit));
    edit->setAccessibleName(label->text());
    // With the old text selected, the first typed character replaces it.
    edit->selectAll();
    label->setBuddy(edit);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40);

    // Enter in the edit confirms the text.
    QDialogButtonBox* buttons = okCancelButtons(dialog);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return fromTypedText(edit->text(), prompter_, request.caption);
}

} // namespace twk
