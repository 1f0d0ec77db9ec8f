#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace twk {

// The name of the private clipboard format that carries page text.
inline constexpr std::string_view privateClipboardFormat = "TWK_CF_TWB";

// What the clipboard holds in the two formats the editor knows.
struct ClipboardContent {
    std::optional<std::string> plainText;
    // Page text in fragment mode, from the private format.
    std::optional<std::string> pageText;
};

// The system clipboard as the editor uses it. Text is Windows-1252.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Empties the clipboard and stores both formats; false when it cannot be opened.
    virtual bool put(std::string_view plainText, std::string_view pageText) = 0;
    // The clipboard's content, or nothing when it cannot be opened.
    virtual std::optional<ClipboardContent> get() const = 0;
};

// A clipboard in memory, for tests and for running without a window system.
class MemoryClipboard : public Clipboard {
  public:
    bool put(std::string_view plainText, std::string_view pageText) override {
        if (!available_) {
            return false;
        }
        content_ = {std::string(plainText), std::string(pageText)};
        return true;
    }
    std::optional<ClipboardContent> get() const override {
        if (!available_) {
            return std::nullopt;
        }
        return content_;
    }

    // Stands for another program putting plain text only on the clipboard.
    void putPlainText(std::string_view text) { content_ = {std::string(text), std::nullopt}; }
    const ClipboardContent& content() const { return content_; }
    // An unavailable clipboard cannot be opened.
    void setAvailable(bool available) { available_ = available; }

  private:
    ClipboardContent content_;
    bool available_ = true;
};

} // namespace twk
