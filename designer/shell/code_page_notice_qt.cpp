/*
 * Tells the user which typed characters Windows-1252 cannot hold, in a label that stays hidden
 * until there is one. note() merges new characters into listed_ and rebuilds the whole text from
 * that list; clear() empties it, so the same character can be reported again.
 */
#include "designer/shell/code_page_notice_qt.h"

#include "designer/shell/text_qt.h"

#include <QCoreApplication>
#include <QStringList>

namespace twk {
namespace {

// The macro only marks the text for translation; translate() looks it up later under the same
// context name.
constexpr const char* noticeText =
    QT_TRANSLATE_NOOP("twk::CodePageNotice", "Cannot be used, will show as \"?\": %1");
constexpr const char* noticeToolTip = QT_TRANSLATE_NOOP(
    "twk::CodePageNotice",
    "The site holds only the characters of Windows-1252 (Western European); each of these "
    "characters is stored as \"?\".");

} // namespace

QString charactersBeyondCodePage(const QString& text) {
    const std::vector<char32_t> found = charactersOutsideCp1252(text);
    return QString::fromUcs4(found.data(), static_cast<qsizetype>(found.size()));
}

CodePageNotice::CodePageNotice(QWidget* parent) : QLabel(parent) {
    setObjectName(QLatin1String(objectNameText));
    setAccessibleName(QCoreApplication::translate("twk::CodePageNotice", "Characters shown as ?"));
    setToolTip(QCoreApplication::translate("twk::CodePageNotice", noticeToolTip));
    hide();
}

void CodePageNotice::note(const QString& characters) {
    const qsizetype before = listed_.size();
    const bool moreBefore = more_;
    for (char32_t c : characters.toUcs4()) {
        if (listed_.contains(c)) {
            continue;
        }
        // Repeated characters were skipped above, so a full list turns on the "..." only for a
        // character that is really new.
        if (listed_.size() == maxListed) {
            more_ = true;
            break;
        }
        listed_.append(c);
    }
    // The list only grows here, so the same size and an unchanged more_ mean the same text.
    if (listed_.size() == before && more_ == moreBefore) {
        return; // nothing new to say
    }
    QStringList shown;
    for (char32_t c : listed_) {
        shown.append(QString::fromUcs4(&c, 1));
    }
    if (more_) {
        shown.append(QStringLiteral("..."));
    }
    setText(QCoreApplication::translate("twk::CodePageNotice", noticeText)
                .arg(shown.join(QLatin1Char(' '))));
    show();
}

void CodePageNotice::clear() {
    listed_.clear();
    more_ = false;
    QLabel::clear();
    hide();
}

} // namespace twk
