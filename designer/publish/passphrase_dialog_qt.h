#pragma once

// The question for the passphrase of an SSH key: a small dialog with a password field. The
// answer is handed to the caller only; it is never kept, logged or shown.

#include <optional>
#include <string>

class QWidget;

namespace twk {

// The passphrase typed for keyFile, or none on Cancel. Callable from any thread: off the
// user interface thread the call waits for the answer from there.
std::optional<std::string> askKeyPassphrase(QWidget* owner, const std::string& keyFile);

} // namespace twk
