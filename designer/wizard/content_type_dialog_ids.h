#pragma once

// The objectNames of the Content page's type dialog and its choices ("id" + resource id).

namespace twk::contentTypeDialogIds {

inline constexpr char dialog[] = "id138";
inline constexpr char localFile[] = "id1173";
inline constexpr char webLink[] = "id1174";
inline constexpr char sitemap[] = "id1177";
inline constexpr char imageGallery[] = "id1178";

} // namespace twk::contentTypeDialogIds
