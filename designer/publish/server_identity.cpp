/*
 * Turns what a server shows as its identity into fingerprints and pins, and keeps the identities
 * the user trusts in two text files. A certificate goes from PEM text to DER bytes, from which the
 * public key is cut out and hashed; a host key is hashed as it is. ServerTrust holds only the
 * folder path: it appends a line for each trusted server and reads the certificate file anew at
 * each lookup.
 */
#include "designer/publish/server_identity.h"

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace twk {
namespace {

constexpr std::string_view certificateFileName = "trusted-servers";
constexpr std::string_view knownHostsFileName = "known_hosts";

// The result is the 32 raw bytes, not text. They may contain zeros, so the string is built with an
// explicit length.
std::string sha256(std::string_view bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

// One DER element: where its content starts and how long the whole element is.
struct DerElement {
    unsigned char tag = 0;
    std::size_t headerLength = 0;
    std::size_t contentLength = 0;
    std::size_t size() const { return headerLength + contentLength; }
};

// Reads the header at the start of der. A length byte below 0x80 is the length itself; otherwise
// its low seven bits count the length bytes that follow. For 30 82 01 0A the count is 2, the
// content 0x010A = 266 bytes, the header 4 and the whole element 270.
std::optional<DerElement> readElement(std::string_view der) {
    if (der.size() < 2) {
        return std::nullopt;
    }
    DerElement element;
    element.tag = static_cast<unsigned char>(der[0]);
    auto first = static_cast<unsigned char>(der[1]);
    element.headerLength = 2;
    if (first < 0x80) {
        element.contentLength = first;
    } else {
        std::size_t count = first & 0x7f;
        // A count of zero is the indefinite form, which DER does not allow. At most four bytes
        // keep the length within 32 bits, and the size check keeps the loop inside the input.
        if (count == 0 || count > 4 || der.size() < 2 + count) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < count; ++i) {
            element.contentLength =
                (element.contentLength << 8) | static_cast<unsigned char>(der[2 + i]);
        }
        element.headerLength += count;
    }
    // Callers cut and skip by these lengths unchecked, so an element that claims more than there
    // is must be refused here.
    if (element.size() > der.size()) {
        return std::nullopt;
    }
    return element;
}

constexpr unsigned char derSequence = 0x30;
constexpr unsigned char derExplicitVersion = 0xa0;

} // namespace

std::string base64Encode(std::string_view bytes, bool padded) {
    const int variant =
        padded ? sodium_base64_VARIANT_ORIGINAL : sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
    std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(),
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), variant);
    // The length from libsodium includes the terminating zero, which must not stay in the string.
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::optional<std::string> base64Decode(std::string_view text) {
    // Decoded bytes are never more than the characters they come from, so this size is enough; it
    // is cut to the real length afterwards.
    std::string bytes(text.size(), '\0');
    std::size_t length = 0;
    // Spaces and line breaks are skipped, which lets the wrapped body of a PEM text through. With
    // no end pointer given, libsodium fails unless it has used the whole text.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), " \r\n\t", &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

std::string sshFingerprint(std::string_view keyBlob) {
    return "SHA256:" + base64Encode(sha256(keyBlob), false);
}

std::string hexFingerprint(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : sha256(bytes)) {
        if (!text.empty()) {
            text += ':';
        }
        text += digits[c >> 4];
        text += digits[c & 0x0f];
    }
    return text;
}

bool sameFingerprint(std::string_view typed, std::string_view fingerprint) {
    if (fingerprint.starts_with("SHA256:")) {
        return typed == fingerprint;
    }
    // Both sides are reduced to upper-case digits without colons, so "ab:cd" and "ABCD" match.
    auto normal = [](std::string_view text) {
        std::string out;
        for (char c : text) {
            if (c != ':') {
                out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        return out;
    };
    return !typed.empty() && normal(typed) == normal(fingerprint);
}

std::optional<std::string> derFromPem(std::string_view pem) {
    constexpr std::string_view begin = "-----BEGIN CERTIFICATE-----";
    constexpr std::string_view end = "-----END CERTIFICATE-----";
    std::size_t from = pem.find(begin);
    std::size_t to = pem.find(end);
    // Also refuses a text whose first end marker stands before its first begin marker, where the
    // length below would wrap around.
    if (from == std::string_view::npos || to == std::string_view::npos || to < from) {
        return std::nullopt;
    }
    from += begin.size();
    return base64Decode(pem.substr(from, to - from));
}

std::optional<std::string> publicKeyPin(std::string_view der) {
    std::optional<DerElement> certificate = readElement(der);
    if (!certificate || certificate->tag != derSequence) {
        return std::nullopt;
    }
    std::string_view inner = der.substr(certificate->headerLength, certificate->contentLength);
    std::optional<DerElement> tbs = readElement(inner);
    if (!tbs || tbs->tag != derSequence) {
        return std::nullopt;
    }
    std::string_view fields = inner.substr(tbs->headerLength, tbs->contentLength);
    // version (optional), serial number, signature algorithm, issuer, validity, subject,
    // then the SubjectPublicKeyInfo.
    std::optional<DerElement> field = readElement(fields);
    // Certificates of version 1 leave this field out. Skipping it only when present makes the next
    // five elements the same in both cases.
    if (field && field->tag == derExplicitVersion) {
        fields.remove_prefix(field->size());
    }
    for (int skip = 0; skip < 5; ++skip) {
        field = readElement(fields);
        if (!field) {
            return std::nullopt;
        }
        fields.remove_prefix(field->size());
    }
    field = readElement(fields);
    if (!field || field->tag != derSequence) {
        return std::nullopt;
    }
    // The hash covers the header of the key element as well as its content; hashing the content
    // alone would give a pin that libcurl never matches.
    return "sha256//" + base64Encode(sha256(fields.substr(0, field->size())));
}

std::string knownHostsName(const std::string& host, int port) {
    return port == 22 ? host : "[" + host + "]:" + std::to_string(port);
}

ServerTrust::ServerTrust(std::string folder) : folder_(std::move(folder)) {}

std::string ServerTrust::knownHostsPath() const {
    return folder_ + "/" + std::string(knownHostsFileName);
}

// The first line for the server wins, so a newer pin appended later has no effect while the old
// line stands. A missing file gives none, and fields after the pin are ignored.
std::optional<std::string> ServerTrust::certificatePin(const std::string& host, int port) const {
    std::ifstream in(folder_ + "/" + std::string(certificateFileName));
    const std::string server = host + ":" + std::to_string(port);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        std::string pin;
        if (fields >> name >> pin && name == server) {
            return pin;
        }
    }
    return std::nullopt;
}

Status ServerTrust::trust(const ServerIdentity& identity) const {
    if (identity.kind == ConnectionKind::sftp) {
        return appendLine(std::string(knownHostsFileName),
                          knownHostsName(identity.host, identity.port) + " " + identity.trustValue);
    }
    return appendLine(std::string(certificateFileName),
                      identity.host + ":" + std::to_string(identity.port) + " " +
                          identity.trustValue + " " + identity.fingerprint);
}

Status ServerTrust::appendLine(const std::string& fileName, const std::string& line) const {
    std::error_code ignored; // a failure shows in the mkdir below
    std::filesystem::create_directories(std::filesystem::path(folder_).parent_path(), ignored);
    // An existing folder is fine and keeps its permissions; a new one is open to the user alone.
    if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) {
        return Status::failure("cannot create " + folder_ + ": " + std::strerror(errno));
    }
    const std::string path = folder_ + "/" + fileName;
    // O_NOFOLLOW makes the open fail when the file is a symbolic link, and O_APPEND keeps the
    // earlier entries.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return Status::failure("cannot write " + path + ": " + std::strerror(errno));
    }
    const std::string text = line + "\n";
    // The mode given to open counts only for a new file, so an existing one is set to 0600 here,
    // before anything is written. A short write counts as a failure.
    bool written = ::fchmod(fd, 0600) == 0 &&
                   ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Taken before close, which may change errno.
    int error = errno;
    // close stands first so that it runs even when the write has failed.
    written = ::close(fd) == 0 && written;
    if (!written) {
        return Status::failure("cannot write " + path + ": " + std::strerror(error));
    }
    return Status::success();
}

} // namespace twk
