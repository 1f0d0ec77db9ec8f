#pragma once

// Helpers for the designer's widget tests.

#include <QChar>
#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;

namespace twk::testing {

// Saves a PNG of the widget as it is drawn now (QWidget::grab) into build/screenshots/NAME.png,
// so a person can look at every page and dialog the tests show.
void saveScreenshot(QWidget& widget, const QString& name);

// Toggles a check box or radio button through its accessibility interface, as a screen reader
// does: the state changes without a click. False when the control offers no toggle action.
bool toggleAsAssistiveTool(QWidget& button);

// A text as it is shown: the "&" that marks an access key dropped, "&&" shown as "&".
QString shownText(const QString& text);

// The access key a text marks with "&" (upper case); null when it marks none ("&&" shows "&").
QChar mnemonicOf(const QString& text);

// The access keys of what a user sees of window now: tab titles, buttons, group box titles and
// labels with a buddy, each key with the texts that use it. A key with two texts clashes.
QMap<QChar, QStringList> visibleMnemonics(QWidget& window);

// The keys of visibleMnemonics that more than one text uses, as "A: &Author, &Apply" lines.
QStringList mnemonicClashes(QWidget& window);

// Whether a user reaches the field through an access key: a label with a key whose buddy it
// is, or the key of the group box it stands in.
bool hasAccessKey(QWidget& field);

} // namespace twk::testing
