#include "designer/publish/sync_rules.h"

#include <cstdio>

namespace twk {

std::string encodeUploadMarker(std::int64_t seconds) {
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

bool isSafeRemoteName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

std::string groupedNumber(std::int64_t number) {
    char text[32];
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
