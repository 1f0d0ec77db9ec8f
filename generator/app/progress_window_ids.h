#pragma once

// The objectNames of the generator's progress window controls ("id" + resource id).
namespace twk::generator::progressWindowIds {

inline constexpr char text[] = "id1004";
inline constexpr char ok[] = "id1";
inline constexpr char cancel[] = "id2";

} // namespace twk::generator::progressWindowIds
