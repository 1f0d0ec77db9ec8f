/*
 * Reads a program's arguments in one pass into operands, the help and version flags and the first
 * error. Options found in the syntax are checked and stepped over, but leave no trace in the
 * result. That syntax can be derived from a usage line, so one text can serve both parsing and
 * help. The standard answers are then chosen from the finished result.
 */
#include "common/command_line.h"

#include "common/version.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace twk {
namespace {

constexpr std::string_view endOfOptions = "--";

// A lone "-" has size 1 and the empty word size 0, so both count as operands.
bool isOption(std::string_view word) {
    return word.size() > 1 && word.front() == '-';
}

const CommandOption* findOption(const CommandSyntax& syntax, std::string_view word) {
    auto found = std::find_if(syntax.options.begin(), syntax.options.end(),
                              [&](const CommandOption& option) { return option.name == word; });
    return found == syntax.options.end() ? nullptr : &*found;
}

void printText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

} // namespace

CommandLine readCommandLine(const std::vector<std::string>& args, const CommandSyntax& syntax) {
    CommandLine line;
    bool optionsEnded = false;
    // The loop stops at the first error, so a later word can't replace the message.
    for (std::size_t i = 0; i < args.size() && line.ok(); ++i) {
        const std::string& word = args[i];
        if (optionsEnded || !isOption(word)) {
            line.operands.push_back(word);
        } else if (word == endOfOptions) {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            line.help = true;
        } else if (word == "--version") {
            line.version = true;
        } else if (const CommandOption* option = findOption(syntax, word); option == nullptr) {
            line.error = "unknown option '" + word + "'";
        } else if (option->takesValue && ++i == args.size()) {
            // The condition has already moved i onto the value, which is thereby skipped unread.
            // With the single argument "--trust", i goes from 0 to 1, equals the size, and the
            // value is missing.
            line.error = "option '" + word + "' needs a value";
        }
    }
    // Operands are counted only after the whole line is read, so an option error wins. With
    // maxOperands 1, "one two" names operands[1], "two", the first one too many.
    if (line.ok() && line.operands.size() > syntax.maxOperands) {
        line.error = "unexpected argument '" + line.operands[syntax.maxOperands] + "'";
    }
    return line;
}

std::vector<CommandOption> optionsOfUsage(std::string_view usage) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(usage)};
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    std::vector<CommandOption> options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        if (word.starts_with('[')) {
            word.remove_prefix(1);
        }
        if (!isOption(word)) {
            continue;
        }
        const bool groupEnds = word.ends_with(']');
        if (groupEnds) {
            word.remove_suffix(1);
        }
        // A closing bracket on the option itself marks a flag, as in "[--yes]". In "[--trust
        // FINGERPRINT]" the next word opens no new group, so it is the value.
        const bool valueFollows =
            !groupEnds && i + 1 < words.size() && !words[i + 1].starts_with('[');
        options.push_back({std::string(word), valueFollows});
    }
    return options;
}

std::string versionLine(std::string_view program) {
    return std::string(program) + " " + std::string(programVersion);
}

// The error is tested first, so "--help --bogus" reports the unknown option even though help is
// already set.
std::optional<int> answerStandardOptions(const CommandLine& line, const ProgramHelp& help) {
    const std::string usageLine = "usage: " + std::string(help.usage) + "\n";
    if (!line.ok()) {
        printText(stderr, std::string(help.program) + ": " + line.error + "\n" + usageLine);
        return exitUsageError;
    }
    if (line.help) {
        printText(stdout, usageLine + "\n" + std::string(help.description));
        return 0;
    }
    if (line.version) {
        printText(stdout, versionLine(help.program) + "\n");
        return 0;
    }
    return std::nullopt;
}

} // namespace twk
