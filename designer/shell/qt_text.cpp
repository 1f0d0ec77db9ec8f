/*
 * Converts between Windows-1252 bytes and QString by way of UTF-16, passing lengths explicitly so
 * that no conversion here relies on a terminating null.
 */
#include "designer/shell/qt_text.h"

#include "common/cp1252.h"

namespace twk {

QString toQt(std::string_view cp1252) {
    const std::u16string utf16 = cp1252ToUtf16(cp1252);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string fromQt(const QString& text) {
    return utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                             static_cast<std::size_t>(text.size())));
}

} // namespace twk
