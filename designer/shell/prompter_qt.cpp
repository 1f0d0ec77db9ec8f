/*
 * Shows the designer's prompts as Qt dialogs and turns the results back into the plain answer
 * types of Prompter. Each public prompt wraps its whole work in onUiThread, so dialogs are built,
 * run and read on the user interface thread whichever thread asks. The small functions before them
 * map icons, buttons and colours between the two sides, and texts pass through shown for
 * translation first.
 */
#include "designer/shell/prompter_qt.h"

#include "designer/shell/file_filter.h"
#include "designer/shell/font_dialog_qt.h"
#include "designer/shell/text_qt.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>

namespace twk {
namespace {

// Runs call on the user interface thread and returns its result.
template <class Call> auto onUiThread(Call call) -> decltype(call()) {
    // A blocking queued call to the current thread would wait for itself, so on the user interface
    // thread call runs directly.
    if (QThread::currentThread() == qApp->thread()) {
        return call();
    }
    // The caller is blocked until call has finished, so capturing these locals by reference is
    // sound. The result type must have a default value, and the user interface thread must be
    // processing events or the wait does not end.
    decltype(call()) result{};
    QMetaObject::invokeMethod(
        qApp, [&] { result = call(); }, Qt::BlockingQueuedConnection);
    return result;
}

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::information:
        return QMessageBox::Information;
    case MessageIcon::exclamation:
        return QMessageBox::Warning;
    case MessageIcon::error:
        return QMessageBox::Critical;
    case MessageIcon::question:
        return QMessageBox::Question;
    case MessageIcon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::okCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::yesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::yesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::retryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::ok:
        break;
    }
    return QMessageBox::Ok;
}

Answer answerOf(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return Answer::ok;
    case QMessageBox::Yes:
        return Answer::yes;
    case QMessageBox::No:
        return Answer::no;
    case QMessageBox::Retry:
        return Answer::retry;
    // Everything else counts as cancel, so an unexpected value is never taken for consent.
    default:
        return Answer::cancel;
    }
}

QColor colourOf(Rgb rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

Rgb rgbOf(const QColor& colour) {
    // QColor::rgb puts the alpha in the top byte: orange comes as 0xffff8000, and the mask leaves
    // 0xff8000.
    return static_cast<Rgb>(colour.rgb()) & 0xffffffu;
}

} // namespace

QString QtPrompter::shown(const std::string& text) const {
    return translatedText(messageContext, text, patterns_);
}

Answer QtPrompter::message(const MessageRequest& request) {
    return onUiThread([&] {
        QMessageBox box(iconOf(request.icon), shown(request.caption), shown(request.text),
                        buttonsOf(request.buttons), owner_);
        // Texts can contain file names; as plain text, a '<' or '&' in them is shown and not read
        // as markup.
        box.setTextFormat(Qt::PlainText);
        return answerOf(box.exec());
    });
}

FileDialogAnswer QtPrompter::fileDialog(const FileDialogRequest& request) {
    return onUiThread([&] {
        QFileDialog dialog(owner_, shown(request.title), pathToQt(request.folder));
        // Qt's own dialog is used in place of the platform's. It does not ask before overwriting,
        // so that question is left to the caller.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const bool save = request.kind == FileDialogRequest::Kind::save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Saving must allow a name that does not exist yet, while opening needs existing files.
        // The multiple flag has no effect on a save dialog.
        dialog.setFileMode(save               ? QFileDialog::AnyFile
                           : request.multiple ? QFileDialog::ExistingFiles
                                              : QFileDialog::ExistingFile);
        // The filter is translated as one string and split afterwards, so the catalogue has to
        // hold it whole. "Template Files (*.ttp)|*.ttp||" ends up as the single name filter
        // "Template Files (*.ttp)" with the suffix "ttp".
        DialogFilters filters = dialogFilters(fromQt(shown(request.filter)));
        QStringList names;
        for (const std::string& filter : filters.filters) {
            names << toQt(filter);
        }
        if (!names.isEmpty()) {
            dialog.setNameFilters(names);
        }
        dialog.setDefaultSuffix(toQt(filters.defaultSuffix));
        if (!request.initialName.empty()) {
            dialog.selectFile(pathToQt(request.initialName));
        }
        FileDialogAnswer answer;
        answer.accepted = dialog.exec() == QDialog::Accepted;
        if (answer.accepted) {
            for (const QString& path : dialog.selectedFiles()) {
                answer.paths.push_back(pathFromQt(path));
            }
        }
        return answer;
    });
}

ColourAnswer QtPrompter::chooseColour(const ColourRequest& request) {
    return onUiThread([&] {
        // QColorDialog keeps its custom colours for the whole process, so the request's sixteen
        // are loaded before the dialog opens and read back after it closes.
        for (int i = 0; i < 16; ++i) {
            QColorDialog::setCustomColor(i, colourOf(request.customColours[i]));
        }
        QColorDialog dialog(colourOf(request.initial), owner_);
        ColourAnswer answer;
        answer.accepted = dialog.exec() == QDialog::Accepted;
        // selectedColor is valid only after the dialog was accepted; a cancelled one gives back
        // the initial colour.
        answer.colour = answer.accepted ? rgbOf(dialog.selectedColor()) : request.initial;
        for (int i = 0; i < 16; ++i) {
            answer.customColours[i] = rgbOf(QColorDialog::customColor(i));
        }
        return answer;
    });
}

FontAnswer QtPrompter::chooseFont(const FontChoice& initial) {
    return onUiThread([&] {
        CMyFontDialog dialog(initial, owner_);
        // The members are set in order: exec runs the dialog first, then the font starts as the
        // initial one and is replaced only on acceptance.
        FontAnswer answer{dialog.exec() == QDialog::Accepted, initial};
        if (answer.accepted) {
            answer.font = dialog.choice();
        }
        return answer;
    });
}

} // namespace twk
