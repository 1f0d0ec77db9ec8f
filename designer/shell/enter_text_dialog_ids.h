#pragma once

// The objectNames of the text entry dialog CDlgEnterText's controls ("id" + resource id).

namespace twk::enterTextDialogIds {

inline constexpr char label[] = "id1203";
inline constexpr char edit[] = "id1061";

} // namespace twk::enterTextDialogIds
