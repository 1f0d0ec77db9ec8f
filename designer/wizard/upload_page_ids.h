#pragma once

// The objectNames of the Upload & Other page and its controls ("id" + resource id).

namespace twk::uploadPageIds {

inline constexpr char page[] = "id132";
inline constexpr char author[] = "id1083";
inline constexpr char language[] = "id1062";
inline constexpr char keywords[] = "id1071";
inline constexpr char description[] = "id1077";
inline constexpr char saveInEditor[] = "id1147";
inline constexpr char generateBeforeBrowser[] = "id1153";
inline constexpr char generateBeforeUpload[] = "id1157";
inline constexpr char charset[] = "id1227";
inline constexpr char transfer[] = "id1019";
inline constexpr char loadProject[] = "id1032";
inline constexpr char saveProject[] = "id1028";
inline constexpr char version[] = "id1176";
inline constexpr char homePage[] = "id1015";
inline constexpr char generate[] = "id1009";
inline constexpr char view[] = "id1011";
// Pages for phones and current browsers, and the address the site is published at.
inline constexpr char generateModern[] = "id1250";
inline constexpr char siteAddress[] = "id1251";

} // namespace twk::uploadPageIds
