#pragma once

// The objectNames of the wizard sheet's own buttons ("id" + command id).

namespace twk::propertySheetIds {

inline constexpr char generate[] = "id32968";
inline constexpr char view[] = "id32969";

} // namespace twk::propertySheetIds
