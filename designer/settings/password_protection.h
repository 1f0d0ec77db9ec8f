#pragma once

// Protection of the FTP password kept in the settings store: the stored value is the protected
// form (a prefix, then base64 of a libsodium secretbox nonce and box) under a per-user key
// file created with mode 0600. A value without the prefix is a clear password from an older
// file; it is accepted as it is and protected at the next Save of the settings store.

#include "common/status.h"

#include <string>
#include <string_view>

namespace twk {

class CCfgContainter;

// Where the settings store keeps the FTP password: ftpc.pwd.
constexpr std::string_view passwordSection = "ftpc";
constexpr std::string_view passwordEntry = "pwd";
// Marks a stored value as the protected form.
constexpr std::string_view protectedPasswordPrefix = "twkpw1:";
// The environment variable whose value the twk command takes as the FTP password (in place of
// the stored one for a run; as the one to store for twk config).
constexpr std::string_view ftpPasswordVariable = "TWK_FTP_PASSWORD";
// The key file inside the key folder.
constexpr std::string_view passwordKeyFileName = "password.key";

// The configuration folder (designer/shell/config_folder.h).
std::string defaultKeyFolder();

class PasswordProtector {
  public:
    explicit PasswordProtector(std::string keyFolder);

    static bool isProtected(std::string_view storedValue);

    // The protected form of a clear password; creates the key folder (0700) and the key file
    // (0600) on first use. An empty password stays empty.
    Result<std::string> protect(std::string_view clearPassword) const;
    // The clear password of a stored value: the protected form is opened with the key; any
    // other value is a clear password and comes back unchanged. Fails when the key is missing
    // or does not open the value.
    Result<std::string> reveal(std::string_view storedValue) const;

    const std::string& keyFolder() const { return keyFolder_; }

  private:
    Result<std::string> loadKey(bool createWhenMissing) const;

    std::string keyFolder_;
};

// The clear FTP password (ftpc.pwd) of the settings store, for the file transfer only: never
// log or show it. An entry that is missing gives an empty password.
Result<std::string> ftpPasswordForTransfer(const CCfgContainter& settingsStore);

// Stores a password typed by the user in ftpc.pwd in the protected form.
Status storeFtpPassword(CCfgContainter& settingsStore, std::string_view clearPassword);

} // namespace twk
