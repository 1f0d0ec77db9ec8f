/*
 * Carries text between the model's Windows-1252 strings and QString, and looks up model texts in
 * the translation catalogue. Typed text goes through fromTypedText, which warns about characters
 * the code page lacks and then converts anyway. Paths take a separate route through the file
 * system's encoding. translatedText tries the whole text first, then its lines, then the patterns,
 * and falls back to the plain conversion.
 */
#include "designer/shell/text_qt.h"

#include "common/cp1252.h"
#include "designer/shell/prompter.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace twk {
namespace {

// Only marked for translation here; fromTypedText looks it up at run time under the same context.
// A translation must keep the "%s", because the list of characters is put in its place.
constexpr const char* lostCharactersText = QT_TRANSLATE_NOOP(
    "twk::Messages",
    "These characters cannot be used here and will show as \"?\": %s.\n\nThe site is written "
    "in the Western European character set (Windows-1252), which does not hold them.");

} // namespace

QString toQt(std::string_view cp1252) {
    const std::u16string utf16 = cp1252ToUtf16(cp1252);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string fromQt(const QString& text) {
    return utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                             static_cast<std::size_t>(text.size())));
}

// Works on whole code points: toUcs4 joins a surrogate pair, so an emoji is one entry and not two.
std::vector<char32_t> charactersOutsideCp1252(const QString& text) {
    std::vector<char32_t> outside;
    for (char32_t character : text.toUcs4()) {
        // unicodeToCp1252 answers '?' for a character it cannot map, so a real question mark has
        // to be excluded first or it would be listed as lost.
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
        // At least four hex digits, more when needed: 0x141 gives "U+0141" and 0x1F600 gives
        // "U+1F600". Even eight digits fit the buffer with the prefix and the null.
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    return list;
}

std::string fromTypedText(const QString& text, Prompter& prompter, std::string_view caption) {
    const std::vector<char32_t> outside = charactersOutsideCp1252(text);
    if (!outside.empty()) {
        // The prompt is itself a Windows-1252 string, so the lost characters are named by code
        // point; written directly they would turn into "?" here too.
        std::string message =
            fromQt(QCoreApplication::translate("twk::Messages", lostCharactersText));
        message.replace(message.find("%s"), 2, codePointList(outside));
        prompter.message(
            {message, std::string(caption), MessageIcon::exclamation, MessageButtons::ok});
    }
    // The prompt offers only OK and its answer is not used: the text is converted with its "?"
    // whether or not a warning was shown.
    return fromQt(text);
}

QString pathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string pathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

namespace {

// The name that pattern's "%s" stands for in text, when text is pattern filled in.
std::optional<std::string> nameIn(std::string_view pattern, const std::string& text) {
    const std::size_t marker = pattern.find("%s");
    if (marker == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view before = pattern.substr(0, marker);
    const std::string_view after = pattern.substr(marker + 2);
    // The length check keeps the two fixed parts from overlapping: with the pattern '%s' in single
    // quotes, a text of one lone quote starts and ends correctly but is too short, and the
    // subtraction below would wrap around.
    if (text.size() < before.size() + after.size() || !text.starts_with(before) ||
        !text.ends_with(after)) {
        return std::nullopt;
    }
    // For "The folder 'x' can not be opened." the fixed parts take 12 and 20 of the 33 characters,
    // which leaves the name "x".
    return text.substr(before.size(), text.size() - before.size() - after.size());
}

} // namespace

QString translatedText(const char* context, const std::string& text,
                       std::span<const std::string_view> patterns) {
    // The catalogue's sources are the English texts of the tables (ASCII); anything else is
    // data and keeps its Windows-1252 meaning.
    const QString shown = toQt(text);
    if (text.empty()) {
        return shown;
    }
    const QString translated = QCoreApplication::translate(context, text.c_str());
    // translate returns its source, read as UTF-8, when the catalogue has no entry, so an equal
    // result counts as not found. Bytes that are not valid UTF-8 decode alike on both sides and
    // also fall through.
    if (translated != QString::fromUtf8(text.c_str())) {
        return translated;
    }
    // A message put together from marked lines (a text, a blank line, a cause) is translated
    // line by line; lines that are data stay as they are.
    if (text.find('\n') != std::string::npos) {
        QStringList lines;
        bool any = false;
        std::size_t start = 0;
        // The bound includes the end position so that a final line break yields one last empty
        // line: "a\n" gives "a" and "", which join back to "a\n".
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            std::string line = text.substr(start, end - start);
            // CR LF line ends: the CR stays at the end of the line.
            const bool carriageReturn = line.ends_with('\r');
            // Taken off before the lookup, since a catalogue entry without the CR would not match
            // the line.
            if (carriageReturn) {
                line.pop_back();
            }
            // A line holds no line break, so this call does not split again; it can still match a
            // pattern.
            const QString shownLine = translatedText(context, line, patterns);
            any = any || shownLine != toQt(line);
            lines << (carriageReturn ? shownLine + QLatin1Char('\r') : shownLine);
            start = end + 1;
        }
        // When no line changed, the patterns are still tried on the whole text, which finds a name
        // that itself contains a line break.
        if (any) {
            return lines.join(QLatin1Char('\n'));
        }
    }
    for (std::string_view pattern : patterns) {
        if (std::optional<std::string> name = nameIn(pattern, text)) {
            const std::string source(pattern);
            QString filled = QCoreApplication::translate(context, source.c_str());
            const qsizetype marker = filled.indexOf(QLatin1String("%s"));
            // A translation that lost its "%s" has no place for the name, so the next pattern is
            // tried.
            if (marker >= 0) {
                filled.replace(marker, 2, toQt(*name));
                return filled;
            }
        }
    }
    return shown;
}

} // namespace twk
