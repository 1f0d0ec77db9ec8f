#include "generator/engine/state_index.h"

#include "generator/engine/parsed_obj.h"

#include <algorithm>

namespace twk::engine {

std::string StateIndex::key(const ParsedObj& division,
                            const std::vector<FrameAssignment>& assignments) {
    std::vector<std::string> shown;
    shown.reserve(assignments.size());
    for (const FrameAssignment& assignment : assignments) {
        shown.push_back(assignment.framePath + '\0' + assignment.pageFile);
    }
    std::sort(shown.begin(), shown.end());
    std::string text = std::to_string(division.serial);
    for (const std::string& frame : shown) {
        text += '\n';
        text += frame;
    }
    return text;
}

std::string StateIndex::key(const ParsedObj& division, int language, int id) {
    return std::to_string(division.serial) + ":" + std::to_string(language) + ":" +
           std::to_string(id);
}

void StateIndex::add(ParsedObj& division, FramesetState& state) {
    state.next = division.framesetStates;
    division.framesetStates = &state;
    // The frontmost state of a key wins, as a walk from the front would find it.
    byShown_[key(division, state.assignments)] = &state;
    byId_[key(division, state.language, state.id)] = &state;
}

FramesetState* StateIndex::find(const ParsedObj& division,
                                const std::vector<FrameAssignment>& assignments) const {
    auto found = byShown_.find(key(division, assignments));
    return found == byShown_.end() ? nullptr : found->second;
}

const FramesetState* StateIndex::find(const ParsedObj& division, int language, int id) const {
    auto found = byId_.find(key(division, language, id));
    return found == byId_.end() ? nullptr : found->second;
}

} // namespace twk::engine
