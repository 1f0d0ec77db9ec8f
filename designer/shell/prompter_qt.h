#pragma once

// The Prompter of the real program: Qt message boxes, file dialogs, the colour chooser and the
// font chooser CMyFontDialog, owned by the given window. Callable from any thread: off the user
// interface thread the call waits for the answer from the user interface thread. Texts,
// captions, titles and filters show in the user's language: the message tables mark them under
// the context "twk::Messages" (see messageContext).

#include "designer/shell/prompter.h"

#include <QPointer>
#include <QWidget>

#include <span>
#include <string_view>
#include <vector>

namespace twk {

inline constexpr const char* messageContext = "twk::Messages";

class QtPrompter final : public Prompter {
  public:
    explicit QtPrompter(QWidget* owner = nullptr) : owner_(owner) {}
    // The window that owns the dialogs from now on (the wizard once it is shown).
    void setOwner(QWidget* owner) { owner_ = owner; }
    // Messages of the model that carry one name ("%s"): shown filled in, they are still found
    // in the catalogue.
    void addMessagePatterns(std::span<const std::string_view> patterns) {
        patterns_.insert(patterns_.end(), patterns.begin(), patterns.end());
    }

    Answer message(const MessageRequest& request) override;
    FileDialogAnswer fileDialog(const FileDialogRequest& request) override;
    ColourAnswer chooseColour(const ColourRequest& request) override;
    FontAnswer chooseFont(const FontChoice& initial) override;

  private:
    QString shown(const std::string& text) const;

    QPointer<QWidget> owner_;
    std::vector<std::string_view> patterns_;
};

} // namespace twk
