/*
 * Holds the decisions a synchronisation run needs and leaves the transfers to others. The marker
 * functions turn a time into four bytes and back, transferTypeFor and asciiTransferSizes settle
 * how a file is sent and how large it is afterwards, and isSafeRemoteName filters names from a
 * server. RemoteListing carries state between calls: each successful take marks one entry, and
 * leftOver reports those still unmarked.
 */
#include "designer/publish/sync_rules.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace twk {

std::string encodeUploadMarker(std::int64_t seconds) {
    // The casts keep the low 32 bits, so a time outside the signed 32-bit range wraps. -2 becomes
    // 0xfffffffe and is written as fe ff ff ff.
    auto value = static_cast<std::uint32_t>(static_cast<std::int32_t>(seconds));
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return bytes;
}

std::optional<std::int64_t> decodeUploadMarker(std::string_view bytes) {
    if (bytes.size() < 4) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Going through unsigned char stops a byte such as 0xfe from being sign-extended and
        // filling the higher bits with ones.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

TransferType transferTypeFor(std::string_view lowerCaseName) {
    std::size_t dot = lowerCaseName.rfind('.');
    if (dot == std::string_view::npos) {
        return TransferType::binary;
    }
    std::string_view extension = lowerCaseName.substr(dot + 1);
    for (std::string_view text : {"htm", "css", "js"}) {
        if (extension.starts_with(text)) {
            return TransferType::ascii;
        }
    }
    return TransferType::binary;
}

std::optional<AsciiSizes> asciiTransferSizes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::int64_t others = 0;
    std::int64_t lineEnds = 0;
    std::int64_t loneCr = 0;
    bool afterCr = false;
    char buffer[65536];
    // The last block is usually shorter than the buffer: read then fails, but gcount still tells
    // how many bytes arrived and they must be counted.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            char c = buffer[i];
            if (c == '\n') {
                ++lineEnds;
                afterCr = false;
                continue;
            }
            // A CR is counted only once the next byte is known, and afterCr carries it across
            // blocks. For "a\r\nb\rc\n" others is 3, lineEnds 2 and loneCr 1, giving 8 bytes with
            // CR LF and 6 with LF.
            loneCr += afterCr ? 1 : 0;
            afterCr = c == '\r';
            others += afterCr ? 0 : 1;
        }
    }
    // A CR as the very last byte has no successor to settle it, so it is counted here.
    loneCr += afterCr ? 1 : 0;
    // A lone CR stays a byte of its own in both forms.
    return AsciiSizes{others + loneCr + 2 * lineEnds, others + loneCr + lineEnds};
}

bool isSafeRemoteName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // As unsigned values, bytes from 0x80 up stay above 0x20, so names in UTF-8 pass.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// The sizes are read from entries_ and not from the moved-from parameter; this relies on entries_
// being declared before taken_ and byName_.
RemoteListing::RemoteListing(std::vector<RemoteEntry> entries)
    : entries_(std::move(entries)), taken_(entries_.size(), false), byName_(entries_.size()) {
    std::iota(byName_.begin(), byName_.end(), std::size_t{0});
    std::stable_sort(byName_.begin(), byName_.end(), [this](std::size_t a, std::size_t b) {
        return entries_[a].name < entries_[b].name;
    });
}

std::optional<RemoteEntry> RemoteListing::take(std::string_view name) {
    auto first = std::lower_bound(byName_.begin(), byName_.end(), name,
                                  [this](std::size_t position, std::string_view wanted) {
                                      return entries_[position].name < wanted;
                                  });
    // Entries of one name lie side by side in byName_, so the walk passes those already taken and
    // stops at the first other name.
    for (auto it = first; it != byName_.end() && entries_[*it].name == name; ++it) {
        if (!taken_[*it]) {
            taken_[*it] = true;
            return entries_[*it];
        }
    }
    return std::nullopt;
}

std::vector<RemoteEntry> RemoteListing::leftOver() const {
    std::vector<RemoteEntry> left;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!taken_[i]) {
            left.push_back(entries_[i]);
        }
    }
    return left;
}

std::string groupedNumber(std::int64_t number) {
    char text[32];
    // 1000005 splits into 1, 0 and 5, and %03d pads the lower groups to 1'000'005. The millions
    // are not split further.
    const long long millions = number / 1000000;
    const int thousands = static_cast<int>(number / 1000 % 1000);
    const int units = static_cast<int>(number % 1000);
    if (millions > 0) {
        std::snprintf(text, sizeof text, "%lld'%03d'%03d", millions, thousands, units);
    } else if (thousands > 0) {
        std::snprintf(text, sizeof text, "%d'%03d", thousands, units);
    } else {
        std::snprintf(text, sizeof text, "%d", units);
    }
    return text;
}

} // namespace twk
