#pragma once

// Helpers for the designer's widget tests.

#include <QString>

class QWidget;

namespace twk::testing {

// Saves a PNG of the widget as it is drawn now (QWidget::grab) into build/screenshots/NAME.png,
// so a person can look at every page and dialog the tests show.
void saveScreenshot(QWidget& widget, const QString& name);

} // namespace twk::testing
