/*
 * Translates between the words of a site description and the numeric codes for object kinds and
 * attributes, and answers which group a kind or attribute belongs to. The lookups are linear scans
 * over constant tables, apart from the own-attribute question, which tests one bit of a mask
 * computed at compile time. Nothing here changes at run time, so the functions can be called in
 * any order. A text that is not found gives code 0, and a kind without a display name gives a
 * fixed error text.
 */
#include "generator/engine/kinds.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace twk::engine {
namespace {

// One row serves both directions: the keyword and attribute tables are searched by text, the
// display table by code.
struct NamedCode {
    KindCode code;
    std::string_view text;
};

// Kept apart from the attribute names because some words stand in both tables with different
// codes: IMAGE is 5 as a kind and 39 as an attribute. The kind emptyPage has no row, so no
// description text can ask for it.
constexpr std::array kindKeywords{
    NamedCode{objectKind::rowFrame, "ROWFRAME"},
    NamedCode{objectKind::colFrame, "COLFRAME"},
    NamedCode{objectKind::user, "USER"},
    NamedCode{objectKind::image, "IMAGE"},
    NamedCode{objectKind::object, "OBJECT"},
    NamedCode{objectKind::vMenu, "VMENU"},
    NamedCode{objectKind::hMenu, "HMENU"},
    NamedCode{objectKind::subMenu, "SUBMENU"},
    NamedCode{objectKind::menuItem, "MENUITEM"},
    NamedCode{objectKind::style, "STYLE"},
    NamedCode{objectKind::color, "COLOR"},
    NamedCode{objectKind::language, "LANGUAGE"},
    NamedCode{objectKind::defLanguage, "DEFLANGUAGE"},
    NamedCode{objectKind::metaGen, "META_GEN"},
    NamedCode{objectKind::title, "TITLE"},
    NamedCode{objectKind::banner, "BANNER"},
    NamedCode{objectKind::genPage, "GENPAGE"},
    NamedCode{objectKind::font, "FONT"},
    NamedCode{objectKind::file, "FILE"},
    NamedCode{objectKind::integer, "INTEGER"},
};

// Differs from the keywords on purpose of output: USER is shown as LINK, and code 0 has a name of
// its own. Kinds such as TITLE or INTEGER have no row and fall back to voidKindName.
constexpr std::array kindDisplayNames{
    NamedCode{objectKind::none, "unknown"},      NamedCode{objectKind::rowFrame, "ROWFRAME"},
    NamedCode{objectKind::colFrame, "COLFRAME"}, NamedCode{objectKind::user, "LINK"},
    NamedCode{objectKind::image, "IMAGE"},       NamedCode{objectKind::object, "OBJECT"},
    NamedCode{objectKind::vMenu, "VMENU"},       NamedCode{objectKind::hMenu, "HMENU"},
    NamedCode{objectKind::subMenu, "SUBMENU"},   NamedCode{objectKind::menuItem, "MENUITEM"},
    NamedCode{objectKind::style, "STYLE"},       NamedCode{objectKind::color, "COLOR"},
    NamedCode{objectKind::language, "LANGUAGE"}, NamedCode{objectKind::banner, "BANNER"},
    NamedCode{objectKind::genPage, "GENPAGE"},   NamedCode{objectKind::font, "FONT"},
    NamedCode{objectKind::file, "FILE"},
};
// This text goes into trace records, so changing it changes the generated pages.
constexpr std::string_view voidKindName = "FATAL: void type!";

// In the order in which attribute names are looked up.
constexpr std::array attributeNames{
    NamedCode{attributeCode::name, "NAME"},
    NamedCode{attributeCode::style, "STYLE"},
    NamedCode{attributeCode::targetLoc, "TARGETLOC"},
    NamedCode{attributeCode::target, "TARGET"},
    NamedCode{attributeCode::defaultTargetLoc, "DEFAULTTARGETLOC"},
    NamedCode{attributeCode::titleLoc, "TITLELOC"},
    NamedCode{attributeCode::title, "TITLE"},
    NamedCode{attributeCode::headlineLoc, "HEADLINELOC"},
    NamedCode{attributeCode::headline, "HEADLINE"},
    NamedCode{attributeCode::menuBullet, "MENUBULLET"},
    NamedCode{attributeCode::activeMenuBullet, "ACTIVEMENUBULLET"},
    NamedCode{attributeCode::selectedMenuBullet, "SELECTEDMENUBULLET"},
    NamedCode{attributeCode::menuItemBullet, "MENUITEMBULLET"},
    NamedCode{attributeCode::activeMenuItemBullet, "ACTIVEMENUITEMBULLET"},
    NamedCode{attributeCode::selectedMenuItemBullet, "SELECTEDMENUITEMBULLET"},
    NamedCode{attributeCode::bullet, "BULLET"},
    NamedCode{attributeCode::activeBullet, "ACTIVEBULLET"},
    NamedCode{attributeCode::image, "IMAGE"},
    NamedCode{attributeCode::activeImage, "ACTIVEIMAGE"},
    NamedCode{attributeCode::timer, "TIMER"},
    NamedCode{attributeCode::language, "LANGUAGE"},
    NamedCode{attributeCode::h1, "H1"},
    NamedCode{attributeCode::h2, "H2"},
    NamedCode{attributeCode::p, "P"},
    NamedCode{attributeCode::pSmall, "PSMALL"},
    NamedCode{attributeCode::bold, "BOLD"},
    NamedCode{attributeCode::fixed, "FIXED"},
    NamedCode{attributeCode::anchor, "ANCHOR"},
    NamedCode{attributeCode::subAnchor, "SUBANCHOR"},
    NamedCode{attributeCode::description, "DESCRIPTION"},
    NamedCode{attributeCode::full, "FULL"},
};

// A new kind whose value lists child objects has to be entered here as well as in the keyword
// table, or isListKind answers false for it.
constexpr std::array listKinds{objectKind::rowFrame, objectKind::colFrame, objectKind::user,
                               objectKind::object,   objectKind::vMenu,    objectKind::hMenu,
                               objectKind::subMenu,  objectKind::menuItem, objectKind::banner};

// The list kinds and, in addition, none, so that an object whose kind was not recognized is
// reported too.
constexpr std::array rootLevelReportedKinds{
    objectKind::none,     objectKind::rowFrame, objectKind::colFrame, objectKind::user,
    objectKind::object,   objectKind::vMenu,    objectKind::hMenu,    objectKind::subMenu,
    objectKind::menuItem, objectKind::banner};

// The Loc attributes are left out: target (25) is read from the object alone, while targetLoc (24)
// goes through the inherited lookup.
constexpr std::array ownResolvedAttributes{attributeCode::target, attributeCode::defaultTargetLoc,
                                           attributeCode::title,  attributeCode::headline,
                                           attributeCode::bullet, attributeCode::activeBullet,
                                           attributeCode::image,  attributeCode::activeImage};

// The size is a template parameter so that one function serves tables of different length.
template <std::size_t N>
KindCode codeOfText(const std::array<NamedCode, N>& table, std::string_view text) {
    // The comparison is exact, including case, so the caller has to pass upper-case text.
    auto found = std::find_if(table.begin(), table.end(),
                              [&](const NamedCode& entry) { return entry.text == text; });
    // 0 is both objectKind::none and attributeCode::unknown, which lets the one result fit either
    // table.
    return found == table.end() ? 0 : found->code;
}

template <std::size_t N> bool contains(const std::array<KindCode, N>& codes, KindCode code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

KindCode kindForKeyword(std::string_view keyword) {
    return codeOfText(kindKeywords, keyword);
}

std::string_view kindDisplayName(KindCode kind) {
    // The returned view points at a string literal and stays valid for the whole run of the
    // program.
    auto found = std::find_if(kindDisplayNames.begin(), kindDisplayNames.end(),
                              [&](const NamedCode& entry) { return entry.code == kind; });
    return found == kindDisplayNames.end() ? voidKindName : found->text;
}

bool isListKind(KindCode kind) {
    return contains(listKinds, kind);
}

bool isReportedAtRootLevel(KindCode kind) {
    return contains(rootLevelReportedKinds, kind);
}

KindCode attributeForName(std::string_view name) {
    return codeOfText(attributeNames, name);
}

// The own-resolved codes as bits of one mask, asked for on every lookup of an attribute.
constexpr std::uint64_t ownResolvedMask = [] {
    // The mask has to be 64 bits wide because the highest listed code, activeImage, is 40.
    std::uint64_t mask = 0;
    for (KindCode code : ownResolvedAttributes) {
        // The 1 is widened before the shift, since a plain int has too few bits for code 40. As an
        // example, target sets bit 25.
        mask |= std::uint64_t{1} << code;
    }
    return mask;
}();
// A listed code of 64 or more would have no bit in the mask, so the build stops here instead.
static_assert(*std::max_element(ownResolvedAttributes.begin(), ownResolvedAttributes.end()) < 64);

bool resolvesOwnAttribute(KindCode code) {
    // The range test comes first because shifting a 64-bit value by 64 or more is undefined. The
    // shift binds tighter than the "&": for code 28 bit 28 moves to the lowest place and gives
    // true, for code 27 the result is false.
    return code < 64 && (ownResolvedMask >> code & 1) != 0;
}

} // namespace twk::engine
