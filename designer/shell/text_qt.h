#pragma once

// The one place where designer text crosses between the 8-bit Windows-1252 strings of the
// model code and the QString of the widgets.

#include <QString>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace twk {

class Prompter;

QString toQt(std::string_view cp1252);
// Characters the code page cannot hold become '?', as they will be stored.
std::string fromQt(const QString& text);

// The characters of text that Windows-1252 cannot hold, each once, in the order they come.
std::vector<char32_t> charactersOutsideCp1252(const QString& text);
// The characters as the user can look them up ("U+1F600, U+6F22").
std::string codePointList(const std::vector<char32_t>& characters);
// Text the user typed, as it will be stored; when some of its characters become '?', the user is
// told once which they are, in a message with the caption of the place of entry.
std::string fromTypedText(const QString& text, Prompter& prompter, std::string_view caption);

// A text of the model in the user's language, looked up under context. A text that is one of
// patterns (English, with one "%s" for a name) filled in comes back as that pattern's
// translation with the same name in it; a text of several lines that the catalogue does not hold
// whole is translated line by line; a text it does not hold at all shows as it is.
QString translatedText(const char* context, const std::string& text,
                       std::span<const std::string_view> patterns = {});

// Paths chosen in a file dialog are the file system's bytes (UTF-8 here), not Windows-1252
// text: a file whose name holds an accented letter must open as it is on disk.
QString pathToQt(const std::string& path);
std::string pathFromQt(const QString& path);

} // namespace twk
