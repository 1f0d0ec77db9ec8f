#pragma once

#include "designer/editor/editor_dialogs.h"
#include "designer/shell/prompter.h"

#include <functional>
#include <string>

class QWidget;

namespace twk {

// The editor's dialogs on Qt: the link dialog, and the image dialog through the program's
// hook (the image tool). Both are application-modal.
class QtEditorDialogs : public EditorDialogs {
  public:
    using ImageHook = std::function<ImageDialogAnswer(const std::string& inputPath)>;

    QtEditorDialogs(Prompter& prompter, ImageHook askImage, QWidget* parent)
        : prompter_(prompter), askImage_(std::move(askImage)), parent_(parent) {}

    LinkDialogAnswer askLink(const LinkDialogRequest& request) override;
    // Without a hook no image dialog can open: the answer is Cancel.
    ImageDialogAnswer askImage(const std::string& inputPath) override;

  private:
    Prompter& prompter_;
    ImageHook askImage_;
    QWidget* parent_;
};

} // namespace twk
