#include "translations/ui_translations_qt.h"

#include "common/install_layout.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace twk {
namespace {

constexpr const char* catalogueName = "tarnwick";
constexpr const char* qtCatalogueName = "qtbase";

} // namespace

UiTranslations::UiTranslations(const QLocale& locale, const QString& folder) {
    // QTranslator::load goes through the locale's languages in the user's order (LANGUAGE,
    // then LC_ALL, LC_MESSAGES, LANG) and takes the first catalogue it finds.
    ownLoaded_ = own_.load(locale, QString::fromLatin1(catalogueName), QStringLiteral("_"), folder);
    if (!ownLoaded_) {
        return;
    }
    QCoreApplication::installTranslator(&own_);
    // Qt's catalogue only with ours: a language the programs do not speak keeps the
    // standard buttons in English too.
    qtLoaded_ = qt_.load(locale, QString::fromLatin1(qtCatalogueName), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (qtLoaded_) {
        QCoreApplication::installTranslator(&qt_);
    }
}

UiTranslations::~UiTranslations() {
    if (qtLoaded_) {
        QCoreApplication::removeTranslator(&qt_);
    }
    if (ownLoaded_) {
        QCoreApplication::removeTranslator(&own_);
    }
}

QString installedTranslationsFolder() {
    return QString::fromStdString(translationsFolder());
}

} // namespace twk
