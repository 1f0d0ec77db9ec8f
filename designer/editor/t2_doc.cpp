/*
 * Passes opening and saving on to the buffer and calls the hooks that are set. On closing, the
 * wizard is raised before the modified check, so it comes forward even without a question.
 */
#include "designer/editor/t2_doc.h"

namespace twk {

void CT2Doc::open(const std::string& path) {
    buffer_.openPage(path);
    if (hooks_.opened) {
        hooks_.opened(path);
    }
}

void CT2Doc::saveModified() {
    if (hooks_.raiseWizard) {
        hooks_.raiseWizard();
    }
    if (!buffer_.modified()) {
        return;
    }
    const MessageRequest question{buffer_.path(), saveCaption, MessageIcon::question,
                                  MessageButtons::yesNo};
    if (prompter_.message(question) == Answer::yes) {
        (void)buffer_.savePage(); // a failed save has shown its message
    }
}

} // namespace twk
