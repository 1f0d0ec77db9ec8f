/*
 * Turns an EditorMessage into the request a prompter shows. The enumerator's value is the index
 * into one constant table of text, caption and icon, so the table must keep the order of the enum.
 * The refusals about HOLE images and links get a second line that asks for a retry; the other
 * fixed messages stay as listed. Each request built here has just an OK button.
 */
#include "designer/editor/editor_messages.h"

#include "common/translatable.h"

#include <array>

namespace twk {
namespace {

constexpr const char* editorCaption = TWK_TRANSLATABLE("twk::Messages", "TWK Editor");

struct MessageText {
    const char* text;
    const char* caption;
    MessageIcon icon;
};

constexpr const char* retry =
    TWK_TRANSLATABLE("twk::Messages", "Please adjust your current selection and retry.");

// Indexed by EditorMessage.
const std::array<MessageText, 13> messages = {{
    {TWK_TRANSLATABLE("twk::Messages", "Can only Cut or Copy HOLE images."), editorCaption,
     MessageIcon::exclamation},
    {TWK_TRANSLATABLE("twk::Messages", "Can only Cut or Copy HOLE links."), editorCaption,
     MessageIcon::exclamation},
    {TWK_TRANSLATABLE("twk::Messages", "Can not paste INTO an image."), editorCaption,
     MessageIcon::exclamation},
    {TWK_TRANSLATABLE("twk::Messages", "Can not paste INTO an link."), editorCaption,
     MessageIcon::exclamation},
    {TWK_TRANSLATABLE("twk::Messages", "Operation allowed for HOLE images only."), editorCaption,
     MessageIcon::exclamation},
    {TWK_TRANSLATABLE("twk::Messages", "Operation allowed for HOLE links only."), editorCaption,
     MessageIcon::exclamation},
    {TWK_TRANSLATABLE("twk::Messages", "selection must not overlap links!"), "", MessageIcon::none},
    {TWK_TRANSLATABLE("twk::Messages", "cannot insert a newline into a link!"), "",
     MessageIcon::none},
    {TWK_TRANSLATABLE("twk::Messages", "Cannot insert a link into a multiline selection!"), "",
     MessageIcon::none},
    {TWK_TRANSLATABLE("twk::Messages", "Error in Open TWP-File"), "", MessageIcon::none},
    {TWK_TRANSLATABLE("twk::Messages", "Error in Read TWP-File"), "", MessageIcon::none},
    {TWK_TRANSLATABLE("twk::Messages", "Error in Write TWP-File"), "", MessageIcon::none},
    {"CRTFBuffer::OnRead", "", MessageIcon::none},
}};

// Compares by the order of the enum: cutCopyImage to wholeLinkOnly, the first six, get the retry
// line. An enumerator inserted among them would get it as well.
bool asksToRetry(EditorMessage message) {
    return message <= EditorMessage::wholeLinkOnly;
}

} // namespace

MessageRequest editorMessage(EditorMessage message) {
    // The index is not checked, so a new enumerator needs its entry in the table at the same
    // place.
    const MessageText& m = messages[static_cast<std::size_t>(message)];
    std::string text = m.text;
    if (asksToRetry(message)) {
        text += "\n";
        text += retry;
    }
    return MessageRequest{text, m.caption, m.icon, MessageButtons::ok};
}

MessageRequest plainMessage(std::string text) {
    return MessageRequest{std::move(text), "", MessageIcon::none, MessageButtons::ok};
}

} // namespace twk
