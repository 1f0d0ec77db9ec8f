#pragma once

#include "common/status.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace twk {

// The rolling XOR key stream of every scrambled file: one key byte, set to initialKey at the
// first read or write after opening, stepped by keyStep after each byte (modulo 256).
class ScrambleKey {
  public:
    static constexpr std::uint8_t initialKey = 0xA7;
    static constexpr std::uint8_t keyStep = 0x3D;

    // XORs the bytes in place and advances the key past them.
    void apply(char* data, std::size_t size);

  private:
    std::uint8_t key_ = initialKey;
};

// Scrambles or descrambles a whole text in one go (the transform is its own inverse).
std::string scrambleText(std::string_view text);

// A file whose every byte passes through the key stream on read and write.
class ScrambledFile {
  public:
    enum class Mode {
        read,   // an existing file, from its start
        write,  // an existing file, emptied
        create, // created, or emptied when it exists
    };
    // One write call hands at most this many bytes to the system; larger writes are split.
    static constexpr std::size_t maxWriteChunk = 48000;

    ScrambledFile() = default;
    ScrambledFile(const ScrambledFile&) = delete;
    ScrambledFile& operator=(const ScrambledFile&) = delete;
    ~ScrambledFile();

    Status open(const std::string& path, Mode mode);
    // Reads up to size bytes; the result is the number read, 0 at the end of the file.
    Result<std::size_t> read(char* buffer, std::size_t size);
    // Reads from the current position to the end of the file.
    Result<std::string> readAll();
    Status write(std::string_view data);
    Result<std::uint64_t> length() const;
    Status close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

  private:
    Status failure(const char* action) const;

    int fd_ = -1;
    std::string path_;
    ScrambleKey key_;
};

// Reads a whole scrambled file and returns its decoded text.
Result<std::string> readScrambledFile(const std::string& path);

} // namespace twk
