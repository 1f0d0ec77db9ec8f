/*
 * Answers the program's dialogs on a text stream: a message becomes one line of output, and the
 * answer follows from its button set and the question policy. message() flattens the text first,
 * then hands a Yes/No request to ask() unless the policy is answerNo. ask() either answers Yes
 * itself or reads one line from standard input, and the choosers hand back what they were given.
 */
#include "designer/shell/console_prompter.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <unistd.h>

namespace twk {

Answer ConsolePrompter::message(const MessageRequest& request) {
    std::string text = request.text;
    // Line breaks become blanks, so every message is one line.
    std::erase(text, '\r');
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (request.buttons == MessageButtons::yesNo && questions_ != Questions::answerNo) {
        return ask(text);
    }
    out_ << request.caption << ": " << text << "\n";
    switch (request.buttons) {
    case MessageButtons::ok:
        return Answer::ok;
    case MessageButtons::yesNo:
        return Answer::no;
    // With a Cancel button on offer the answer is cancel, even when Yes and No are offered too.
    case MessageButtons::okCancel:
    case MessageButtons::yesNoCancel:
    case MessageButtons::retryCancel:
        return Answer::cancel;
    }
    return Answer::cancel;
}

Answer ConsolePrompter::ask(const std::string& question) {
    std::cout.flush(); // whatever the program printed so far comes before the question
    out_ << question << " [y/N] " << std::flush;
    if (questions_ == Questions::answerYes) {
        out_ << "y" << std::endl;
        return Answer::yes;
    }
    std::string reply;
    // Input from a pipe or file is left unread, because isatty fails first; end of input on a
    // terminal also means No.
    if (!::isatty(STDIN_FILENO) || !std::getline(std::cin, reply)) {
        out_ << "n (no terminal)" << std::endl;
        return Answer::no;
    }
    // Just these three spellings confirm: an empty line, "Yes" or "y " with a blank is No.
    return reply == "y" || reply == "Y" || reply == "yes" ? Answer::yes : Answer::no;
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
