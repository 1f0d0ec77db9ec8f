#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace twk::engine {

// FNV-1a over 8 bytes at a time: inputs are compared by content, and a change is never on
// purpose a collision.
inline std::uint64_t contentHash(std::string_view bytes) {
    constexpr std::uint64_t prime = 1099511628211ull;
    std::uint64_t hash = 14695981039346656037ull;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = (hash ^ word) * prime;
        hash ^= hash >> 29;
    }
    for (; at < bytes.size(); ++at) {
        hash = (hash ^ static_cast<unsigned char>(bytes[at])) * prime;
    }
    return (hash ^ bytes.size()) * prime;
}

} // namespace twk::engine
