#pragma once

#include <string>
#include <string_view>

namespace twk::twimg {

// Writes bytes to path so that path either keeps its old content or holds all of them: they
// go to an exclusively created temporary file beside path, which then replaces path. Safe to
// call from several threads at once. Returns an empty text on success, else the reason.
std::string replaceFile(const std::string& path, std::string_view bytes);

} // namespace twk::twimg
