#pragma once

// Enter and Escape in the designer's windows: where a window has no default button and no
// cancel action for them, they do nothing (Qt would otherwise click the first button or close
// the dialog).

class QDialog;
class QDialogButtonBox;
class QKeyEvent;

namespace twk {

// The OK and Cancel buttons of a small dialog ("id1", "id2"): no button is an auto-default
// one, OK is the default, so Enter confirms and Escape cancels; they accept and reject it.
QDialogButtonBox* okCancelButtons(QDialog& dialog);

// Accepts the event and returns true when it is Enter or Escape; the caller then stops.
bool swallowEnterAndEscape(QKeyEvent* event);

} // namespace twk
