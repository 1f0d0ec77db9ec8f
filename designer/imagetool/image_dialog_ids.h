#pragma once

// The objectNames of the image tool dialog CImgDialog and its controls ("id" + resource id).

namespace twk::imageToolIds {

inline constexpr char dialog[] = "id137";
inline constexpr char input[] = "id1159";
inline constexpr char select[] = "id1154";
inline constexpr char sizeLine[] = "id1158";
inline constexpr char convert[] = "id1148";
inline constexpr char output[] = "id1166";
inline constexpr char rename[] = "id1175";
inline constexpr char ok[] = "id1";
inline constexpr char cancel[] = "id2";
inline constexpr char jpg[] = "id1160";
inline constexpr char png[] = "id1161";
inline constexpr char width[] = "id1167";
inline constexpr char widthSpin[] = "id1163";
inline constexpr char height[] = "id1068";
inline constexpr char heightSpin[] = "id1164";
inline constexpr char keepAspect[] = "id1162";

} // namespace twk::imageToolIds
