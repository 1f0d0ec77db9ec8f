#pragma once

// For tests: ScriptedPrompter, a Prompter that answers an expected sequence of prompts.

#include "designer/shell/prompter.h"

#include <deque>
#include <mutex>
#include <string>
#include <variant>

namespace twk {

// A Prompter for tests: it is given the prompts a test expects, in order, each with the
// answer to give. Any other prompt, a prompt out of order, or an expected prompt that never
// came fails the running test.
class ScriptedPrompter : public Prompter {
  public:
    ScriptedPrompter() = default;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;
    // Fails the test when expected prompts are left over.
    ~ScriptedPrompter() override;

    ScriptedPrompter& expectMessage(MessageRequest request, Answer answer);
    ScriptedPrompter& expectFileDialog(FileDialogRequest request, FileDialogAnswer answer);
    ScriptedPrompter& expectColour(ColourRequest request, ColourAnswer answer);
    ScriptedPrompter& expectFont(FontChoice initial, FontAnswer answer);

    Answer message(const MessageRequest& request) override;
    FileDialogAnswer fileDialog(const FileDialogRequest& request) override;
    ColourAnswer chooseColour(const ColourRequest& request) override;
    FontAnswer chooseFont(const FontChoice& initial) override;

    // True when every expected prompt came.
    bool done() const {
        std::lock_guard lock(mutex_);
        return script_.empty();
    }

  private:
    struct MessageStep {
        MessageRequest request;
        Answer answer;
    };
    struct FileStep {
        FileDialogRequest request;
        FileDialogAnswer answer;
    };
    struct ColourStep {
        ColourRequest request;
        ColourAnswer answer;
    };
    struct FontStep {
        FontChoice initial;
        FontAnswer answer;
    };
    using Step = std::variant<MessageStep, FileStep, ColourStep, FontStep>;

    // Takes the next step when it is of kind T; fails the test and returns null otherwise.
    template <class T> const T* next(const std::string& what);

    // Workers prompt from their own thread: one prompt at a time.
    mutable std::mutex mutex_;
    std::deque<Step> script_;
    Step current_;
};

} // namespace twk
