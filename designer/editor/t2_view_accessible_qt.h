#pragma once

namespace twk {

// Makes assistive tools see the editor view through an accessible interface that reads the
// text, the caret and the selection but offers no editable-text operations: text that the
// tools insert or delete would bypass the format buffer. Installing more than once is harmless.
void installAccessibleViewFactory();

} // namespace twk
