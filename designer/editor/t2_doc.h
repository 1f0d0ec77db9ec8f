#pragma once

#include "common/status.h"
#include "designer/editor/rtf_buffer.h"
#include "designer/shell/prompter.h"

#include <functional>
#include <string>

namespace twk {

// The page editor's document: the page file open in the format buffer, its caption, and the
// question asked before it closes.
class CT2Doc {
  public:
    struct Hooks {
        // Called with the path of every page opened (the recent-file list).
        std::function<void(const std::string& path)> opened;
        // Brings the wizard window to the front (before the save question).
        std::function<void()> raiseWizard;
    };

    CT2Doc(CRTFBuffer& buffer, Prompter& prompter, Hooks hooks)
        : buffer_(buffer), prompter_(prompter), hooks_(std::move(hooks)) {}

    void open(const std::string& path);
    Status save() { return buffer_.savePage(); }
    // The caption: the page title.
    const std::string& title() const { return buffer_.title(); }
    // Before the document closes: asks whether to save a modified page and saves on Yes.
    // Closing always goes on.
    void saveModified();

    static constexpr const char* saveCaption = "TWK Editor - Save changes?";

  private:
    CRTFBuffer& buffer_;
    Prompter& prompter_;
    Hooks hooks_;
};

} // namespace twk
