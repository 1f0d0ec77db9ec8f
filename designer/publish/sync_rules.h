#pragma once

#include "common/text_forms.h"
#include "designer/publish/ftp_client.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace twk {

// The name of the upload marker in the remote root folder.
inline constexpr std::string_view uploadMarkerName = "_kvb.ini";

// The marker's content: the time as a signed 32-bit little-endian count of seconds.
std::string encodeUploadMarker(std::int64_t seconds);
// The time from the first 4 bytes; none when fewer came.
std::optional<std::int64_t> decodeUploadMarker(std::string_view bytes);

// ASCII for extensions that begin with "htm", "css" or "js", binary for everything else.
TransferType transferTypeFor(std::string_view lowerCaseName);

// Whether a name from a remote listing may be acted on: one plain name, so that a hostile
// listing cannot steer a deletion or a folder change out of the folder being synchronised.
bool isSafeRemoteName(std::string_view name);

// A byte count in groups of three digits separated by apostrophes: 1'000'005.
std::string groupedNumber(std::int64_t number);

} // namespace twk
