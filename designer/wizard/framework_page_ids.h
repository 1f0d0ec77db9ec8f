#pragma once

// The objectNames of the Framework page's controls ("id" + resource id).

namespace twk::frameworkPageIds {

inline constexpr char frameworks[] = "id1000";
inline constexpr char preview[] = "id1007";
inline constexpr char description[] = "id1093";
inline constexpr char homeButtonImage[] = "id1057";
inline constexpr char changeHomeButtonImage[] = "id1135";
inline constexpr char infoText[] = "id1076";
inline constexpr char changeInfoText[] = "id1139";
inline constexpr char headerImage[] = "id1067";
inline constexpr char changeHeaderImage[] = "id1137";

} // namespace twk::frameworkPageIds
