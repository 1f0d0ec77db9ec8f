#pragma once

#include "common/text_forms.h"
#include "designer/publish/ftp_client.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twk {

// The name of the upload marker in the remote root folder.
inline constexpr std::string_view uploadMarkerName = "_kvb.ini";

// The marker's content: the time as a signed 32-bit little-endian count of seconds.
std::string encodeUploadMarker(std::int64_t seconds);
// The time from the first 4 bytes; none when fewer came.
std::optional<std::int64_t> decodeUploadMarker(std::string_view bytes);

// ASCII for extensions that begin with "htm", "css" or "js", binary for everything else.
TransferType transferTypeFor(std::string_view lowerCaseName);

// The sizes a file takes on the server after an ASCII transfer: each line end (CR LF, or a
// lone LF) as CR LF, or each as LF. None when the file cannot be read.
struct AsciiSizes {
    std::int64_t crLf;
    std::int64_t lf;
};
std::optional<AsciiSizes> asciiTransferSizes(const std::filesystem::path& file);

// Whether a name from a remote listing may be acted on: one plain name, so that a hostile
// listing cannot steer a deletion or a folder change out of the folder being synchronised.
bool isSafeRemoteName(std::string_view name);

// The entries of one remote folder, matched against the local names one by one. take finds
// an entry by its exact name by binary search, so a large folder is not scanned once per
// local file; what no local
// name took is left over in listing order. Of entries sharing a name, the first in the
// listing is taken first.
class RemoteListing {
  public:
    explicit RemoteListing(std::vector<RemoteEntry> entries);

    std::optional<RemoteEntry> take(std::string_view name);
    std::vector<RemoteEntry> leftOver() const;

  private:
    std::vector<RemoteEntry> entries_;
    std::vector<bool> taken_;
    // Positions in entries_, ordered by name and then by position.
    std::vector<std::size_t> byName_;
};

// A byte count in groups of three digits separated by apostrophes: 1'000'005.
std::string groupedNumber(std::int64_t number);

} // namespace twk
