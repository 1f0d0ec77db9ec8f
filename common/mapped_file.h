#pragma once

// A whole file mapped for reading: large files that are read once (the generator's run
// record) cost no copy and no fresh memory.

#include "common/status.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace twk {

class MappedFile {
  public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    ~MappedFile();

    // Maps the regular file at path as it is now. Files that replace it by rename later do not
    // change the bytes; it must not be cut short in place while it is mapped.
    static Result<MappedFile> open(const std::string& path);

    std::string_view bytes() const { return {data_, size_}; }

  private:
    void release();

    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace twk
