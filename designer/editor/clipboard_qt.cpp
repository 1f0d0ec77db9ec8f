/*
 * Moves copies between the editor and Qt's clipboard, packing plain text, page bytes and a fresh
 * mark into one data object. Reading returns the two texts, and ownership is decided by comparing
 * the mark found there with the last one put.
 */
#include "designer/editor/clipboard_qt.h"

#include "designer/shell/text_qt.h"

#include <QByteArray>
#include <QClipboard>
#include <QMimeData>
#include <QString>
#include <QUuid>

namespace twk {

bool QtClipboard::put(std::string_view plainText, std::string_view pageText) {
    auto* data = new QMimeData;
    QString text = toQt(plainText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    data->setText(text);
    data->setData(pageTextMimeType,
                  QByteArray(pageText.data(), static_cast<qsizetype>(pageText.size())));
    lastMark_ = QUuid::createUuid().toByteArray();
    data->setData(copyMarkMimeType, lastMark_);
    // The clipboard takes ownership of data, so it is not deleted here.
    clipboard_.setMimeData(data);
    return true;
}

std::optional<ClipboardContent> QtClipboard::get() const {
    ClipboardContent content;
    const QMimeData* data = clipboard_.mimeData();
    if (!data) {
        return content;
    }
    if (data->hasFormat(pageTextMimeType)) {
        const QByteArray bytes = data->data(pageTextMimeType);
        content.pageText = std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    if (data->hasText()) {
        content.plainText = fromQt(data->text());
    }
    return content;
}

bool QtClipboard::holdsOwnCopy() const {
    const QMimeData* data = clipboard_.mimeData();
    // An absent format reads as an empty array, which would equal the mark before the first put;
    // hence the isEmpty test.
    return data && !lastMark_.isEmpty() && data->data(copyMarkMimeType) == lastMark_;
}

} // namespace twk
