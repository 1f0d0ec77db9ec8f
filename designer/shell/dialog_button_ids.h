#pragma once

// The objectNames of the OK and Cancel buttons of the small dialogs ("id" + resource id).

namespace twk::dialogButtonIds {

inline constexpr char ok[] = "id1";
inline constexpr char cancel[] = "id2";

} // namespace twk::dialogButtonIds
