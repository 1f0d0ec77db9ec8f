#pragma once

// The object names of the file transfer dialog's controls: the resource ids of dialog 136
// as "id" + number, and names of our own for the controls added since.
namespace twk::transferDialogIds {

inline constexpr char dialog[] = "id136";
inline constexpr char server[] = "id1108";
inline constexpr char user[] = "id1111";
inline constexpr char password[] = "id1114";
inline constexpr char passive[] = "id1120";
inline constexpr char root[] = "id1116";
inline constexpr char onlyNewer[] = "id1126";
inline constexpr char status[] = "id1124";
inline constexpr char bytesSent[] = "id1223";
inline constexpr char bytesSkipped[] = "id1224";
inline constexpr char total[] = "id1225";
inline constexpr char bytesRemoved[] = "id1226";
inline constexpr char updateSite[] = "id1122";
inline constexpr char close[] = "id3";
inline constexpr char enterSink[] = "id1";
inline constexpr char connectionKind[] = "connectionKind";
inline constexpr char showChanges[] = "showChanges";
inline constexpr char passphraseDialog[] = "passphraseDialog";
inline constexpr char passphrase[] = "passphrase";
inline constexpr char passwordNotice[] = "passwordNotice";

} // namespace twk::transferDialogIds
