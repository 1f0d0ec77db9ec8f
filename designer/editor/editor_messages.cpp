#include "designer/editor/editor_messages.h"

#include <array>

namespace twk {
namespace {

constexpr const char* editorCaption = "TWK Editor";

struct MessageText {
    const char* text;
    const char* caption;
    MessageIcon icon;
};

constexpr const char* retry = "\nPlease adjust your current selection and retry.";

// Indexed by EditorMessage.
const std::array<MessageText, 13> messages = {{
    {"Can only Cut or Copy HOLE images.", editorCaption, MessageIcon::exclamation},
    {"Can only Cut or Copy HOLE links.", editorCaption, MessageIcon::exclamation},
    {"Can not paste INTO an image.", editorCaption, MessageIcon::exclamation},
    {"Can not paste INTO an link.", editorCaption, MessageIcon::exclamation},
    {"Operation allowed for HOLE images only.", editorCaption, MessageIcon::exclamation},
    {"Operation allowed for HOLE links only.", editorCaption, MessageIcon::exclamation},
    {"selection must not overlap links!", "", MessageIcon::none},
    {"cannot insert a newline into a link!", "", MessageIcon::none},
    {"Cannot insert a link into a multiline selection!", "", MessageIcon::none},
    {"Error in Open TWP-File", "", MessageIcon::none},
    {"Error in Read TWP-File", "", MessageIcon::none},
    {"Error in Write TWP-File", "", MessageIcon::none},
    {"CRTFBuffer::OnRead", "", MessageIcon::none},
}};

bool asksToRetry(EditorMessage message) {
    return message <= EditorMessage::wholeLinkOnly;
}

} // namespace

MessageRequest editorMessage(EditorMessage message) {
    const MessageText& m = messages[static_cast<std::size_t>(message)];
    std::string text = m.text;
    if (asksToRetry(message)) {
        text += retry;
    }
    return MessageRequest{text, m.caption, m.icon, MessageButtons::ok};
}

MessageRequest plainMessage(std::string text) {
    return MessageRequest{std::move(text), "", MessageIcon::none, MessageButtons::ok};
}

} // namespace twk
