/*
 * Drives the text dialog through its own modal loop. Each test first registers a step with
 * whenDialogShows and then calls enterText, whose exec() runs the timer that hands the shown
 * dialog to the step. The step has to end with a key that closes the dialog, because enterText
 * returns only then. A ScriptedPrompter takes the place of the message boxes.
 */
#include "designer/shell/enter_text_dialog_qt.h"

#include "designer/shell/dialog_answering_test_support_qt.h"
#include "designer/shell/enter_text_dialog_ids.h"
#include "designer/shell/prompter_test_support.h"
#include "designer/shell/widget_test_support_qt.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace twk {
namespace {

const TextEntryRequest request{"TWK - Rename Home Button Info Text",
                               "New Home Button Info Text:", "return to start page"};

TEST(CDlgEnterText, ShowsCaptionLabelAndTextAndEnterConfirmsTheEditedText) {
    ScriptedPrompter prompter;
    CDlgEnterText entry(prompter);
    twk::testing::whenDialogShows([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TWK - Rename Home Button Info Text"));
        auto* label = dialog.findChild<QLabel*>(QLatin1String(enterTextDialogIds::label));
        auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(enterTextDialogIds::edit));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("New Home Button Info Text:"));
        EXPECT_EQ(edit->text(), QStringLiteral("return to start page"));
        twk::testing::saveScreenshot(dialog, QStringLiteral("enter_text_dialog"));
        // The new text ends its typed part with a blank, so the result also shows that blanks are
        // kept.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("back home "));
        // A character beyond ASCII, as an input method would give it.
        edit->insert(QStringLiteral("\u00e9"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // The result has one byte per character: the accented letter comes back as \xe9, its
    // Windows-1252 code, not as two UTF-8 bytes.
    EXPECT_EQ(entry.enterText(request), std::optional<std::string>("back home \xe9"));
}

TEST(CDlgEnterText, CharactersTheSettingsCannotHoldAreToldOnceAndStoredAsQuestionMarks) {
    ScriptedPrompter prompter;
    // The text below holds U+1F600 twice, yet the message lists it once, ahead of U+6F22 as in the
    // text.
    prompter.expectMessage({"These characters cannot be used here and will show as \"?\": "
                            "U+1F600, U+6F22.\n\nThe site is written in the Western European "
                            "character set (Windows-1252), which does not hold them.",
                            "TWK - Rename Home Button Info Text", MessageIcon::exclamation,
                            MessageButtons::ok},
                           Answer::ok);
    CDlgEnterText entry(prompter);
    twk::testing::whenDialogShows([](QWidget& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(enterTextDialogIds::edit));
        edit->setText(QStringLiteral("home \U0001F600 \u6F22 \U0001F600?"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // Each character that does not fit gives one "?", the repeated one included, although U+1F600
    // takes two UTF-16 units in a QString. The "?" that was typed stays, hence the two at the end.
    EXPECT_EQ(entry.enterText(request), std::optional<std::string>("home ? ? ??"));
}

TEST(CDlgEnterText, EscapeCancels) {
    ScriptedPrompter prompter;
    CDlgEnterText entry(prompter);
    twk::testing::whenDialogShows([](QWidget& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(enterTextDialogIds::edit));
        // The text is changed before Escape, so nullopt shows that the edit is dropped.
        QTest::keyClicks(edit, QStringLiteral("x"));
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(entry.enterText(request), std::nullopt);
}

} // namespace
} // namespace twk
