#pragma once

#include "designer/shell/prompter.h"

namespace twk {

// Every fixed message the editor's model shows.
enum class EditorMessage {
    cutCopyImage,
    cutCopyLink,
    pasteImage,
    pasteLink,
    wholeImageOnly,
    wholeLinkOnly,
    overlapLinks,
    newlineInLink,
    multilineLink,
    openError,
    readError,
    writeError,
    formatRefused,
};

MessageRequest editorMessage(EditorMessage message);

// A message box without caption, as the integrity checks show them.
MessageRequest plainMessage(std::string text);

// The pair of refusals one command family shows when a selection end lies strictly inside an
// image or a link (images are tested first).
struct HoleRefusal {
    EditorMessage image;
    EditorMessage link;
};
inline constexpr HoleRefusal cutCopyRefusal{EditorMessage::cutCopyImage,
                                            EditorMessage::cutCopyLink};
inline constexpr HoleRefusal pasteRefusal{EditorMessage::pasteImage, EditorMessage::pasteLink};
inline constexpr HoleRefusal operationRefusal{EditorMessage::wholeImageOnly,
                                              EditorMessage::wholeLinkOnly};

} // namespace twk
