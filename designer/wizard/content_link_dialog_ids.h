#pragma once

// The objectNames of the Content page's link settings dialog and its controls ("id" + resource id).

namespace twk::contentLinkDialogIds {

inline constexpr char dialog[] = "id140";
inline constexpr char label[] = "id1198";
inline constexpr char edit[] = "id1059";

} // namespace twk::contentLinkDialogIds
