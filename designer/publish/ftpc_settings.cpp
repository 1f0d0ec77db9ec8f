/*
 * Builds the UploadSettings of a run from section ftpc of the settings store. The password and the
 * connection kind are settled first because both can fail; the remaining values have a fallback
 * when missing, so they are simply copied after that.
 */
#include "designer/publish/ftpc_settings.h"

#include "designer/settings/cfg_container.h"
#include "designer/settings/password_protection.h"

namespace twk {
namespace {

constexpr std::string_view section = "ftpc";

// A missing value and an empty one look the same to the callers.
std::string textOf(const CCfgContainter& store, std::string_view name) {
    const std::string* value = store.Get(section, name);
    return value ? *value : std::string();
}

// Missing means on, while a stored empty text means off, as it does not start with '1'.
bool flagOf(const CCfgContainter& store, std::string_view name) {
    const std::string* value = store.Get(section, name);
    return value == nullptr || value->starts_with('1');
}

} // namespace

Result<ConnectionKind> readConnectionKind(const CCfgContainter& settingsStore) {
    const std::string protocol = textOf(settingsStore, "protocol");
    std::optional<ConnectionKind> kind = connectionKindFromKey(protocol);
    if (!kind) {
        // Never taken for plain FTP: that would send the password in clear.
        return Status::failure("unknown connection kind '" + protocol +
                               "' in ftpc.protocol (ftp, ftps or sftp)");
    }
    return *kind;
}

// The optional is tested for presence, not content: an empty given password still replaces the
// stored one. With a given password the stored one is never opened, so a transfer can go ahead
// even where the stored one cannot be revealed.
Result<UploadSettings> readFtpSettings(const CCfgContainter& settingsStore,
                                       const std::filesystem::path& htmlFolder,
                                       const std::optional<std::string>& givenPassword) {
    Result<std::string> password =
        givenPassword ? Result<std::string>(*givenPassword) : ftpPasswordForTransfer(settingsStore);
    if (!password) {
        return Status::failure(password.error());
    }
    Result<ConnectionKind> kind = readConnectionKind(settingsStore);
    if (!kind) {
        return Status::failure(kind.error());
    }
    UploadSettings settings;
    settings.kind = kind.value();
    settings.connections = connectionsFromText(textOf(settingsStore, "connections"));
    settings.server = textOf(settingsStore, "server");
    settings.user = textOf(settingsStore, "user");
    settings.password = password.value();
    settings.root = textOf(settingsStore, "root");
    settings.passive = flagOf(settingsStore, "passiveMode");
    settings.onlyNewer = flagOf(settingsStore, "onlynewer");
    settings.localFolder = htmlFolder;
    return settings;
}

} // namespace twk
