#include "designer/shell/console_prompter.h"

#include <algorithm>

namespace twk {

Answer ConsolePrompter::message(const MessageRequest& request) {
    std::string text = request.text;
    // Line breaks become blanks, so every message is one line.
    std::replace(text.begin(), text.end(), '\n', ' ');
    out_ << request.caption << ": " << text << "\n";
    switch (request.buttons) {
    case MessageButtons::ok:
        return Answer::ok;
    case MessageButtons::yesNo:
        return Answer::no;
    case MessageButtons::okCancel:
    case MessageButtons::yesNoCancel:
    case MessageButtons::retryCancel:
        return Answer::cancel;
    }
    return Answer::cancel;
}

FileDialogAnswer ConsolePrompter::fileDialog(const FileDialogRequest&) {
    return {};
}

ColourAnswer ConsolePrompter::chooseColour(const ColourRequest& request) {
    return {false, request.initial, request.customColours};
}

FontAnswer ConsolePrompter::chooseFont(const FontChoice& initial) {
    return {false, initial};
}

} // namespace twk
