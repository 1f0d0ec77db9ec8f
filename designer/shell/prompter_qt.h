#pragma once

// The Prompter of the real program: Qt message boxes, file dialogs, the colour chooser and the
// font chooser CMyFontDialog, owned by the given window. Callable from any thread: off the user
// interface thread the call waits for the answer from the user interface thread. Texts,
// captions, titles and filters show in the user's language: the message tables mark them under
// the context "twk::Messages" (see messageContext).

#include "designer/shell/prompter.h"

#include <QPointer>
#include <QWidget>

namespace twk {

inline constexpr const char* messageContext = "twk::Messages";

class QtPrompter final : public Prompter {
  public:
    explicit QtPrompter(QWidget* owner = nullptr) : owner_(owner) {}
    // The window that owns the dialogs from now on (the wizard once it is shown).
    void setOwner(QWidget* owner) { owner_ = owner; }

    Answer message(const MessageRequest& request) override;
    FileDialogAnswer fileDialog(const FileDialogRequest& request) override;
    ColourAnswer chooseColour(const ColourRequest& request) override;
    FontAnswer chooseFont(const FontChoice& initial) override;

  private:
    QPointer<QWidget> owner_;
};

} // namespace twk
