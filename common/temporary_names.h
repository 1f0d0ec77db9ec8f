#pragma once

// The names of the temporary files and folders both programs create beside their targets, so
// that anything walking a site folder can leave crash leftovers alone.

#include <string>
#include <string_view>

namespace twk {

// The generator's temporary folders: this prefix and six letters or digits (mkdtemp).
constexpr std::string_view temporaryFolderPrefix = ".kvtwg-";

// "." + fileName + "." + 16 random hexadecimal digits: the name of a file being written that
// will replace fileName.
std::string temporaryFileName(std::string_view fileName);

// name has the form temporaryFileName gives.
bool isTemporaryFileName(std::string_view name);
// name is a temporary folder name of the generator.
bool isTemporaryFolderName(std::string_view name);

} // namespace twk
