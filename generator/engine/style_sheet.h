#pragma once

// The style sheet: STYLE values read into style blocks, the effective style of every object,
// and the rules of "gen.css". Each object with style values of its own becomes the class
// "x" + its serial, so pages that share a style share a rule.

#include "generator/engine/kinds.h"
#include "generator/engine/style_block.h"

#include <string>
#include <string_view>

namespace twk::engine {

class ParsedObj;
class Tarnmill;

// Element codes of the rules: the main block of an object, then the sub-style attributes.
inline constexpr KindCode mainStyleElement = 43;

// The sub-style block of an object, or nothing.
StyleBlock* subStyle(const ParsedObj& object, SubStyle which);
// The sub-style block, created empty with the object's class number when missing.
StyleBlock& ensureSubStyle(ParsedObj& object, SubStyle which);

// A colour or font value as written into a rule: a colour beginning with "#" stays; any
// other name is looked up (upper case) in the colour or font list, and stays upper case when
// no object of that name exists.
std::string resolveColour(const Tarnmill& run, std::string_view value);
std::string resolveFont(const Tarnmill& run, std::string_view value);

// Fills the empty slots of target from source (the frame attributes stay apart).
void fillEmptySlots(StyleBlock& target, const StyleBlock& source);

// Fills the blocks of all STYLE objects from their values, in list order.
void readStyles(Tarnmill& run);

// The effective style of one object, from its style parent and its own attributes.
void computeStyle(Tarnmill& run, ParsedObj& object);

// Pages named by HEADLINE, TITLE and TARGET take the style of the frame they are shown in,
// for every property they do not set themselves.
void applyLocationStyles(Tarnmill& run, ParsedObj& object);

// Copies every property of source that the target lacks or holds otherwise. The target keeps
// a class of its own (ownerSerial) when it held values before and the merge changed one;
// otherwise it takes the source's class.
void mergeStyle(StyleBlock& target, const StyleBlock& source, int ownerSerial);

// Appends one rule to the run's style sheet unless its selector was written in this run. The
// rule text is written only in output mode 0.
void writeRule(Tarnmill& run, const StyleBlock* block, std::string_view baseSelector,
               KindCode element);

// The rules that a page head needs: the main block and every sub-style block of the object.
void writeHeadRules(Tarnmill& run, const ParsedObj& object);

// The class of a block for an HTML tag: prefix + "x" + class number, the prefix alone
// without a class number, or nothing. The attribute form is " class=\"...\"".
std::string className(const StyleBlock* block, std::string_view prefix = {});
std::string classAttribute(const StyleBlock* block, std::string_view prefix = {});

} // namespace twk::engine
