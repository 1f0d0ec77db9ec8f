#pragma once

// The names of the temporary files and folders both programs create beside their targets, so
// that anything walking a site folder can leave crash leftovers alone.

#include <functional>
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
// The name of the file that the temporary file name would have replaced; empty when name has
// not the form temporaryFileName gives.
std::string_view temporaryFileTarget(std::string_view name);
// Removes what a killed writer left in folder: every temporary file (not a folder) whose
// target name ofTarget accepts, or every one when ofTarget is empty.
void removeTemporaryFiles(const std::string& folder,
                          const std::function<bool(std::string_view)>& ofTarget = {});
// name is a temporary folder name of the generator.
bool isTemporaryFolderName(std::string_view name);

} // namespace twk
