#pragma once

#include <QIcon>

namespace twk {

// The toolbar icon of an editor command (16 x 15 pixels): the desktop theme's where it has
// one, else drawn here; the paragraph formats are letter icons. A null icon for commands
// without a toolbar button.
QIcon editorIcon(int commandId);

} // namespace twk
