#pragma once

// What the frame writers worked out once in a run and look up again: frame paths, the
// answers of findState and the frames of divisions, each for one tree version.

#include "generator/engine/frames.h"
#include "generator/engine/frameset_state.h"
#include "generator/engine/link_states.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace twk::engine {

// The frame paths worked out so far, by object serial and language, for one tree version.
struct FramePathMemo {
    std::uint64_t treeVersion = 0;
    std::unordered_map<std::uint64_t, std::string> paths;
};

// One question to findState and its answer.
struct LinkQuestion {
    int start = -1; // serial
    int language = 0;
    bool upward = false;
    const FramesetState* merge = nullptr;
    std::string userFilesPrefix;
    std::string title;
    std::string fullName;
    AssignmentList list;
    LinkResult answer;
};

// The links found so far (findState), by the hash of their question, for one tree version.
struct LinkMemo {
    std::uint64_t treeVersion = 0;
    std::unordered_map<std::size_t, std::vector<LinkQuestion>> questions;
};

// The frames of a division: the parameters of the named items of its value, and its children
// with the parameters of their items.
struct DivisionFrames {
    std::vector<std::string> parameters;
    std::vector<FrameChild> frames; // viewing parameters
};

// The frames of divisions, by division serial, for one tree version.
struct FrameParameterMemo {
    std::uint64_t treeVersion = 0;
    std::unordered_map<int, DivisionFrames> byDivision;
};

} // namespace twk::engine
