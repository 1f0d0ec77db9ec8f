#pragma once

// What the menu writer worked out once in a run and looks up again: whole menus of
// composite pages and the links of menu lines, each for one tree version.

#include "generator/engine/frameset_state.h"
#include "generator/engine/link_states.h"
#include "generator/engine/memo_questions.h"
#include "generator/engine/output_mode.h"
#include "generator/engine/value_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace twk::engine {

class ParsedObj;

// What decides the bytes of a menu in a composite page (composite and script modes), besides
// the texts and state of every question.
struct MenuNumbers {
    int menu = -1; // serial
    int selectedEntry = -1;
    int selectedSubEntry = -1;
    OutputMode outputMode = OutputMode::ownPage;
    int language = 0;
    int imageCounter = 0;
    int anchorOffset = 0;

    auto tie() const {
        return std::tie(menu, selectedEntry, selectedSubEntry, outputMode, language, imageCounter,
                        anchorOffset);
    }
};
using MenuQuestion = StoredQuestion<MenuNumbers>;

// The state that a menu entry read again keeps after its link was written.
struct KeptState {
    ParsedObj* entry = nullptr;
    AssignmentList list;
};

// A menu as written into a composite page, and what writing it added to the counters and
// left as states of its entries.
struct WrittenMenu {
    ValueText bytes;
    int images = 0;
    int anchors = 0;
    std::vector<KeptState> keptStates;
};

// The menus written into composite pages so far, for one tree version.
struct MenuMemo {
    std::uint64_t treeVersion = 0;
    std::unordered_map<MenuQuestion, WrittenMenu, QuestionHash, SameQuestion> menus;
    // The most names and titles a composite page held so far: the next one makes room for as
    // many at once.
    std::size_t pageValues = 0;
};

// What decides the link of a menu line, besides the texts and state of every question.
struct LinkTextNumbers {
    int menu = -1;  // serial
    int entry = -1; // serial
    int entryIndex = -1;
    int subIndex = -1;
    int running = -1;
    OutputMode outputMode = OutputMode::ownPage;
    int language = 0;

    auto tie() const {
        return std::tie(menu, entry, entryIndex, subIndex, running, outputMode, language);
    }
};
using LinkTextQuestion = StoredQuestion<LinkTextNumbers>;

// The link of a menu line, and the list its entry keeps as its state when that is read again.
struct LinkText {
    std::string text;
    std::optional<AssignmentList> kept;
};

// The links of menu lines worked out so far, for one tree version.
struct LinkTextMemo {
    std::uint64_t treeVersion = 0;
    std::unordered_map<LinkTextQuestion, LinkText, QuestionHash, SameQuestion> links;
};

} // namespace twk::engine
