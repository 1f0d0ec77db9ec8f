#pragma once

#include <string_view>

namespace twk::engine {

// The kind field of a record holds an object kind code or, for an attribute record, an
// attribute code; both share one number space (0 means none).
using KindCode = unsigned;

namespace objectKind {
inline constexpr KindCode none = 0;
inline constexpr KindCode rowFrame = 1;
inline constexpr KindCode colFrame = 2;
inline constexpr KindCode user = 3;
inline constexpr KindCode emptyPage = 4; // given during generation to a frame without object
inline constexpr KindCode image = 5;
inline constexpr KindCode object = 6;
inline constexpr KindCode vMenu = 7;
inline constexpr KindCode hMenu = 8;
inline constexpr KindCode subMenu = 9;
inline constexpr KindCode menuItem = 10;
inline constexpr KindCode style = 11;
inline constexpr KindCode color = 12;
inline constexpr KindCode language = 13;
inline constexpr KindCode defLanguage = 14;
inline constexpr KindCode metaGen = 15;
inline constexpr KindCode title = 16;
inline constexpr KindCode banner = 17;
inline constexpr KindCode genPage = 18;
inline constexpr KindCode font = 19;
inline constexpr KindCode file = 20;
inline constexpr KindCode integer = 21;
} // namespace objectKind

namespace attributeCode {
inline constexpr KindCode unknown = 0;
inline constexpr KindCode name = 22;
inline constexpr KindCode style = 23;
inline constexpr KindCode targetLoc = 24;
inline constexpr KindCode target = 25;
inline constexpr KindCode defaultTargetLoc = 26;
inline constexpr KindCode titleLoc = 27;
inline constexpr KindCode title = 28;
inline constexpr KindCode headlineLoc = 29;
inline constexpr KindCode headline = 30;
inline constexpr KindCode menuBullet = 31;
inline constexpr KindCode activeMenuBullet = 32;
inline constexpr KindCode selectedMenuBullet = 33;
inline constexpr KindCode menuItemBullet = 34;
inline constexpr KindCode activeMenuItemBullet = 35;
inline constexpr KindCode selectedMenuItemBullet = 36;
inline constexpr KindCode bullet = 37;
inline constexpr KindCode activeBullet = 38;
inline constexpr KindCode image = 39;
inline constexpr KindCode activeImage = 40;
inline constexpr KindCode timer = 41;
inline constexpr KindCode language = 42;
inline constexpr KindCode h1 = 44;
inline constexpr KindCode h2 = 45;
inline constexpr KindCode p = 46;
inline constexpr KindCode pSmall = 47;
inline constexpr KindCode bold = 48;
inline constexpr KindCode fixed = 49;
inline constexpr KindCode anchor = 51;
inline constexpr KindCode subAnchor = 52;
inline constexpr KindCode description = 53;
inline constexpr KindCode full = 54;
} // namespace attributeCode

// The object kind of an upper-case keyword (the text before the first ":" of a value),
// objectKind::none when the keyword is not one.
KindCode kindForKeyword(std::string_view keyword);

// The kind name written into trace records of pages ("FATAL: void type!" for codes without one).
std::string_view kindDisplayName(KindCode kind);

// Kinds whose value is a list of objects that become the object's children.
bool isListKind(KindCode kind);

// Kinds that normally stand in another object's list, so a new one at root level is reported.
bool isReportedAtRootLevel(KindCode kind);

// The attribute code of an upper-case attribute name, attributeCode::unknown when none.
KindCode attributeForName(std::string_view name);

// Whether resolving the attribute to an object reads the object's own attribute only;
// every other attribute is resolved through the inherited lookup.
bool resolvesOwnAttribute(KindCode code);

} // namespace twk::engine
