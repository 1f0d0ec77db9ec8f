#pragma once

// The names under which objects are written and shown: output file names and frame names.

#include <string>

namespace twk::engine {

class ParsedObj;
class Tarnmill;

struct PageName {
    std::string name; // empty when the object has no file name
    bool ownPage = false;
};

// The page file name of an object for a language. An inherited LANGUAGE attribute replaces
// the language and raises the run's highest language number.
PageName pageFileName(Tarnmill& run, const ParsedObj& object, int language);
// The same for the current language.
PageName pageFileName(Tarnmill& run, const ParsedObj& object);

// The frame name of an object ("f" + language + serial in four digits) for a language.
std::string frameName(Tarnmill& run, const ParsedObj& object, int language);
std::string frameName(Tarnmill& run, const ParsedObj& object);

// "f%d%04d" and "f%04d": the parts of generated file and frame names.
std::string languageSerialName(int language, int serial);
std::string serialName(int serial);

} // namespace twk::engine
