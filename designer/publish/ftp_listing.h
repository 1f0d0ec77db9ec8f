#pragma once

#include "designer/publish/ftp_client.h"

#include <optional>
#include <string_view>
#include <vector>

namespace twk {

enum class ListingFormat {
    mlsd, // machine-readable facts: "type=file;size=12; name"
    list, // the LIST reply of Unix ("-rw-r--r-- 1 u g 12 Jan 01 10:00 name") or DOS servers
};

// One line of a listing; no entry for lines that name none (totals, blank lines, the
// current and parent folder).
std::optional<RemoteEntry> parseListingLine(std::string_view line, ListingFormat format);

// Every entry of a whole listing reply, lines ended by LF or CR LF.
std::vector<RemoteEntry> parseListing(std::string_view text, ListingFormat format);

} // namespace twk
