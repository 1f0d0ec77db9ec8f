#include "generator/engine/tree_description.h"

#include "generator/engine/tree_walk.h"

#include <array>
#include <string_view>

namespace twk::engine {
namespace {

struct ListSection {
    std::string_view heading;
    EngineList list;
};
constexpr std::array listSections{
    ListSection{"[styles]", EngineList::styles},
    ListSection{"[colors]", EngineList::colors},
    ListSection{"[fonts]", EngineList::fonts},
    ListSection{"[integers]", EngineList::integers},
};

struct HolderSection {
    std::string_view heading;
    Holder holder;
};
constexpr std::array holderSections{
    HolderSection{"[language]", Holder::siteLanguage},
    HolderSection{"[deflanguage]", Holder::defaultLanguage},
    HolderSection{"[meta_gen]", Holder::metaGenerator},
    HolderSection{"[title]", Holder::siteTitle},
};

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
        return true;
    });
    for (const ListSection& section : listSections) {
        out += section.heading;
        out += '\n';
        for (const ParsedObj* member = run.list(section.list); member; member = member->next) {
            describeObject(out, *member, 0);
        }
    }
    for (const HolderSection& section : holderSections) {
        out += section.heading;
        out += '\n';
        if (const ParsedObj* holder = run.holder(section.holder)) {
            describeObject(out, *holder, 0);
        }
    }
    return out;
}

} // namespace twk::engine
