/*
 * Supplies the object names as inline constants, so that the code that names a widget and the code
 * that looks it up share one spelling.
 */
#pragma once

// The objectNames of the Content page and its controls ("id" + resource id).

namespace twk::contentPageIds {

// Keep each value unique within the page: a lookup by object name that returns a single widget
// could otherwise pick the wrong one.
inline constexpr char page[] = "id131";
inline constexpr char tree[] = "id1005";
inline constexpr char rename[] = "id1217";
inline constexpr char addSibling[] = "id1200";
inline constexpr char addChild[] = "id1205";
inline constexpr char moveForward[] = "id1208";
inline constexpr char moveBack[] = "id1209";
inline constexpr char moveToParentLayer[] = "id1211";
inline constexpr char moveIntoSibling[] = "id1213";
inline constexpr char deleteNode[] = "id1215";
inline constexpr char expandAll[] = "id1185";
inline constexpr char collapseAll[] = "id1195";
inline constexpr char editorPage[] = "id1142";
inline constexpr char otherContent[] = "id1149";
inline constexpr char pageEditor[] = "id1074";
inline constexpr char typeLabel[] = "id1171";
inline constexpr char typeText[] = "id1058";
inline constexpr char changeType[] = "id1081";
inline constexpr char settingsLabel[] = "id1172";
inline constexpr char settingsText[] = "id1091";
inline constexpr char changeSettings[] = "id1087";

} // namespace twk::contentPageIds
