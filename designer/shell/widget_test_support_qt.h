#pragma once

// Helpers for the designer's widget tests.

#include <QString>

class QWidget;

namespace twk::testing {

// Saves a PNG of the widget as it is drawn now (QWidget::grab) into build/screenshots/NAME.png,
// so a person can look at every page and dialog the tests show.
void saveScreenshot(QWidget& widget, const QString& name);

// Toggles a check box or radio button through its accessibility interface, as a screen reader
// does: the state changes without a click. False when the control offers no toggle action.
bool toggleAsAssistiveTool(QWidget& button);

} // namespace twk::testing
