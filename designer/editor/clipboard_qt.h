#pragma once

#include "designer/editor/clipboard.h"

#include <QByteArray>

class QClipboard;

namespace twk {

// The Clipboard over the system clipboard: plain text as text/plain with the system's line
// ends, page text under a MIME type of our own that stands for the private format.
class QtClipboard : public Clipboard {
  public:
    static constexpr const char* pageTextMimeType = "application/x-twk-cf-twb";
    // Marks each copy with a unique number, so the clipboard can tell its own copy from any
    // other, also from another window of this program.
    static constexpr const char* copyMarkMimeType = "application/x-twk-copy-mark";

    explicit QtClipboard(QClipboard& clipboard) : clipboard_(clipboard) {}

    bool put(std::string_view plainText, std::string_view pageText) override;
    std::optional<ClipboardContent> get() const override;
    bool holdsOwnCopy() const override;

  private:
    QClipboard& clipboard_;
    QByteArray lastMark_;
};

} // namespace twk
