#pragma once

#include "designer/editor/clipboard.h"

class QClipboard;

namespace twk {

// The Clipboard over the system clipboard: plain text as text/plain with the system's line
// ends, page text under a MIME type of our own that stands for the private format.
class QtClipboard : public Clipboard {
  public:
    static constexpr const char* pageTextMimeType = "application/x-twk-cf-twb";

    explicit QtClipboard(QClipboard& clipboard) : clipboard_(clipboard) {}

    bool put(std::string_view plainText, std::string_view pageText) override;
    std::optional<ClipboardContent> get() const override;

  private:
    QClipboard& clipboard_;
};

} // namespace twk
