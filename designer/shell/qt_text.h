#pragma once

// The one place where designer text crosses between the 8-bit Windows-1252 strings of the
// model code and the QString of the widgets.

#include <QString>

#include <string>
#include <string_view>

namespace twk {

QString toQt(std::string_view cp1252);
// Characters the code page cannot hold become '?', as they will be stored.
std::string fromQt(const QString& text);

} // namespace twk
