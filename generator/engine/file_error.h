#pragma once

#include <stdexcept>

namespace twk::engine {

// A file the engine needs cannot be opened, read or written; it ends the engine run.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace twk::engine
