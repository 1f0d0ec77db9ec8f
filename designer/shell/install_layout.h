#pragma once

// Where the programs find what ships with them, seen from the running executable. The build
// tree and an installation share one layout: the programs in bin/, the image library in
// lib/tarnwick/ (or beside the programs in the build tree), the data in share/tarnwick/.

#include <string>

namespace twk {

// The site skeleton that new sites are copied from.
std::string siteSkeletonFolder();
// The folder to load the image library from first.
std::string imageLibraryFolder();
// The application icon.
std::string applicationIconFile();

} // namespace twk
