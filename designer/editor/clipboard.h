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
    // Whether the clipboard still holds what this clipboard's last put stored: nothing else
    // (another program, another window of this one) has replaced it since.
    virtual bool holdsOwnCopy() const = 0;
};

// A clipboard in memory, for tests and for running without a window system.
class MemoryClipboard : public Clipboard {
  public:
    bool put(std::string_view plainText, std::string_view pageText) override {
        if (!available_) {
            return false;
        }
        content_ = {std::string(plainText), std::string(pageText)};
        own_ = true;
        return true;
    }
    std::optional<ClipboardContent> get() const override {
        if (!available_) {
            return std::nullopt;
        }
        return content_;
    }
    bool holdsOwnCopy() const override { return available_ && own_; }

    // Stands for another program putting plain text only on the clipboard.
    void putPlainText(std::string_view text) { putFromElsewhere(text, std::nullopt); }
    // Stands for another program (another editor) putting these formats on the clipboard.
    void putFromElsewhere(std::string_view plainText, std::optional<std::string> pageText) {
        content_ = {std::string(plainText), std::move(pageText)};
        own_ = false;
    }
    const ClipboardContent& content() const { return content_; }
    // An unavailable clipboard cannot be opened.
    void setAvailable(bool available) { available_ = available; }

  private:
    ClipboardContent content_;
    bool own_ = false;
    bool available_ = true;
};

} // namespace twk
