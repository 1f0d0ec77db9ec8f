#pragma once

#include <cstdint>
#include <string>

namespace twk {

// The link dialog's input: the current target and window flag, and whether a link is edited.
struct LinkDialogRequest {
    std::string target;
    std::int32_t newWindow = 0;
    bool editing = false;

    bool operator==(const LinkDialogRequest&) const = default;
};

struct LinkDialogAnswer {
    bool accepted = false;
    std::string target;
    std::int32_t newWindow = 0;
};

struct ImageDialogAnswer {
    bool accepted = false;
    // The image file name in the user-files folder.
    std::string name;
};

// Which of the editor's dialogs is shown over the editor.
enum class ShownDialog { none, link, image };

// The link and image dialogs the Link and Image commands open (modal: each call returns when
// the dialog closes).
class EditorDialogs {
  public:
    virtual ~EditorDialogs() = default;
    virtual LinkDialogAnswer askLink(const LinkDialogRequest& request) = 0;
    // inputPath: the image file to start from, empty for a new image.
    virtual ImageDialogAnswer askImage(const std::string& inputPath) = 0;
};

} // namespace twk
