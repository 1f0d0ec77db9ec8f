#include "designer/shell/text_qt.h"

#include "common/cp1252.h"
#include "designer/shell/prompter.h"

#include <QFile>

#include <algorithm>
#include <cstdio>

namespace twk {
namespace {

constexpr std::string_view lostCharactersText =
    "These characters cannot be used here and will show as \"?\": %s.\n\nThe site is written "
    "in the Western European character set (Windows-1252), which does not hold them.";

} // namespace

QString toQt(std::string_view cp1252) {
    const std::u16string utf16 = cp1252ToUtf16(cp1252);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string fromQt(const QString& text) {
    return utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                             static_cast<std::size_t>(text.size())));
}

std::vector<char32_t> charactersOutsideCp1252(const QString& text) {
    std::vector<char32_t> outside;
    for (char32_t character : text.toUcs4()) {
        if (character != U'?' && unicodeToCp1252(character) == '?' &&
            std::find(outside.begin(), outside.end(), character) == outside.end()) {
            outside.push_back(character);
        }
    }
    return outside;
}

std::string codePointList(const std::vector<char32_t>& characters) {
    std::string list;
    for (char32_t character : characters) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    return list;
}

std::string fromTypedText(const QString& text, Prompter& prompter, std::string_view caption) {
    const std::vector<char32_t> outside = charactersOutsideCp1252(text);
    if (!outside.empty()) {
        std::string message(lostCharactersText);
        message.replace(message.find("%s"), 2, codePointList(outside));
        prompter.message(
            {message, std::string(caption), MessageIcon::exclamation, MessageButtons::ok});
    }
    return fromQt(text);
}

QString pathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string pathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace twk
