#pragma once

#include "common/status.h"
#include "designer/publish/connection_kind.h"

#include <optional>
#include <string>
#include <string_view>

namespace twk {

// A server whose certificate or host key did not check out, as the user is shown it.
struct ServerIdentity {
    ConnectionKind kind = ConnectionKind::ftps;
    std::string host;
    int port = 0;
    // "SHA256:" and the unpadded base64 of the SHA-256 of the host key (as ssh shows it), or
    // the SHA-256 of the certificate as colon-separated hexadecimal pairs.
    std::string fingerprint;
    std::string subject; // the certificate's subject, or the host key's type
    std::string reason;  // why it did not verify
    // True when an identity trusted before has changed: refused, never offered.
    bool changed = false;
    // What trusting it stores: the certificate's public key pin ("sha256//base64") or the
    // host key line ("ssh-ed25519 AAAA...").
    std::string trustValue;
};

// The SHA-256 of bytes as ssh prints a host key fingerprint: "SHA256:" + unpadded base64.
std::string sshFingerprint(std::string_view keyBlob);
// The SHA-256 of bytes as upper-case hexadecimal pairs separated by colons.
std::string hexFingerprint(std::string_view bytes);
// Whether a fingerprint the user typed names the same one: case and colons of the hexadecimal
// form do not matter; the "SHA256:" form is compared exactly.
bool sameFingerprint(std::string_view typed, std::string_view fingerprint);

std::string base64Encode(std::string_view bytes, bool padded = true);
std::optional<std::string> base64Decode(std::string_view text);

// The certificate's bytes (DER) from its PEM text.
std::optional<std::string> derFromPem(std::string_view pem);
// The pin of a certificate's public key for libcurl: "sha256//" + base64 of the SHA-256 of
// its SubjectPublicKeyInfo. None when the bytes are no certificate.
std::optional<std::string> publicKeyPin(std::string_view der);

// The servers the user chose to trust, in two files of the user's configuration folder
// (created 0600): "trusted-servers" with one "host:port pin fingerprint" line per FTPS
// server, and "known_hosts" in ssh's own format for SFTP servers.
class ServerTrust {
  public:
    explicit ServerTrust(std::string folder);

    const std::string& folder() const { return folder_; }
    std::string knownHostsPath() const;

    // The pin stored for an FTPS server.
    std::optional<std::string> certificatePin(const std::string& host, int port) const;
    // Stores the identity (a certificate pin or a host key) for its server.
    Status trust(const ServerIdentity& identity) const;

  private:
    Status appendLine(const std::string& fileName, const std::string& line) const;

    std::string folder_;
};

// The known-hosts name of a server: "host", or "[host]:port" off port 22.
std::string knownHostsName(const std::string& host, int port);

} // namespace twk
