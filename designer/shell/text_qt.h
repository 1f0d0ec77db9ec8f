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

// Paths chosen in a file dialog are the file system's bytes (UTF-8 here), not Windows-1252
// text: a file whose name holds an accented letter must open as it is on disk.
QString pathToQt(const std::string& path);
std::string pathFromQt(const QString& path);

} // namespace twk
