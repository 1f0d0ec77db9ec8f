#pragma once

// Node ids of the site tree: "root", then "m" + position (layer 1), parent + "m" + position
// (layer 2), parent + "s" + position (layer 3), parent + position (layer 4). Positions are one
// digit, 1 to 9. The same length rules also give the children of a temporary id ("x2").

#include <string>
#include <string_view>

namespace twk {

constexpr std::string_view rootId = "root";
// Children of one node.
constexpr int maxTreeChildren = 9;
// Depth of the deepest node, counting the root as 1.
constexpr int maxTreeDepth = 5;

// The id of the child at position (1 to 9) of parentId.
std::string childId(std::string_view parentId, int position);
// 1 for the root, 2 for "m3", 3 for "m3m1", 4 for "m3m1s2", 5 for "m3m1s25".
int depthOf(std::string_view id);
// The parent's id; the root has none (empty).
std::string parentIdOf(std::string_view id);
// The position among the siblings (the last digit); 0 for the root.
int positionOf(std::string_view id);
// The output page of a node: "f10000.htm" for the root, else id + "_1.htm".
std::string pageNameOf(std::string_view id);

} // namespace twk
