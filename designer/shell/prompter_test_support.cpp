// For tests: ScriptedPrompter, a Prompter that answers an expected sequence of prompts.

#include "designer/shell/prompter_test_support.h"

#include <gtest/gtest.h>
#include <sstream>

namespace twk {
namespace {

// The describe overloads serve both the failure texts and the comparison of expected and actual
// prompts. A field left out here would therefore never be checked. Enumerators appear as numbers:
// a question with yes and no buttons reads "icon 4 buttons 2".
std::string describe(const MessageRequest& r) {
    std::ostringstream out;
    out << "message \"" << r.text << "\" caption \"" << r.caption << "\" icon "
        << static_cast<int>(r.icon) << " buttons " << static_cast<int>(r.buttons);
    return out.str();
}

std::string describe(const FileDialogRequest& r) {
    std::ostringstream out;
    out << (r.kind == FileDialogRequest::Kind::open ? "open" : "save") << " dialog \"" << r.title
        << "\" folder \"" << r.folder << "\" filter \"" << r.filter << "\" name \"" << r.initialName
        << "\" multiple " << r.multiple;
    return out.str();
}

std::string describe(const ColourRequest& r) {
    std::ostringstream out;
    // std::hex stays in force for the custom colours too. Leading zeros are not written, so
    // 0x00000f reads "f".
    out << "colour chooser initial " << std::hex << r.initial << " custom";
    for (Rgb c : r.customColours) {
        out << ' ' << c;
    }
    return out.str();
}

std::string describe(const FontChoice& f) {
    std::ostringstream out;
    out << "font chooser \"" << f.face << "\" " << f.pointSize << "pt family "
        << static_cast<int>(f.family) << " fixed " << f.fixedPitch;
    return out.str();
}

// The index is that of the variant Step, so the names must keep the order of its alternatives. It
// is not checked against the four entries.
const char* kindName(std::size_t index) {
    static constexpr const char* names[] = {"message", "file dialog", "colour chooser",
                                            "font chooser"};
    return names[index];
}

} // namespace

// Each step still in the script is a prompt the code under test never made, and is reported as its
// own failure. No lock is taken here, so other threads must be done with the prompter.
ScriptedPrompter::~ScriptedPrompter() {
    for (const Step& step : script_) {
        ADD_FAILURE() << "expected prompt never came: a " << kindName(step.index());
    }
}

// The expect calls return the prompter so that they can be chained. All kinds share one script, so
// their order is the order in which the prompts must come. The lock is there because prompts may
// come from a worker thread.
ScriptedPrompter& ScriptedPrompter::expectMessage(MessageRequest request, Answer answer) {
    std::lock_guard lock(mutex_);
    script_.push_back(MessageStep{std::move(request), answer});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectFileDialog(FileDialogRequest request,
                                                     FileDialogAnswer answer) {
    std::lock_guard lock(mutex_);
    script_.push_back(FileStep{std::move(request), std::move(answer)});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectColour(ColourRequest request, ColourAnswer answer) {
    std::lock_guard lock(mutex_);
    script_.push_back(ColourStep{request, answer});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectFont(FontChoice initial, FontAnswer answer) {
    std::lock_guard lock(mutex_);
    script_.push_back(FontStep{std::move(initial), std::move(answer)});
    return *this;
}

// Takes the next step off the script, and gives null after reporting a failure when there is none
// or it is of another kind. The caller must hold mutex_. The pointer leads into current_, which
// the following call overwrites, so callers copy the answer before they release the lock.
template <class T> const T* ScriptedPrompter::next(const std::string& what) {
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected prompt: " << what;
        return nullptr;
    }
    // The expected step is used up either way, so one wrong prompt is reported once.
    current_ = std::move(script_.front());
    script_.pop_front();
    if (!std::holds_alternative<T>(current_)) {
        ADD_FAILURE() << "unexpected prompt: " << what << "\n  expected a "
                      << kindName(current_.index());
        return nullptr;
    }
    return &std::get<T>(current_);
}

Answer ScriptedPrompter::message(const MessageRequest& request) {
    std::lock_guard lock(mutex_);
    const MessageStep* step = next<MessageStep>(describe(request));
    if (step == nullptr) {
        // After an unexpected prompt the code under test still needs an answer to go on; cancel is
        // the one given.
        return Answer::cancel;
    }
    // A different text is reported, but the scripted answer is still returned, so the test runs on
    // to its end.
    EXPECT_EQ(describe(request), describe(step->request));
    return step->answer;
}

FileDialogAnswer ScriptedPrompter::fileDialog(const FileDialogRequest& request) {
    std::lock_guard lock(mutex_);
    const FileStep* step = next<FileStep>(describe(request));
    if (step == nullptr) {
        // The default answer is a dialog that was not accepted, with no paths.
        return {};
    }
    EXPECT_EQ(describe(request), describe(step->request));
    return step->answer;
}

ColourAnswer ScriptedPrompter::chooseColour(const ColourRequest& request) {
    std::lock_guard lock(mutex_);
    const ColourStep* step = next<ColourStep>(describe(request));
    if (step == nullptr) {
        // Acts like a cancelled chooser that changed nothing: the initial colour and the custom
        // colours go back as they came.
        return {false, request.initial, request.customColours};
    }
    EXPECT_EQ(describe(request), describe(step->request));
    return step->answer;
}

FontAnswer ScriptedPrompter::chooseFont(const FontChoice& initial) {
    std::lock_guard lock(mutex_);
    const FontStep* step = next<FontStep>(describe(initial));
    if (step == nullptr) {
        // Not accepted, with the initial font handed back, as QtPrompter does on cancel.
        return {false, initial};
    }
    EXPECT_EQ(describe(initial), describe(step->initial));
    return step->answer;
}

} // namespace twk
