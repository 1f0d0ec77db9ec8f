#pragma once

#include <string>

namespace twk {

// The four byte counters of a transfer, in the order of the dialog's fields.
enum class TransferCounter { sent, skipped, total, removed };

// Where an upload shows its progress: the status text and the counter fields of the file
// transfer dialog, or the lines the twk command prints. Called on the upload's thread.
class TransferProgress {
  public:
    virtual ~TransferProgress() = default;
    virtual void showStatus(const std::string& text) = 0;
    virtual void showCounter(TransferCounter counter, const std::string& text) = 0;
};

} // namespace twk
