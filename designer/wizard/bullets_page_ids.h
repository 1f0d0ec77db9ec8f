#pragma once

// The objectNames of the Bullets page's controls ("id" + resource id): per menu group the check
// box and list of its bullet, of its active items and of its selected items.

namespace twk::bulletsPageIds {

inline constexpr char menu1Bullet[] = "id1014";
inline constexpr char menu1BulletList[] = "id1018";
inline constexpr char menu1Active[] = "id1022";
inline constexpr char menu1ActiveList[] = "id1027";
inline constexpr char menu1Selected[] = "id1031";
inline constexpr char menu1SelectedList[] = "id1035";

inline constexpr char menu2Bullet[] = "id1038";
inline constexpr char menu2BulletList[] = "id1041";
inline constexpr char menu2Active[] = "id1044";
inline constexpr char menu2ActiveList[] = "id1046";
inline constexpr char menu2Selected[] = "id1048";
inline constexpr char menu2SelectedList[] = "id1050";

inline constexpr char menu3Group[] = "id1238";
inline constexpr char menu3Bullet[] = "id1054";
inline constexpr char menu3BulletList[] = "id1063";
inline constexpr char menu3Active[] = "id1072";
inline constexpr char menu3ActiveList[] = "id1078";
inline constexpr char menu3Selected[] = "id1084";
inline constexpr char menu3SelectedList[] = "id1088";

inline constexpr char loadTemplate[] = "id1183";
inline constexpr char saveTemplate[] = "id1191";

} // namespace twk::bulletsPageIds
