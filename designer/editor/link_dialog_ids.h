#pragma once

// The objectNames of the page editor's link dialog CLinkDialog and its controls ("id" +
// resource id).

namespace twk::linkDialogIds {

inline constexpr char dialog[] = "id153";
inline constexpr char pageLink[] = "id1001";
inline constexpr char localLink[] = "id1008";
inline constexpr char externalLink[] = "id1003";
inline constexpr char mailLink[] = "id1016";
inline constexpr char pageList[] = "id1006";
inline constexpr char localFile[] = "id1010";
inline constexpr char select[] = "id1179";
inline constexpr char localHint[] = "id1042";
inline constexpr char webAddress[] = "id1012";
inline constexpr char webHint[] = "id1036";
inline constexpr char mailAddress[] = "id1020";
inline constexpr char mailHint[] = "id1039";
inline constexpr char sameWindow[] = "id1025";
inline constexpr char newWindow[] = "id1029";
inline constexpr char ok[] = "id1";
inline constexpr char cancel[] = "id2";

} // namespace twk::linkDialogIds
