#pragma once

// Which page every frame of a division shows: the frameset states of ROWFRAME and COLFRAME
// objects, one per combination of pages that the site can show at once.

#include "generator/engine/output_mode.h"
#include "generator/engine/value_text.h"

#include <compare>
#include <cstddef>
#include <string>
#include <vector>

namespace twk::engine {

// What one frame of a division shows.
struct FrameAssignment {
    std::string framePath;     // the frame path of the frame
    std::string pageFile;      // the file shown in the frame
    int shownObject = -1;      // serial of the object shown
    int stateOrStyle = -1;     // nested division: its state id; else the cell's style object
    int selectedEntry = -1;    // menus: the highlighted entry
    int selectedSubEntry = -1; // menus: the highlighted entry of the open submenu
    // ownPage to write the menu in the mode of the page, caption for its caption alone
    OutputMode menuMode = OutputMode::ownPage;

    auto operator<=>(const FrameAssignment&) const = default;
};

// A division has at most this many frames.
inline constexpr std::size_t maxFrames = 10;

struct FramesetState {
    FramesetState* next = nullptr; // the next state of the same division
    int id = 0;                    // the division's serial for its base state, else a fresh serial
    int topLevel = 0;              // 1 when written as a file of its own
    int language = 1;
    ValueText title; // of a top-level state
    std::string fileName;
    std::vector<FrameAssignment> assignments; // one per frame, at most maxFrames

    // The assignment of a frame path, or nothing.
    const FrameAssignment* assignmentFor(const std::string& framePath) const {
        for (const FrameAssignment& assignment : assignments) {
            if (assignment.framePath == framePath) {
                return &assignment;
            }
        }
        return nullptr;
    }
};

} // namespace twk::engine
