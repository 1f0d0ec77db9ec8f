#pragma once

// The translations of the user interface for the user's language: the programs' own
// catalogue and Qt's (the standard buttons of message boxes, the file dialog). With no
// catalogue for the language, or for English, nothing is installed and the English texts
// show as they are.

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace twk {

class UiTranslations {
  public:
    // Installs the catalogues for locale into the running application, the programs' own from
    // folder (where tarnwick_<language>.qm lie).
    UiTranslations(const QLocale& locale, const QString& folder);
    ~UiTranslations();
    UiTranslations(const UiTranslations&) = delete;
    UiTranslations& operator=(const UiTranslations&) = delete;

    // Whether the programs' own catalogue for the language was found and installed.
    bool loaded() const { return ownLoaded_; }

  private:
    QTranslator own_;
    QTranslator qt_;
    bool ownLoaded_ = false;
    bool qtLoaded_ = false;
};

// The folder the installed programs keep their catalogues in, next to the running program.
QString installedTranslationsFolder();

} // namespace twk
