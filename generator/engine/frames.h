#pragma once

// Frame layouts: the frames of ROWFRAME and COLFRAME divisions, their base states, the
// frameset files of the generic variant and the composite pages of the script variant.

#include "generator/engine/frameset_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace twk::engine {

class GenFileContext;
class ParsedObj;
class Tarnmill;

bool isDivision(const ParsedObj* object);

// A frame of a division: the child and the parameters of its item (size, attributes), kept
// by the run while the tree stays as it is.
struct FrameChild {
    ParsedObj* child;
    std::string_view parameters;
};
// The frames of a division, kept by the run while the tree stays as it is.
const std::vector<FrameChild>& frameChildren(Tarnmill& run, const ParsedObj& division);

// Puts the frame attributes of every child whose item has parameters into its style block.
void setFrameAttributes(Tarnmill& run, ParsedObj& division);

// The frame names, from the top down, of the object and its ancestors that stand in a
// division, each followed by "."; empty outside any division.
const std::string& framePath(Tarnmill& run, const ParsedObj& object, int language);

// The state of a division with the language and id, or nothing.
const FramesetState* divisionState(const Tarnmill& run, const ParsedObj& division, int language,
                                   int id);

// The division's state for the current language that shows every frame's own content; frame
// children without an object get an empty page of their own.
void makeBaseState(Tarnmill& run, ParsedObj& division);

// Writes the empty page of a frame that has nothing to show into the current output folder.
void writeEmptyFramePage(Tarnmill& run, const ParsedObj& object, const std::string& fileName);

// The generic variant's frameset of a division's state; top: a file of its own, with head
// and body.
void writeFramesetFile(Tarnmill& run, GenFileContext& file, ParsedObj& division,
                       const FramesetState& state, bool top);

// The script variant's page of a root state: the frames become table cells.
void writeCompositePage(Tarnmill& run, const std::string& path, const FramesetState& rootState);

// The tests of the browser switch that find Internet Explorer 4 to 6 on 32-bit Windows, each
// followed by a blank; the script variable sAgent holds the browser's agent text.
std::string browserTests();

} // namespace twk::engine
