#include "designer/shell/text_qt.h"

#include "common/cp1252.h"

#include <QFile>

namespace twk {

QString toQt(std::string_view cp1252) {
    const std::u16string utf16 = cp1252ToUtf16(cp1252);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string fromQt(const QString& text) {
    return utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                             static_cast<std::size_t>(text.size())));
}

QString pathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string pathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace twk
