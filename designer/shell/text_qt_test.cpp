/*
 * Tests the search for characters outside Windows-1252 and the lookup of model texts, using a
 * small in-memory translator in place of a catalogue file. The lookup cases cover a whole text, a
 * filled-in pattern, a text of several lines, an unknown text and an empty one. The translator is
 * installed application-wide, so the test that uses it also removes it.
 */
#include "designer/shell/text_qt.h"

#include <QCoreApplication>
#include <QTranslator>

#include <array>
#include <gtest/gtest.h>
#include <map>

namespace twk {
namespace {

TEST(TextQt, CharactersOutsideTheCodePageAreFoundOnceEach) {
    struct Case {
        QString text;
        std::vector<char32_t> outside;
    };
    const Case cases[] = {
        {QStringLiteral("Caf\u00e9 \u20ac 5 \u2013 ?"), {}},
        {QStringLiteral("\U0001F600a\u6F22\U0001F600b\u6F22"), {0x1F600, 0x6F22}},
        {QStringLiteral("\u0141\u00f3d\u017a"), {0x141, 0x17A}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(charactersOutsideCp1252(c.text), c.outside) << c.text.toStdString();
    }
    EXPECT_EQ(codePointList({0x1F600, 0x141}), "U+1F600, U+0141");
}

// A catalogue of a few German texts under one context.
class SmallCatalogue final : public QTranslator {
  public:
    // A null string tells Qt that this translator has no entry; QCoreApplication::translate then
    // returns the source text, which translatedText takes as not found.
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QLatin1String(context) != QLatin1String("ctx")) {
            return {};
        }
        const std::map<QString, QString> texts = {
            {QStringLiteral("Error in Read TWP-File"), QStringLiteral("Fehler beim Lesen")},
            {QStringLiteral("The folder '%s' can not be opened."),
             QStringLiteral("Der Ordner '%s' kann nicht ge\u00f6ffnet werden.")},
            {QStringLiteral("Please retry."), QStringLiteral("Bitte erneut versuchen.")},
        };
        const auto found = texts.find(QString::fromUtf8(source));
        return found == texts.end() ? QString() : found->second;
    }
    // No file is loaded, so the base class would report this translator as empty.
    bool isEmpty() const override { return false; }
};

TEST(TextQt, ModelTextsShowInTheCataloguesLanguageWithTheirNamesAndDataKept) {
    SmallCatalogue catalogue;
    // Needs a running application object. The catalogue is a local variable, and leaving it
    // installed would also change the texts that later tests see.
    QCoreApplication::installTranslator(&catalogue);
    constexpr std::array<std::string_view, 1> patterns = {"The folder '%s' can not be opened."};
    struct Case {
        std::string text;
        QString shown;
    };
    const Case cases[] = {
        {"Error in Read TWP-File", QStringLiteral("Fehler beim Lesen")},
        // The name goes into the translation; its Windows-1252 bytes stay what they mean.
        {"The folder 'Caf\xe9' can not be opened.",
         QStringLiteral("Der Ordner 'Caf\u00e9' kann nicht ge\u00f6ffnet werden.")},
        // Marked lines of a message put together; the cause is data and stays.
        {"Error in Read TWP-File\n\ndisk full\nPlease retry.",
         QStringLiteral("Fehler beim Lesen\n\ndisk full\nBitte erneut versuchen.")},
        {"Nothing known \xe9", QStringLiteral("Nothing known \u00e9")},
        {"", QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translatedText("ctx", c.text, patterns), c.shown) << c.text;
    }
    // Another context, or no pattern given: the text as it is.
    EXPECT_EQ(translatedText("other", "Error in Read TWP-File"),
              QStringLiteral("Error in Read TWP-File"));
    EXPECT_EQ(translatedText("ctx", "The folder 'x' can not be opened."),
              QStringLiteral("The folder 'x' can not be opened."));
    QCoreApplication::removeTranslator(&catalogue);
}

} // namespace
} // namespace twk
