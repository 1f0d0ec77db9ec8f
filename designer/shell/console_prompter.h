#pragma once

#include "designer/shell/prompter.h"

#include <ostream>

namespace twk {

// A Prompter for programs without a window (the twk command): every message is written as
// one line to the given stream, and every question gets the answer that changes nothing
// (No, Cancel); file, colour and font choosers are cancelled.
class ConsolePrompter final : public Prompter {
  public:
    explicit ConsolePrompter(std::ostream& out) : out_(out) {}

    Answer message(const MessageRequest& request) override;
    FileDialogAnswer fileDialog(const FileDialogRequest& request) override;
    ColourAnswer chooseColour(const ColourRequest& request) override;
    FontAnswer chooseFont(const FontChoice& initial) override;

  private:
    std::ostream& out_;
};

} // namespace twk
