/*
 * Writes a parsed site as text by appending to one string. The object tree is walked first, then
 * the chains of the lists and the single holders follow in the order of their tables. Objects from
 * all three sources go through the same helper, so their lines have one format.
 */
#include "generator/engine/tree_description.h"

#include "generator/engine/engine_lists.h"
#include "generator/engine/tree_walk.h"

namespace twk::engine {
namespace {

void describeRecord(std::string& out, char mark, const ParsedObj& record, int depth) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += mark;
    out += std::to_string(record.serial);
    out += ' ';
    out += std::to_string(record.kind);
    out += ' ';
    out += record.name;
    out += '=';
    out += record.value;
    out += '\n';
}

void describeObject(std::string& out, const ParsedObj& object, int depth) {
    describeRecord(out, '#', object, depth);
    for (const ParsedObj* attribute = object.attributes; attribute; attribute = attribute->next) {
        describeRecord(out, '.', *attribute, depth + 1);
    }
}

} // namespace

std::string describeTree(const Tarnmill& run) {
    std::string out;
    walkDepthFirst(run.root(), [&](const ParsedObj& object, int depth) {
        describeObject(out, object, depth);
        // Going on is the only answer here: the description needs the whole tree.
        return true;
    });
    for (const ListOfKind& section : listsOfKinds) {
        out += section.heading;
        out += '\n';
        // Children of a member are not followed, and an empty list leaves just its heading.
        for (const ParsedObj* member = run.list(section.list); member; member = member->next) {
            describeObject(out, *member, 0);
        }
    }
    for (const HolderOfKind& section : holdersOfKinds) {
        out += section.heading;
        out += '\n';
        if (const ParsedObj* holder = run.holder(section.holder)) {
            describeObject(out, *holder, 0);
        }
    }
    return out;
}

} // namespace twk::engine
