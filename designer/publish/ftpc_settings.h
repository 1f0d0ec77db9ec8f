#pragma once

#include "common/status.h"
#include "designer/publish/kv_inet_session.h"

#include <filesystem>
#include <optional>
#include <string>

namespace twk {

class CCfgContainter;

// The upload settings kept in section ftpc of the settings store: server, user, root, the
// password (its clear text out of the protected form), passiveMode and onlynewer ("1" when
// missing, on when the value starts with "1") and protocol (the connection kind, FTP when
// missing). A password given by the caller takes the place of the stored one. Fails when the
// stored password cannot be revealed or the protocol names no known kind.
// The connection kind of ftpc.protocol, FTP when missing; fails for a value that names no kind.
Result<ConnectionKind> readConnectionKind(const CCfgContainter& settingsStore);

Result<UploadSettings> readFtpSettings(const CCfgContainter& settingsStore,
                                       const std::filesystem::path& htmlFolder,
                                       const std::optional<std::string>& password = {});

} // namespace twk
