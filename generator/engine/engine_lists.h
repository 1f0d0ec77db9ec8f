#pragma once

// The kinds that the engine files in its four lists and four holders instead of the tree, with
// the heading under which a description of the tree shows each.

#include "generator/engine/kinds.h"
#include "generator/engine/parsed_obj.h"

#include <array>
#include <string_view>

namespace twk::engine {

struct ListOfKind {
    KindCode kind;
    EngineList list;
    std::string_view heading;
};
inline constexpr std::array listsOfKinds{
    ListOfKind{objectKind::style, EngineList::styles, "[styles]"},
    ListOfKind{objectKind::color, EngineList::colors, "[colors]"},
    ListOfKind{objectKind::font, EngineList::fonts, "[fonts]"},
    ListOfKind{objectKind::integer, EngineList::integers, "[integers]"},
};

struct HolderOfKind {
    KindCode kind;
    Holder holder;
    std::string_view heading;
};
inline constexpr std::array holdersOfKinds{
    HolderOfKind{objectKind::language, Holder::siteLanguage, "[language]"},
    HolderOfKind{objectKind::defLanguage, Holder::defaultLanguage, "[deflanguage]"},
    HolderOfKind{objectKind::metaGen, Holder::metaGenerator, "[meta_gen]"},
    HolderOfKind{objectKind::title, Holder::siteTitle, "[title]"},
};

} // namespace twk::engine
