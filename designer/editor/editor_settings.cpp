/*
 * Reads the settings into a map from section and name to value, and looks them up again. load
 * decodes the file, cuts the text at the byte limit and hands it to parse, whose three takeUntil
 * steps share one index that moves forward through the text.
 */
#include "designer/editor/editor_settings.h"

#include "common/scrambled_file.h"

namespace twk {
namespace {

// The text from i up to the first of the stop characters; i moves to that character.
std::string_view takeUntil(std::string_view text, std::size_t& i, std::string_view stops) {
    std::size_t end = text.find_first_of(stops, i);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    std::string_view part = text.substr(i, end - i);
    i = end;
    return part;
}

void skipIf(std::string_view text, std::size_t& i, char c) {
    if (i < text.size() && text[i] == c) {
        ++i;
    }
}

} // namespace

EditorSettings EditorSettings::load(const std::string& path) {
    Result<std::string> text = readScrambledFile(path);
    if (!text) {
        return {};
    }
    // A limit that falls within a line leaves that line cut short, not dropped.
    return parse(std::string_view(text.value()).substr(0, maxFileBytes));
}

EditorSettings EditorSettings::parse(std::string_view text) {
    EditorSettings settings;
    std::size_t i = 0;
    while (i < text.size()) {
        // A newline also ends the section and the name, so a line without a dot gives an empty
        // name, is dropped and does not run into the next line.
        const std::string_view section = takeUntil(text, i, ".\n");
        skipIf(text, i, '.');
        const std::string_view name = takeUntil(text, i, "=\n");
        skipIf(text, i, '=');
        const std::string_view value = takeUntil(text, i, "\r\n");
        while (i < text.size() && (text[i] == '\r' || text[i] == '\n')) {
            ++i;
        }
        if (!section.empty() && !name.empty()) {
            settings.entries_.try_emplace({std::string(section), std::string(name)},
                                          std::string(value));
        }
    }
    return settings;
}

std::optional<std::string> EditorSettings::get(std::string_view section,
                                               std::string_view name) const {
    auto it = entries_.find(std::pair<std::string, std::string>(section, name));
    if (it == entries_.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace twk
