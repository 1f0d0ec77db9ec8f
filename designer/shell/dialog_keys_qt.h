#pragma once

// Enter and Escape in the designer's windows: where a window has no default button and no
// cancel action for them, they do nothing (Qt would otherwise click the first button or close
// the dialog).

class QKeyEvent;

namespace twk {

// Accepts the event and returns true when it is Enter or Escape; the caller then stops.
bool swallowEnterAndEscape(QKeyEvent* event);

} // namespace twk
