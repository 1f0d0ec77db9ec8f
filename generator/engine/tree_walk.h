#pragma once

// Walks over sibling chains and the children below them. None of them recurses: a chain or
// a tree of any length or depth needs only heap memory.

#include "generator/engine/parsed_obj.h"

#include <string_view>
#include <utility>
#include <vector>

namespace twk::engine {

// Depth first from start: a record, its children (depth first), then its next sibling, and
// so on along the chain that start begins. visit(record, depth) is called with depth 0 for
// the chain of start and returns false to stop the walk.
template <class Visit> void walkDepthFirst(ParsedObj* start, Visit&& visit) {
    std::vector<std::pair<ParsedObj*, int>> pending{{start, 0}};
    while (!pending.empty()) {
        auto [record, depth] = pending.back();
        pending.pop_back();
        if (!record) {
            continue;
        }
        if (!visit(*record, depth)) {
            return;
        }
        pending.emplace_back(record->next, depth);
        pending.emplace_back(record->children, depth + 1);
    }
}

// The order of the page passes: a record, then the visit of its next sibling (which handles
// the rest of the chain and their children), then the visit of its first child. For siblings
// A, B, C: A, B, C, the subtree of C, the subtree of B, the subtree of A.
template <class Visit> void walkInPassOrder(ParsedObj* start, Visit&& visit) {
    std::vector<ParsedObj*> handled; // records whose children are still to be visited
    auto handleChain = [&](ParsedObj* first) {
        for (ParsedObj* record = first; record; record = record->next) {
            visit(*record);
            handled.push_back(record);
        }
    };
    handleChain(start);
    while (!handled.empty()) {
        ParsedObj* record = handled.back();
        handled.pop_back();
        handleChain(record->children);
    }
}

// The first record in depth-first order from start whose name equals name.
inline ParsedObj* findByNameFrom(ParsedObj* start, std::string_view name) {
    ParsedObj* found = nullptr;
    walkDepthFirst(start, [&](ParsedObj& record, int) {
        found = record.name == name ? &record : nullptr;
        return !found;
    });
    return found;
}

// The first record of one chain (no children) whose name equals name.
inline ParsedObj* findInChain(ParsedObj* first, std::string_view name) {
    for (ParsedObj* record = first; record; record = record->next) {
        if (record->name == name) {
            return record;
        }
    }
    return nullptr;
}

} // namespace twk::engine
