/*
 * Seals the FTP password with a per-user random key and opens it again when a transfer needs it.
 * protect and reveal fetch the key through loadKey at each call and hold it in KeyBytes, so no key
 * stays in the PasswordProtector. The sealed form is the prefix followed by base64 of nonce and
 * box. ftpPasswordForTransfer and storeFtpPassword connect this to the settings store, which
 * supplies the protector.
 */
#include "designer/settings/password_protection.h"

#include "common/descriptor_reading.h"
#include "designer/settings/cfg_container.h"
#include "designer/shell/config_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace twk {
namespace {

// Reads errno, so it must run before another call can change it.
Status systemFailure(const std::string& action, const std::string& path) {
    return Status::failure(action + " '" + path + "': " + std::strerror(errno));
}

// Wipes the key bytes when the holder goes.
struct KeyBytes {
    std::string bytes;
    // sodium_memzero is not optimised away, as a plain memset just before the end of an object's
    // life may be.
    ~KeyBytes() { sodium_memzero(bytes.data(), bytes.size()); }
};

// Reads at most one byte more than a key through a descriptor opened without following links,
// so the key never passes through an unwiped buffer and a planted link is refused.
Result<std::string> readKeyFile(const std::string& path, int fd) {
    // With a key of 32 bytes, 33 are asked for: a longer file fills all 33 and fails the size test
    // below instead of passing as its first 32.
    std::string key(crypto_secretbox_KEYBYTES + 1, '\0');
    ssize_t got = readUpTo(fd, key.data(), key.size());
    if (got < 0) {
        Status failed = systemFailure("cannot read", path);
        ::close(fd);
        return failed;
    }
    auto filled = static_cast<std::size_t>(got);
    ::close(fd);
    if (filled != crypto_secretbox_KEYBYTES) {
        sodium_memzero(key.data(), key.size());
        return Status::failure("the key file '" + path + "' is damaged");
    }
    key.resize(filled);
    return key;
}

// Writes a fresh random key under a private temporary name and links it into place, so that
// a reader never sees a half-written key and two processes agree on one key.
Status createKeyFile(const std::string& folder, const std::string& path) {
    if (Status made = makePrivateFolder(folder); !made) {
        return made;
    }
    // The temporary file stands in the same folder because a hard link cannot cross file systems.
    std::string temporary = folder + "/.key-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return systemFailure("cannot create a key file in", folder);
    }
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    // The bytes are synced before the link is made, so the final name does not appear ahead of its
    // content.
    bool written =
        ::fchmod(fd, 0600) == 0 && ::write(fd, key, sizeof key) == sizeof key && ::fsync(fd) == 0;
    sodium_memzero(key, sizeof key);
    // close stands first in the test so that it runs even after a failed write.
    written = ::close(fd) == 0 && written;
    // link does not replace an existing name: with EEXIST another process was first, its key
    // stays, and loadKey opens that one.
    Status result = Status::success();
    if (!written) {
        result = systemFailure("cannot write", temporary);
    } else if (::link(temporary.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        result = systemFailure("cannot create", path);
    }
    ::unlink(temporary.c_str());
    return result;
}

std::string toBase64(const std::vector<unsigned char>& bytes) {
    // The macro counts the closing null: 3 bytes need 5 characters, of which the resize below
    // keeps 4.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::optional<std::vector<unsigned char>> fromBase64(std::string_view text) {
    // Decoded bytes are never more than the characters, so the text's size is room enough. With no
    // end pointer passed, characters left over after the base64 make the call fail.
    std::vector<unsigned char> bytes(text.size());
    std::size_t length = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

} // namespace

std::string defaultKeyFolder() {
    return configFolder();
}

PasswordProtector::PasswordProtector(std::string keyFolder) : keyFolder_(std::move(keyFolder)) {}

bool PasswordProtector::isProtected(std::string_view storedValue) {
    return storedValue.starts_with(protectedPasswordPrefix);
}

// protect passes true and reveal false: a fresh key could not open a value sealed before it.
Result<std::string> PasswordProtector::loadKey(bool createWhenMissing) const {
    std::string path = keyFolder_ + "/" + std::string(passwordKeyFileName);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT && createWhenMissing) {
        if (Status created = createKeyFile(keyFolder_, path); !created) {
            return created;
        }
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        return systemFailure("cannot open the key file", path);
    }
    return readKeyFile(path, fd);
}

Result<std::string> PasswordProtector::protect(std::string_view clearPassword) const {
    // Returning here keeps an empty password from creating a key file.
    if (clearPassword.empty()) {
        return std::string();
    }
    if (sodium_init() < 0) {
        return Status::failure("the cryptography library cannot start");
    }
    Result<std::string> loaded = loadKey(true);
    if (!loaded) {
        return Status::failure(loaded.error());
    }
    KeyBytes key{std::move(loaded.value())};
    // Nonce, authentication tag and cipher text share one buffer: an 11-character password takes
    // 24 + 16 + 11 = 51 bytes, or 68 base64 characters after the prefix.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      clearPassword.size());
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(clearPassword.data()),
                          clearPassword.size(), sealed.data(),
                          reinterpret_cast<const unsigned char*>(key.bytes.data()));
    return std::string(protectedPasswordPrefix) + toBase64(sealed);
}

Result<std::string> PasswordProtector::reveal(std::string_view storedValue) const {
    if (!isProtected(storedValue)) {
        return std::string(storedValue);
    }
    if (sodium_init() < 0) {
        return Status::failure("the cryptography library cannot start");
    }
    std::optional<std::vector<unsigned char>> sealed =
        fromBase64(storedValue.substr(protectedPasswordPrefix.size()));
    // Fewer than 40 bytes cannot hold nonce and tag, and the size subtraction below would wrap
    // around.
    if (!sealed || sealed->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return Status::failure("the stored FTP password is damaged");
    }
    Result<std::string> loaded = loadKey(false);
    if (!loaded) {
        return Status::failure(loaded.error());
    }
    KeyBytes key{std::move(loaded.value())};
    std::string clear(sealed->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES,
                      '\0');
    // The tag is checked before anything is accepted, so an altered value fails here just as one
    // under another key does.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                   sealed->data() + crypto_secretbox_NONCEBYTES,
                                   sealed->size() - crypto_secretbox_NONCEBYTES, sealed->data(),
                                   reinterpret_cast<const unsigned char*>(key.bytes.data())) != 0) {
        return Status::failure("the stored FTP password was protected with another key");
    }
    return clear;
}

Result<std::string> ftpPasswordForTransfer(const CCfgContainter& settingsStore) {
    const std::string* stored = settingsStore.Get(passwordSection, passwordEntry);
    // Tested before the protector, so a store without one still gives an empty password when none
    // is set.
    if (stored == nullptr || stored->empty()) {
        return std::string();
    }
    const PasswordProtector* protector = settingsStore.passwordProtector();
    if (protector == nullptr) {
        return Status::failure("only the settings store holds the FTP password");
    }
    return protector->reveal(*stored);
}

Status storeFtpPassword(CCfgContainter& settingsStore, std::string_view clearPassword) {
    const PasswordProtector* protector = settingsStore.passwordProtector();
    if (protector == nullptr) {
        return Status::failure("only the settings store holds the FTP password");
    }
    Result<std::string> sealed = protector->protect(clearPassword);
    if (!sealed) {
        return Status::failure(sealed.error());
    }
    // Reached only after sealing succeeded, so a failure leaves the earlier entry in place.
    settingsStore.Set(passwordSection, passwordEntry, sealed.value());
    return Status::success();
}

} // namespace twk
