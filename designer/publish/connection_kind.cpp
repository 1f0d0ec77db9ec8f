#include "designer/publish/connection_kind.h"

#include <algorithm>
#include <charconv>

namespace twk {

const ConnectionKindInfo& infoOf(ConnectionKind kind) {
    for (const ConnectionKindInfo& info : connectionKinds) {
        if (info.kind == kind) {
            return info;
        }
    }
    return connectionKinds[0];
}

std::optional<ConnectionKind> connectionKindFromKey(std::string_view key) {
    if (key.empty()) {
        return ConnectionKind::ftp;
    }
    for (const ConnectionKindInfo& info : connectionKinds) {
        if (info.key == key) {
            return info.kind;
        }
    }
    return std::nullopt;
}

int connectionsFromText(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return defaultConnections;
    }
    return std::clamp(value, 1, maxConnections);
}

} // namespace twk
