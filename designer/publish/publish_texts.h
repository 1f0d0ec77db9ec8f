#pragma once

#include "common/translatable.h"
#include "designer/publish/server_identity.h"

#include <array>
#include <string>
#include <string_view>

// The texts the upload shows: message boxes, error contexts and status lines. A "%s" stands
// for the one name that withName puts in.
namespace twk::publish_texts {

inline constexpr std::string_view agentName = "KV FTP Client";
inline constexpr std::string_view applicationTitle = "Korvala Tarnwick";

// Message boxes of Connect and of the address check.
inline constexpr std::string_view noSession = TWK_TRANSLATABLE(
    "twk::Messages", "Cannot open an Internet Session.  Please check your internet configuration.");
inline constexpr std::string_view invalidUrl =
    TWK_TRANSLATABLE("twk::Messages", "Please enter a valid FTP URL");
inline constexpr std::string_view connectionHint =
    "\r\nAlso: make sure your modem is turn on and there is an active line available.";
inline constexpr std::string_view connectionFailedWithoutText =
    "An exception occurred when attempting to create an FTP connection.\r\n  Please check your "
    "internet configuration and make sure your environment\r\n is set up with WININET.DLL in "
    "the path.";

// Error reports.
inline constexpr std::string_view errorTitle = TWK_TRANSLATABLE("twk::Messages", "FTP Error");
inline constexpr std::string_view sessionErrorTitle =
    TWK_TRANSLATABLE("twk::Messages", "FTP Error (KvInetSession)");
inline constexpr std::string_view noSystemText = "Fatal: access denied or connection lost.\n";

// Error contexts.
inline constexpr std::string_view changeFolderFailed =
    TWK_TRANSLATABLE("twk::Messages", "Error while changing to folder '%s'");
inline constexpr std::string_view listFailed =
    TWK_TRANSLATABLE("twk::Messages", "Error while FtpFindFile '%s'");
inline constexpr std::string_view sendFailed =
    TWK_TRANSLATABLE("twk::Messages", "Error while sending file '%s'");
inline constexpr std::string_view deleteFailed =
    TWK_TRANSLATABLE("twk::Messages", "Error while removing file '%s'");
inline constexpr std::string_view createFolderFailed =
    TWK_TRANSLATABLE("twk::Messages", "Error creating directory %s (do you have permission?)");
inline constexpr std::string_view createQuotedFolderFailed =
    TWK_TRANSLATABLE("twk::Messages", "Error creating directory '%s' (do you have permission?)");
inline constexpr std::string_view enterCreatedFolderFailed =
    TWK_TRANSLATABLE("twk::Messages", "Error while cwd '%s' (do you have permission?)");
inline constexpr std::string_view removeFolderFailed =
    TWK_TRANSLATABLE("twk::Messages", "Error removing directory '%s'");
inline constexpr std::string_view readLocalFolderFailed =
    TWK_TRANSLATABLE("twk::Messages", "Error while reading local folder '%s'");

// A server whose identity did not check out, and a refused log-in.
inline constexpr std::string_view identityTitle =
    TWK_TRANSLATABLE("twk::Messages", "FTP Server Identity");
inline constexpr std::string_view loginRefused =
    TWK_TRANSLATABLE("twk::Messages", "Login refused by '%s'");
inline constexpr std::string_view trustNotStored =
    TWK_TRANSLATABLE("twk::Messages", "Cannot store the trust in '%s'");
inline constexpr std::string_view passphraseMissing =
    TWK_TRANSLATABLE("twk::Messages", "The SSH key '%s' needs its passphrase, and none was given.");
// The offer to trust an unverified server from now on, with its fingerprint and subject.
std::string identityOffer(const ServerIdentity& server);
// The warning for a server whose certificate or host key changed since it was trusted.
std::string identityChangedWarning(const ServerIdentity& server);

// The question for a missing component of the remote root.
inline constexpr std::string_view createFolderQuestion =
    TWK_TRANSLATABLE("twk::Messages", "Directory %s does no exist. Create?");
inline constexpr std::string_view createFolderQuestionTitle =
    TWK_TRANSLATABLE("twk::Messages", "directory not found");

// The messages that carry a name, for showing them in the user's language.
inline constexpr std::array<std::string_view, 13> messagePatterns = {changeFolderFailed,
                                                                     listFailed,
                                                                     sendFailed,
                                                                     deleteFailed,
                                                                     createFolderFailed,
                                                                     createQuotedFolderFailed,
                                                                     enterCreatedFolderFailed,
                                                                     removeFolderFailed,
                                                                     readLocalFolderFailed,
                                                                     loginRefused,
                                                                     trustNotStored,
                                                                     passphraseMissing,
                                                                     createFolderQuestion};

// Status texts.
inline constexpr std::string_view connecting =
    TWK_TRANSLATABLE("twk::CDlgFileTransfer", "connecting...");
inline constexpr std::string_view connected =
    TWK_TRANSLATABLE("twk::CDlgFileTransfer", "connected");
inline constexpr std::string_view sending =
    TWK_TRANSLATABLE("twk::CDlgFileTransfer", "sending file %s ...");
inline constexpr std::string_view skipping =
    TWK_TRANSLATABLE("twk::CDlgFileTransfer", "skipping file %s (up to date)");
inline constexpr std::string_view runFailed =
    TWK_TRANSLATABLE("twk::CDlgFileTransfer", "operation failed!");
inline constexpr std::string_view runSucceeded =
    TWK_TRANSLATABLE("twk::CDlgFileTransfer", "terminated successfully");
// The status texts that carry a name.
inline constexpr std::array<std::string_view, 2> statusPatterns = {sending, skipping};

// The pattern with its "%s" replaced by name.
std::string withName(std::string_view pattern, std::string_view name);

} // namespace twk::publish_texts
