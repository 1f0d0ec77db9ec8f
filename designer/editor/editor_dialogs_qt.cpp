/*
 * Forwards link requests to runLinkDialog and image requests to the hook given at construction.
 */
#include "designer/editor/editor_dialogs_qt.h"

#include "designer/editor/link_dialog_qt.h"

namespace twk {

LinkDialogAnswer QtEditorDialogs::askLink(const LinkDialogRequest& request) {
    return runLinkDialog(request, prompter_, parent_);
}

ImageDialogAnswer QtEditorDialogs::askImage(const std::string& inputPath) {
    // Calling an empty std::function would throw std::bad_function_call, hence the test.
    return askImage_ ? askImage_(inputPath) : ImageDialogAnswer{};
}

} // namespace twk
