#pragma once

#include <string>

namespace twk {

// 16 hexadecimal digits from the system's random source, for names nobody can guess.
// Callers create such names exclusively, so a weak draw can never take over an existing file.
std::string randomHexSuffix();

} // namespace twk
