/*
 * Gives the page's widgets fixed names as compile-time strings, so that code which sets a name and
 * code which looks a widget up by it share one spelling. The constants are inline, so the header
 * can be included in several source files without duplicate definitions. The values differ from
 * one another, and a new one must too, or a search by name could find the wrong widget.
 */
#pragma once

// The objectNames of the Colors & Fonts page's controls ("id" + resource id): each colour sample
// with the buttons of its text and background colour, the background image and the fonts.

namespace twk::colorsFontsPageIds {

inline constexpr char headerSample[] = "id1051";
inline constexpr char headerText[] = "id1052";
inline constexpr char headerBackground[] = "id1053";

// Each menu group has nine names: sample, text and background for its normal, active and selected
// items.
inline constexpr char menu1Sample[] = "id1055";
inline constexpr char menu1Text[] = "id1065";
inline constexpr char menu1Background[] = "id1073";
inline constexpr char menu1ActiveSample[] = "id1079";
inline constexpr char menu1ActiveText[] = "id1085";
inline constexpr char menu1ActiveBackground[] = "id1089";
inline constexpr char menu1SelectedSample[] = "id1095";
inline constexpr char menu1SelectedText[] = "id1097";
inline constexpr char menu1SelectedBackground[] = "id1098";

inline constexpr char menu2Sample[] = "id1099";
inline constexpr char menu2Text[] = "id1100";
inline constexpr char menu2Background[] = "id1101";
inline constexpr char menu2ActiveSample[] = "id1102";
inline constexpr char menu2ActiveText[] = "id1103";
inline constexpr char menu2ActiveBackground[] = "id1104";
inline constexpr char menu2SelectedSample[] = "id1105";
inline constexpr char menu2SelectedText[] = "id1106";
inline constexpr char menu2SelectedBackground[] = "id1107";

// The numbers follow no pattern that could be computed: the sample here is 1133, above its text
// 1129 and background 1131, while the second group simply counts from 1099 to 1107. Use the
// constants, not offsets.
inline constexpr char menu3Sample[] = "id1133";
inline constexpr char menu3Text[] = "id1129";
inline constexpr char menu3Background[] = "id1131";
inline constexpr char menu3ActiveSample[] = "id1138";
inline constexpr char menu3ActiveText[] = "id1134";
inline constexpr char menu3ActiveBackground[] = "id1136";
inline constexpr char menu3SelectedSample[] = "id1155";
inline constexpr char menu3SelectedText[] = "id1140";
inline constexpr char menu3SelectedBackground[] = "id1143";

inline constexpr char headline1Sample[] = "id1110";
inline constexpr char headline1Text[] = "id1113";
inline constexpr char headline2Sample[] = "id1117";
inline constexpr char headline2Text[] = "id1119";
inline constexpr char paragraphSample[] = "id1121";
inline constexpr char paragraphText[] = "id1123";
// The link has a sample and a text colour like the other three, but no font entry below.
inline constexpr char linkSample[] = "id1125";
inline constexpr char linkText[] = "id1127";
// The one background button of the four text samples.
inline constexpr char textBackground[] = "id1115";

inline constexpr char useBackgroundImage[] = "id1150";
inline constexpr char backgroundImage[] = "id1180";
inline constexpr char chooseBackgroundImage[] = "id1182";

inline constexpr char headline1Font[] = "id1201";
inline constexpr char headline2Font[] = "id1196";
inline constexpr char paragraphFont[] = "id1192";

// bulletsPageIds has constants of the same two names with other values, 1183 and 1191. Code that
// uses both headers must qualify them, since opening both namespaces would make the names
// ambiguous.
inline constexpr char loadTemplate[] = "id1187";
inline constexpr char saveTemplate[] = "id1207";

} // namespace twk::colorsFontsPageIds
