#include "generator/engine/state_index.h"

#include "generator/engine/parsed_obj.h"

#include <algorithm>
#include <functional>

namespace twk::engine {

// The same for every order of the assignments: the sum of the hashes of frame and file.
std::size_t StateIndex::shownHash(const ParsedObj& division,
                                  const std::vector<FrameAssignment>& assignments) {
    std::hash<std::string> hash;
    std::size_t sum = std::hash<int>()(division.serial);
    for (const FrameAssignment& assignment : assignments) {
        sum += hash(assignment.framePath) * 31 + hash(assignment.pageFile);
    }
    return sum;
}

// Frame paths within a state are distinct, so equal sizes and every pair of one found in the
// other mean the same set.
bool StateIndex::showsTheSame(const FramesetState& state,
                              const std::vector<FrameAssignment>& assignments) {
    if (state.assignments.size() != assignments.size()) {
        return false;
    }
    return std::all_of(assignments.begin(), assignments.end(), [&](const FrameAssignment& wanted) {
        return std::any_of(
            state.assignments.begin(), state.assignments.end(), [&](const FrameAssignment& held) {
                return held.framePath == wanted.framePath && held.pageFile == wanted.pageFile;
            });
    });
}

void StateIndex::add(ParsedObj& division, FramesetState& state) {
    state.next = division.framesetStates;
    division.framesetStates = &state;
    byShown_[shownHash(division, state.assignments)].push_back({division.serial, &state});
    if (state.id < 0) {
        return;
    }
    auto id = static_cast<std::size_t>(state.id);
    if (id >= byId_.size()) {
        byId_.resize(id + 1);
    }
    for (WithId& held : byId_[id]) {
        if (held.division == division.serial && held.language == state.language) {
            held.state = &state;
            return;
        }
    }
    byId_[id].push_back({division.serial, state.language, &state});
}

// The frontmost state wins, as a walk from the front of the division's states would find it:
// the one added last.
FramesetState* StateIndex::find(const ParsedObj& division,
                                const std::vector<FrameAssignment>& assignments) const {
    auto found = byShown_.find(shownHash(division, assignments));
    if (found == byShown_.end()) {
        return nullptr;
    }
    for (auto entry = found->second.rbegin(); entry != found->second.rend(); ++entry) {
        if (entry->division == division.serial && showsTheSame(*entry->state, assignments)) {
            return entry->state;
        }
    }
    return nullptr;
}

const FramesetState* StateIndex::find(const ParsedObj& division, int language, int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= byId_.size()) {
        return nullptr;
    }
    for (const WithId& held : byId_[static_cast<std::size_t>(id)]) {
        if (held.division == division.serial && held.language == language) {
            return held.state;
        }
    }
    return nullptr;
}

} // namespace twk::engine
