#pragma once

// The frameset states of every division, indexed by what they show, so that finding the state
// of a combination does not walk all states of the division.

#include "generator/engine/frameset_state.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace twk::engine {

class ParsedObj;

class StateIndex {
  public:
    // Puts a finished state at the front of the division's states and indexes it.
    void add(ParsedObj& division, FramesetState& state);

    // The frontmost state of the division with as many assignments as the list, each showing
    // a frame and file of the list; nothing when there is none. The frames of a state are
    // distinct, so this is the state with the same set of frames and files.
    FramesetState* find(const ParsedObj& division,
                        const std::vector<FrameAssignment>& assignments) const;

    // The frontmost state of the division with the language and id, or nothing.
    const FramesetState* find(const ParsedObj& division, int language, int id) const;

    void clear() {
        byShown_.clear();
        byId_.clear();
    }

  private:
    struct Indexed {
        int division; // serial
        FramesetState* state;
    };
    // A state under its id, for one division and language.
    struct WithId {
        int division; // serial
        int language;
        FramesetState* state;
    };

    static std::size_t shownHash(const ParsedObj& division,
                                 const std::vector<FrameAssignment>& assignments);
    static bool showsTheSame(const FramesetState& state,
                             const std::vector<FrameAssignment>& assignments);

    std::unordered_map<std::size_t, std::vector<Indexed>> byShown_; // in the order added
    // By id: ids are serials, and a few states share one (the base states of a division, one
    // per language).
    std::vector<std::vector<WithId>> byId_;
};

} // namespace twk::engine
