/*
 * Carries a copy between the program's Windows-1252 text and the system clipboard, both as
 * ordinary Unicode text and as page text bytes under a MIME type of their own.
 */
#include "designer/editor/qt_clipboard.h"

#include "common/cp1252.h"

#include <QByteArray>
#include <QClipboard>
#include <QMimeData>
#include <QString>

namespace twk {
namespace {

QString toQString(std::string_view text) {
    std::u16string utf16 = cp1252ToUtf16(text);
    // QString copies the characters here, so the result outlives the local utf16.
    return QString(reinterpret_cast<const QChar*>(utf16.data()),
                   static_cast<qsizetype>(utf16.size()));
}

std::string fromQString(const QString& text) {
    return utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                             static_cast<std::size_t>(text.size())));
}

} // namespace

bool QtClipboard::put(std::string_view plainText, std::string_view pageText) {
    auto* data = new QMimeData;
    QString text = toQString(plainText);
    // The clipboard gets LF line ends and get() does not turn them back: "one\r\ntwo" returns as
    // "one\ntwo". The page text keeps its bytes.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    data->setText(text);
    data->setData(pageTextMimeType,
                  QByteArray(pageText.data(), static_cast<qsizetype>(pageText.size())));
    // The clipboard takes ownership of data, so it must not be deleted here.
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
        content.plainText = fromQString(data->text());
    }
    return content;
}

} // namespace twk
