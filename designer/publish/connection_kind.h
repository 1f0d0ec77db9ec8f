#pragma once

#include "common/translatable.h"

#include <optional>
#include <string_view>

namespace twk {

// How a site reaches its server: plain FTP, FTP with TLS on both channels (explicit, AUTH
// TLS), or SFTP over SSH.
enum class ConnectionKind { ftp, ftps, sftp };

struct ConnectionKindInfo {
    ConnectionKind kind;
    std::string_view key;     // the value of ftpc.protocol
    std::string_view caption; // what the dialogs show
    int defaultPort;
};

inline constexpr ConnectionKindInfo connectionKinds[] = {
    {ConnectionKind::ftp, "ftp", "FTP", 21},
    {ConnectionKind::ftps, "ftps", TWK_TRANSLATABLE("twk::CDlgFileTransfer", "FTP with TLS (FTPS)"),
     21},
    {ConnectionKind::sftp, "sftp", "SFTP (SSH)", 22},
};

const ConnectionKindInfo& infoOf(ConnectionKind kind);
// The kind a stored value names; none for an unknown value. A missing value is FTP.
std::optional<ConnectionKind> connectionKindFromKey(std::string_view key);

// The number of parallel connections: ftpc.connections, 1 to 8, 4 when missing or unreadable.
inline constexpr int defaultConnections = 4;
inline constexpr int maxConnections = 8;
int connectionsFromText(std::string_view text);

} // namespace twk
