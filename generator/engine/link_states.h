#pragma once

// Link combinations: for the frames that a menu entry changes at once, the frameset states of
// the divisions that hold them, up to the root, and the file and frame a link must open.

#include "generator/engine/frameset_state.h"

#include <string>
#include <vector>

namespace twk::engine {

class ParsedObj;
class Tarnmill;

using AssignmentList = std::vector<FrameAssignment>;

// Appends the assignment unless the list has its frame path already (or is full).
void appendUnlessHeld(AssignmentList& list, const FrameAssignment& assignment);
void appendUnlessHeld(AssignmentList& list, FrameAssignment&& assignment);

// Overwrites every assignment of the same frame path, or appends it.
void addOrReplaceAssignment(AssignmentList& list, const FrameAssignment& assignment);

// Appends what the object's TARGETLOC (inherited) frame shows, its TARGET page, unless the
// list has that frame already.
void addTargetLocationAssignment(Tarnmill& run, const ParsedObj& object, AssignmentList& list);
// The same with the object's own DEFAULTTARGETLOC.
void addDefaultLocationAssignment(Tarnmill& run, const ParsedObj& object, AssignmentList& list);

// Where a link goes: the division whose file it opens (frame path empty for the root).
struct LinkResult {
    std::string framePath;
    std::string fileName;
    int division = -1;
    int stateId = -1;

    bool empty() const { return fileName.empty(); }
};

// Finds or makes the states of the division of start (going up from start when upward is
// set) that show the assignments; a new root state is named fullName + "_" + language and
// titled title.
LinkResult findState(Tarnmill& run, ParsedObj& start, const AssignmentList& list,
                     const FramesetState* merge, bool upward, const ValueText& title,
                     const std::string& fullName);

} // namespace twk::engine
