#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace twk {

enum class MessageIcon { none, information, exclamation, error, question };
enum class MessageButtons { ok, okCancel, yesNo, yesNoCancel, retryCancel };
enum class Answer { ok, cancel, yes, no, retry };

struct MessageRequest {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::none;
    MessageButtons buttons = MessageButtons::ok;
};

struct FileDialogRequest {
    enum class Kind { open, save };
    Kind kind = Kind::open;
    std::string title;
    std::string folder;
    // In the designer's "Description (*.ext)|*.ext;||" form.
    std::string filter;
    std::string initialName;
    bool multiple = false;
};

struct FileDialogAnswer {
    bool accepted = false;
    std::vector<std::string> paths;
};

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

struct ColourRequest {
    Rgb initial = 0;
    std::array<Rgb, 16> customColours{};
};

struct ColourAnswer {
    bool accepted = false;
    Rgb colour = 0;
    // The chooser may change the custom colours even when it is cancelled.
    std::array<Rgb, 16> customColours{};
};

enum class FontFamily { unknown, roman, swiss, modern, script, decorative };

struct FontChoice {
    std::string face;
    int pointSize = 12;
    FontFamily family = FontFamily::unknown;
    bool fixedPitch = false;
};

struct FontAnswer {
    bool accepted = false;
    FontChoice font;
};

// Every message box, file dialog, colour chooser and font chooser the designer shows goes
// through this interface, so model code never depends on a window system.
class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual Answer message(const MessageRequest& request) = 0;
    virtual FileDialogAnswer fileDialog(const FileDialogRequest& request) = 0;
    virtual ColourAnswer chooseColour(const ColourRequest& request) = 0;
    virtual FontAnswer chooseFont(const FontChoice& initial) = 0;
};

} // namespace twk
