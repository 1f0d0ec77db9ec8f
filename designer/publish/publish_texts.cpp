/*
 * Builds the upload messages that depend on run-time values. One function puts a name into a fixed
 * pattern; the other two compose the texts on a server's identity from shared helpers, choosing
 * the wording for a certificate or a host key by the connection kind.
 */
#include "designer/publish/publish_texts.h"

namespace twk::publish_texts {

// Only the first "%s" is replaced, as plain text, so a "%" in the name does no harm. A pattern
// without the marker comes back unchanged.
std::string withName(std::string_view pattern, std::string_view name) {
    std::string text(pattern);
    if (std::size_t marker = text.find("%s"); marker != std::string::npos) {
        text.replace(marker, 2, name);
    }
    return text;
}

} // namespace twk::publish_texts

namespace twk::publish_texts {
namespace {

std::string serverName(const ServerIdentity& server) {
    return server.host + ":" + std::to_string(server.port);
}

// The lines that name what the server showed.
std::string identityLines(const ServerIdentity& server) {
    // Every kind other than SFTP counts as showing a certificate; the two texts below make the
    // same choice and must stay in step with this one.
    const bool certificate = server.kind != ConnectionKind::sftp;
    return std::string(certificate ? "Certificate: " : "Host key type: ") + server.subject +
           "\r\nSHA-256 fingerprint: " + server.fingerprint;
}

} // namespace

std::string identityOffer(const ServerIdentity& server) {
    const bool certificate = server.kind != ConnectionKind::sftp;
    return "The identity of the server " + serverName(server) +
           " could not be verified: " + server.reason + ".\r\n\r\n" + identityLines(server) +
           "\r\n\r\nCompare the fingerprint with the one your host tells you. Trust exactly "
           "this " +
           (certificate ? "certificate" : "host key") + " for this server from now on?";
}

std::string identityChangedWarning(const ServerIdentity& server) {
    const bool certificate = server.kind != ConnectionKind::sftp;
    return std::string("WARNING: the ") + (certificate ? "certificate" : "host key") +
           " of the server " + serverName(server) +
           " has CHANGED since you trusted it. Someone may be listening in on the connection, "
           "or the host has changed its " +
           (certificate ? "certificate" : "key") + ".\r\n\r\n" + identityLines(server) +
           "\r\n\r\nNothing was sent. Ask your host whether the change is theirs before you "
           "remove the old entry from your trusted servers.";
}

} // namespace twk::publish_texts
