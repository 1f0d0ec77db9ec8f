/*
 * Builds the ids of the site tree and reads depth, parent and position back out of them, from
 * their length and last digit alone. childId and depthOf follow the same lengths, so a change to
 * the id form must reach both and the table.
 */
#include "designer/settings/node_id.h"

namespace twk {
namespace {

// Length of an id at each depth (index = depth); the root is special.
constexpr std::size_t idLengthAtDepth[] = {0, 4, 2, 4, 6, 7};

} // namespace

std::string childId(std::string_view parentId, int position) {
    char digit = static_cast<char>('0' + position);
    if (parentId == rootId) {
        return std::string("m") + digit;
    }
    std::string id(parentId);
    // From m1 the next ids down are m1m1, m1m1s1 and m1m1s11.
    if (parentId.size() <= 2) {
        id += 'm';
    } else if (parentId.size() <= 4) {
        id += 's';
    }
    id += digit;
    return id;
}

int depthOf(std::string_view id) {
    // "root" is as long as m1m1, so it must be tested before the lengths.
    if (id == rootId) {
        return 1;
    }
    for (int depth = 2; depth <= maxTreeDepth; ++depth) {
        if (id.size() == idLengthAtDepth[depth]) {
            return depth;
        }
    }
    return 0;
}

std::string parentIdOf(std::string_view id) {
    int depth = depthOf(id);
    if (depth <= 1) {
        return {};
    }
    if (depth == 2) {
        return std::string(rootId);
    }
    return std::string(id.substr(0, idLengthAtDepth[depth - 1]));
}

int positionOf(std::string_view id) {
    if (id == rootId || id.empty()) {
        return 0;
    }
    return id.back() - '0';
}

std::string pageNameOf(std::string_view id) {
    return id == rootId ? std::string("f10000.htm") : std::string(id) + "_1.htm";
}

} // namespace twk
