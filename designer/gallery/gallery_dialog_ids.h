/*
 * Gives the gallery dialog's widgets names that the dialog and any code looking them up with
 * findChild() can share. Each name must stay unique within the dialog, because such a lookup
 * returns a single match.
 */
#pragma once

// The objectNames of the gallery dialog and its controls ("id" + resource id).

namespace twk::galleryDialogIds {

inline constexpr char dialog[] = "id142";
inline constexpr char headline[] = "id1060";
inline constexpr char thumbsPerLine[] = "id1212";
inline constexpr char placement[] = "id1214";
inline constexpr char thumbSize[] = "id1216";
inline constexpr char imageSize[] = "id1218";
// The group box whose title carries the number of images.
inline constexpr char imagesGroup[] = "id1221";
inline constexpr char list[] = "id1219";
inline constexpr char description[] = "id1092";
inline constexpr char up[] = "id1184";
inline constexpr char down[] = "id1189";
inline constexpr char add[] = "id1194";
inline constexpr char deleteImage[] = "id1199";
inline constexpr char deleteAll[] = "id1204";
inline constexpr char previous[] = "id1070";
inline constexpr char next[] = "id1075";
inline constexpr char close[] = "id1082";
inline constexpr char renameGallery[] = "id3";
inline constexpr char deleteGallery[] = "id4";
inline constexpr char ok[] = "id1210";
inline constexpr char cancel[] = "id5";
// The status label and the progress bar are hidden until a run replaces the buttons with them.
inline constexpr char status[] = "id1222";
inline constexpr char progress[] = "id1220";

} // namespace twk::galleryDialogIds
