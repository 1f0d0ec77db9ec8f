/*
 * Works out which frameset state, and so which file, shows a wanted set of pages in the frames of
 * a site. findState answers from a memo or starts findFrom, which looks for a division at, above
 * or below an object. There ownAssignments fills the division's frames, descending into nested
 * divisions, and stateShowing reuses an equal state or makes one. In an upward search the result
 * becomes an assignment for the next division above, until the root is reached. New states take
 * serials as they are made, so the order of the steps decides the file names.
 */
#include "generator/engine/link_states.h"

#include "generator/engine/frames.h"
#include "generator/engine/page_names.h"
#include "generator/engine/site_files.h"
#include "generator/engine/tarnmill.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>

namespace twk::engine {
namespace {

// Divisions nest a few levels deep; parent circles end here.
constexpr int maxNesting = 64;

// Used only when a new root state is made. It holds references, so the title and name have to
// outlive the search.
struct Naming {
    const ValueText& title;
    const std::string& fullName;
};

bool holdsPath(const AssignmentList& list, const std::string& path) {
    return std::any_of(list.begin(), list.end(),
                       [&](const FrameAssignment& entry) { return entry.framePath == path; });
}

// Each name in a frame path is followed by a dot, so the count is the depth: "" is 0, "inner." is
// 1 and "inner.b." is 2.
std::ptrdiff_t dots(const std::string& path) {
    return std::count(path.begin(), path.end(), '.');
}

void addLocationAssignment(Tarnmill& run, const ParsedObj& object, KindCode locationCode,
                           AssignmentList& list) {
    ParsedObj* location = run.resolveAttribute(object, locationCode);
    // The target is looked up only if there is a location; without either of the two the list
    // stays as it is.
    ParsedObj* page = location ? run.resolveAttribute(object, attributeCode::target) : nullptr;
    if (!page) {
        return;
    }
    std::string path = framePath(run, *location, run.currentLanguage());
    // The frame comes from the location object and the content from the target page. An assignment
    // already in the list for that frame wins.
    appendUnlessHeld(list, {path, pageFileName(run, *page).name, page->serial, page->serial});
}

FramesetState& stateShowing(Tarnmill& run, ParsedObj& division, AssignmentList&& own,
                            const Naming& naming) {
    // The search has to come before the list is moved from below. A state found here keeps its
    // file name and title, whatever naming was passed.
    if (FramesetState* found = run.state().stateIndex.find(division, own)) {
        return *found;
    }
    int language = run.currentLanguage();
    FramesetState& state = run.newFramesetState();
    state.id = run.takeSerial();
    state.language = language;
    state.assignments = std::move(own);
    // A nested state is named by language and serial. A root state is named after the full name
    // with the language appended, such as "_1.htm" at the end for language 1, and is the only one
    // to get a title.
    if (division.parent) {
        state.fileName = languageSerialName(language, state.id) + ".htm";
    } else {
        state.fileName = singleFileName(naming.fullName) + "_" + std::to_string(language) + ".htm";
        state.title = naming.title;
    }
    // Entered last, when the assignments by which the index finds a state are in place.
    run.state().stateIndex.add(division, state);
    return state;
}

// Declared ahead because findFrom and ownAssignments call each other.
LinkResult findFrom(Tarnmill& run, ParsedObj* start, const AssignmentList& list,
                    const FramesetState* merge, bool upward, const Naming& naming, int depth);

// The own list of a division: its frames in the list and the merge state, then every other
// frame with what its nested division or its own content shows.
AssignmentList ownAssignments(Tarnmill& run, ParsedObj& division, const std::string& path,
                              const AssignmentList& list, const FramesetState* merge,
                              AssignmentList& outside, const Naming& naming, int depth) {
    // One assignment per frame, the list the new state keeps.
    AssignmentList own;
    std::size_t frames = 0;
    for (const ParsedObj* child = division.children; child; child = child->next) {
        ++frames;
    }
    // A division may list more children than a state can hold, so the reserve is capped at
    // maxFrames.
    own.reserve(std::min(frames, maxFrames));
    AssignmentList deeper;
    std::ptrdiff_t pathDots = dots(path);
    // Sorts by depth below the division. With path "" the entry "inner." has one dot more and is a
    // frame of this division, while "inner.b." has two more and is left to the nested one. Entries
    // elsewhere are kept for the divisions above, but only if they come from the list: the merge
    // state is handed up separately.
    auto sort = [&](const FrameAssignment& assignment, bool fromList) {
        bool inside = assignment.framePath.starts_with(path);
        std::ptrdiff_t extra = dots(assignment.framePath) - pathDots;
        if (inside && extra == 1) {
            appendUnlessHeld(own, assignment);
        } else if (inside && extra > 1) {
            appendUnlessHeld(deeper, assignment);
        } else if (fromList) {
            outside.push_back(assignment);
        }
    };
    // The list goes before the merge state because the first assignment for a frame stays; the
    // merge state only fills what the list leaves open.
    for (const FrameAssignment& assignment : list) {
        sort(assignment, true);
    }
    if (merge) {
        for (const FrameAssignment& assignment : merge->assignments) {
            sort(assignment, false);
        }
    }
    for (ParsedObj* child = division.children; child; child = child->next) {
        // No merge state is passed down, since its deeper entries are already in the list given
        // here. The search goes downward only, so it cannot climb back into this division.
        LinkResult nested = findFrom(run, child, deeper, nullptr, false, naming, depth + 1);
        if (!nested.empty()) {
            // The nested division takes its frame with its state id in stateOrStyle, unless the
            // list or the merge state already filled that frame.
            appendUnlessHeld(own, FrameAssignment{std::move(nested.framePath),
                                                  std::move(nested.fileName), nested.division,
                                                  nested.stateId});
            continue;
        }
        // The child's own content, made only where the list has no room or frame for it yet.
        const std::string& childPath = framePath(run, *child, run.currentLanguage());
        if (own.size() < maxFrames && !holdsPath(own, childPath)) {
            own.push_back(
                {childPath, pageFileName(run, *child).name, child->serial, child->serial});
        }
    }
    return own;
}

LinkResult findFrom(Tarnmill& run, ParsedObj* start, const AssignmentList& list,
                    const FramesetState* merge, bool upward, const Naming& naming, int depth) {
    // Reached by climbing past the root, by an object without children, or at depth 65; the empty
    // result tells the caller that no division was found.
    if (!start || depth > maxNesting) {
        return {};
    }
    if (!isDivision(start)) {
        // An object that is no division passes the question on to its parent, with the list
        // unchanged.
        if (upward) {
            return findFrom(run, start->parent, list, merge, true, naming, depth + 1);
        }
        // Objects and files are not searched for divisions inside them. For other kinds only the
        // first child is followed.
        bool opaque = start->kind == objectKind::object || start->kind == objectKind::file;
        return opaque ? LinkResult{}
                      : findFrom(run, start->children, list, merge, false, naming, depth + 1);
    }
    int language = run.currentLanguage();
    // The memo of frame paths keeps its texts where they are while the tree stays as it is.
    const std::string& path = framePath(run, *start, language);
    AssignmentList outside;
    // Has to run before stateShowing: the nested states are made here, and their ids are part of
    // the list by which this division's state is found.
    AssignmentList own = ownAssignments(run, *start, path, list, merge, outside, naming, depth);
    FramesetState& state = stateShowing(run, *start, std::move(own), naming);
    LinkResult result{path, languageSerialName(language, state.id) + ".htm", start->serial,
                      state.id};
    // The caller is the enclosing division, which enters this result in its own list and does the
    // rest itself.
    if (!upward) {
        return result;
    }
    if (!start->parent) {
        // A new root state bears the entry's name; a state found again keeps its own file.
        state.topLevel = 1;
        result.fileName = state.fileName;
        return result;
    }
    // For the division above, this whole division is one frame showing the state just found, next
    // to the entries that did not belong here.
    outside.push_back({path, result.fileName, start->serial, state.id});
    LinkResult above = findFrom(run, start->parent, outside, merge, true, naming, depth + 1);
    // When there is no division further up, this one is the outermost and its own result stands.
    return above.empty() ? result : above;
}

} // namespace

// The first assignment for a frame stays. With maxFrames entries in the list a further one is
// dropped without notice.
void appendUnlessHeld(AssignmentList& list, const FrameAssignment& assignment) {
    if (list.size() < maxFrames && !holdsPath(list, assignment.framePath)) {
        list.push_back(assignment);
    }
}

void appendUnlessHeld(AssignmentList& list, FrameAssignment&& assignment) {
    if (list.size() < maxFrames && !holdsPath(list, assignment.framePath)) {
        // The argument is moved from only when it is taken; if it is dropped, the caller's value
        // is unchanged.
        list.push_back(std::move(assignment));
    }
}

// The opposite of appendUnlessHeld: the last assignment for a frame wins. Replacing works in a
// full list too, and only a new frame is dropped there.
void addOrReplaceAssignment(AssignmentList& list, const FrameAssignment& assignment) {
    bool replaced = false;
    for (FrameAssignment& entry : list) {
        if (entry.framePath == assignment.framePath) {
            entry = assignment;
            replaced = true;
        }
    }
    if (!replaced && list.size() < maxFrames) {
        list.push_back(assignment);
    }
}

void addTargetLocationAssignment(Tarnmill& run, const ParsedObj& object, AssignmentList& list) {
    addLocationAssignment(run, object, attributeCode::targetLoc, list);
}

void addDefaultLocationAssignment(Tarnmill& run, const ParsedObj& object, AssignmentList& list) {
    addLocationAssignment(run, object, attributeCode::defaultTargetLoc, list);
}

// The tree does not change while pages are written, and a state once made is found again by
// the same question, so each question is worked out once: the menus ask the same ones for
// every copy and every composite page. Pages of objects without a kind carry the user-files
// prefix in their names, so it is part of the question.
LinkResult findState(Tarnmill& run, ParsedObj& start, const AssignmentList& list,
                     const FramesetState* merge, bool upward, const ValueText& title,
                     const std::string& fullName) {
    LinkMemo& memo = run.state().linkResults;
    // Answers hold serials and paths of the tree they were worked out for, so a changed tree
    // empties the whole memo.
    if (memo.treeVersion != run.treeVersion()) {
        memo.questions.clear();
        memo.treeVersion = run.treeVersion();
    }
    const std::string& prefix = run.state().userFilesPrefix;
    int language = run.currentLanguage();
    std::hash<std::string_view> text;
    std::size_t hash = text(title.text()) ^ text(fullName) * 3 ^ text(prefix) * 5;
    // The merge state counts by its address, here and in the comparison below, not by its
    // contents.
    hash ^= static_cast<std::size_t>(start.serial) * 7 + static_cast<std::size_t>(language) * 11 +
            (upward ? 13 : 0) + reinterpret_cast<std::uintptr_t>(merge);
    for (const FrameAssignment& assignment : list) {
        // The multiplication by 31 makes the order of the assignments count, as it does in the
        // list comparison. The sum may be negative: four fields at their default of -1 give -1 -
        // 19 - 23 - 29 = -72 before the mode is added, and the cast wraps it to a defined unsigned
        // value.
        hash = hash * 31 + text(assignment.framePath) + text(assignment.pageFile) * 17 +
               static_cast<std::size_t>(assignment.shownObject + assignment.stateOrStyle * 19 +
                                        assignment.selectedEntry * 23 +
                                        assignment.selectedSubEntry * 29 +
                                        static_cast<int>(assignment.menuMode));
    }
    std::vector<LinkQuestion>& asked = memo.questions[hash];
    for (const LinkQuestion& question : asked) {
        // The hash only picks the bucket. All parts of the question are compared, so two questions
        // with the same hash do not get each other's answer. A new input that affects the result
        // has to be added here and to the stored question.
        if (question.start == start.serial && question.language == language &&
            question.upward == upward && question.merge == merge &&
            question.userFilesPrefix == prefix && question.title == title.text() &&
            question.fullName == fullName && question.list == list) {
            return question.answer;
        }
    }
    // This may make new states and use up serials, which a remembered answer does not. findFrom
    // calls itself for the inner steps, so only the whole question is stored.
    LinkResult answer = findFrom(run, &start, list, merge, upward, Naming{title, fullName}, 0);
    asked.push_back(
        {start.serial, language, upward, merge, prefix, title.text(), fullName, list, answer});
    return answer;
}

} // namespace twk::engine
