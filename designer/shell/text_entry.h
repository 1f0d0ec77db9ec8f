#pragma once

// The one-line text dialog (caption, label, prefilled text) that the designer uses for names
// and short texts. The Qt dialog implements it; model code and tests use the interface.

#include <optional>
#include <string>

namespace twk {

struct TextEntryRequest {
    std::string caption;
    std::string label;
    std::string text;
};

class TextEntry {
  public:
    virtual ~TextEntry() = default;
    // The text on OK; none on Cancel.
    virtual std::optional<std::string> enterText(const TextEntryRequest& request) = 0;
};

} // namespace twk
