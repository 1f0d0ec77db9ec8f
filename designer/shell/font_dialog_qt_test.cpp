/*
 * Tests the classification of faces by name, then drives the real dialog through QtPrompter with
 * simulated keys. The handler given to whenDialogShows must be in place before chooseFont is
 * called, since that call returns only the finished answer.
 */
#include "designer/shell/font_dialog_qt.h"

#include "designer/shell/dialog_answering_test_support_qt.h"
#include "designer/shell/prompter_qt.h"
#include "designer/shell/widget_test_support_qt.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QListView>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace twk {
namespace {

TEST(FontFamilies, WellKnownFacesHaveTheirFamilyWhetherInstalledOrNot) {
    struct Case {
        const char* face;
        FontFamily family;
        bool fixedPitch;
    };
    // Courier New, Times New Roman and Arial are found in the table; the others are not in it and
    // depend on the later rules. "DejaVu Sans Mono" also guards the order of those rules, as it
    // contains "Sans" too.
    const Case cases[] = {
        {"Courier New", FontFamily::modern, true},  {"Times New Roman", FontFamily::roman, false},
        {"Arial", FontFamily::swiss, false},        {"DejaVu Sans Mono", FontFamily::modern, true},
        {"DejaVu Serif", FontFamily::roman, false}, {"Liberation Sans", FontFamily::swiss, false},
    };
    for (const Case& c : cases) {
        FontTraits traits = classifyFont(QString::fromLatin1(c.face));
        EXPECT_EQ(traits.family, c.family) << c.face;
        EXPECT_EQ(traits.fixedPitch, c.fixedPitch) << c.face;
    }
}

TEST(CMyFontDialog, OffersFaceAndSizeOnlyAndReturnsTheChoice) {
    QtPrompter prompter;
    twk::testing::whenDialogShows([](QWidget& dialog) {
        auto* face = dialog.findChild<QFontComboBox*>(QStringLiteral("fontFace"));
        auto* size = dialog.findChild<QSpinBox*>(QStringLiteral("fontSize"));
        // A failed ASSERT leaves just this handler, not the test around it.
        ASSERT_NE(face, nullptr);
        ASSERT_NE(size, nullptr);
        // Face and size are the only choices: one combo box, one number.
        EXPECT_EQ(dialog.findChildren<QComboBox*>().size(), 1);
        EXPECT_EQ(dialog.findChildren<QSpinBox*>().size(), 1);
        EXPECT_EQ(size->value(), 14);
        // With the old number selected, the typed digits replace 14 instead of being added to it.
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("18"));
        twk::testing::saveScreenshot(dialog, QStringLiteral("font_dialog"));
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    FontAnswer answer = prompter.chooseFont({"Arial", 14, FontFamily::swiss, false});
    ASSERT_TRUE(answer.accepted);
    EXPECT_EQ(answer.font.pointSize, 18);
    // Arial may not be installed, so the face that comes back is not compared with it; the family
    // just has to fit whichever face was returned.
    EXPECT_FALSE(answer.font.face.empty());
    FontTraits traits = classifyFont(QString::fromStdString(answer.font.face));
    EXPECT_EQ(answer.font.family, traits.family);

    twk::testing::whenDialogShows(
        [](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_FALSE(prompter.chooseFont({"Arial", 14, FontFamily::swiss, false}).accepted);
}

} // namespace
} // namespace twk
