#pragma once

#include "designer/shell/prompter.h"

#include <ostream>

namespace twk {

// A Prompter for programs without a window (the twk command): every message is written as
// one line to the given stream; file, colour and font choosers are cancelled.
class ConsolePrompter final : public Prompter {
  public:
    // How a Yes/No question is answered.
    enum class Questions {
        answerNo,      // No, the answer that changes nothing
        askOnTerminal, // asked on standard input when it is a terminal, else No
        answerYes,     // Yes, for scripts that asked for it
    };

    explicit ConsolePrompter(std::ostream& out, Questions questions = Questions::answerNo)
        : out_(out), questions_(questions) {}

    Answer message(const MessageRequest& request) override;
    FileDialogAnswer fileDialog(const FileDialogRequest& request) override;
    ColourAnswer chooseColour(const ColourRequest& request) override;
    FontAnswer chooseFont(const FontChoice& initial) override;

  private:
    Answer ask(const std::string& question);

    std::ostream& out_;
    Questions questions_;
};

} // namespace twk
