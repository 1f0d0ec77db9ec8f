#pragma once

// Where the programs find what ships with them, seen from the running executable. The build
// tree and an installation share one layout: the programs in bin/, the libraries they load
// (the image library, the generator's window module) in lib/tarnwick/ (or beside the programs
// in the build tree), the data in share/tarnwick/.

#include <string>
#include <string_view>

namespace twk {

// The folder of the running executable, from /proc/self/exe; empty when unknown.
std::string runningProgramFolder();
// The folder to load the library file fileName from: lib/tarnwick/ when it is there, else
// the program's own folder.
std::string libraryFolderFor(std::string_view fileName);

// The site skeleton that new sites are copied from.
std::string siteSkeletonFolder();
// The folder to load the image library from first.
std::string imageLibraryFolder();
// The application icon.
std::string applicationIconFile();
// The compiled translations of the user interface (tarnwick_<language>.qm).
std::string translationsFolder();

} // namespace twk
