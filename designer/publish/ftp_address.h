#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twk {

// The parts of an FTP address that the channel uses. A port of 0 means the default port.
struct FtpAddress {
    std::string host;
    int port = 0;
    std::string path; // decoded
};

// Parses an FTP address such as "ftp.example.com/htdocs" or "ftp://host:2121/a b". Text
// without a scheme is read with "ftp://" in front. No address results when the text is
// no URL, names another scheme than ftp, or has no host.
std::optional<FtpAddress> parseFtpAddress(const std::string& text);

// The components of a path, split at each of separators, empty components left out.
std::vector<std::string> pathComponents(std::string_view path, std::string_view separators = "/\\");

} // namespace twk
