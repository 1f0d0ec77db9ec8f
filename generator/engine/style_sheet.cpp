/*
 * Turns STYLE values into style blocks, works out which values and which class an object ends up
 * with, and writes the CSS rules of those classes. readStyles has to run first, because
 * computeStyle copies from the blocks it fills; a style parent has to be computed before its
 * objects, as its block is taken over as it stands. applyLocationStyles comes after that and
 * before the rules are written, since writeRule leaves out a selector already written in the run.
 * The class number slot links both sides: ruleSelector builds the selector from it, className and
 * classAttribute the matching tag text.
 */
#include "generator/engine/style_sheet.h"

#include "generator/engine/tarnmill.h"
#include "generator/engine/value_syntax.h"

#include <array>
#include <optional>

namespace twk::engine {
namespace {

// TARGETLOC, SUBMENU and USER chains are followed at most this far (they may form circles).
constexpr int maxSteps = 256;

enum class Resolution { plain, colour, font };

struct StyleProperty {
    std::string_view name;
    std::size_t slot;
    Resolution resolution;
};
// readStyle compares these names with an upper-cased property, so they must stand in upper case.
// The frame attributes and the class number have no entry, so no property name of a STYLE sets
// those two slots.
constexpr std::array styleProperties{
    StyleProperty{"BG", styleSlot::bg, Resolution::colour},
    StyleProperty{"FG", styleSlot::fg, Resolution::colour},
    StyleProperty{"ACTFG", styleSlot::actFg, Resolution::colour},
    StyleProperty{"ACTBG", styleSlot::actBg, Resolution::colour},
    StyleProperty{"SELFG", styleSlot::selFg, Resolution::colour},
    StyleProperty{"SELBG", styleSlot::selBg, Resolution::colour},
    StyleProperty{"FONT", styleSlot::font, Resolution::font},
    StyleProperty{"FONTSIZE", styleSlot::fontSize, Resolution::plain},
    StyleProperty{"BGIMAGE", styleSlot::bgImage, Resolution::plain},
    StyleProperty{"FONTWEIGHT", styleSlot::fontWeight, Resolution::plain},
    StyleProperty{"FONTSTYLE", styleSlot::fontStyle, Resolution::plain},
    StyleProperty{"TEXTDECORATION", styleSlot::textDecoration, Resolution::plain},
    StyleProperty{"LINEHEIGHT", styleSlot::lineHeight, Resolution::plain},
    StyleProperty{"MARGINLEFT", styleSlot::marginLeft, Resolution::plain},
    StyleProperty{"MARGINTOP", styleSlot::marginTop, Resolution::plain},
    StyleProperty{"MARGINRIGHT", styleSlot::marginRight, Resolution::plain},
    StyleProperty{"MARGINBOTTOM", styleSlot::marginBottom, Resolution::plain},
    StyleProperty{"TEXTALIGN", styleSlot::textAlign, Resolution::plain},
};
constexpr std::string_view referenceProperty = "REF";

// The sub-style kinds in the order in which styles are computed, with their attributes.
struct SubStyleAttribute {
    SubStyle which;
    KindCode attribute;
};
// Must name every SubStyle: mergeSubStyles and computeStyle reach the sub-styles through this
// table alone, so a kind left out would be neither inherited nor set from its attribute.
constexpr std::array subStyleAttributes{
    SubStyleAttribute{SubStyle::anchor, attributeCode::anchor},
    SubStyleAttribute{SubStyle::subAnchor, attributeCode::subAnchor},
    SubStyleAttribute{SubStyle::h1, attributeCode::h1},
    SubStyleAttribute{SubStyle::h2, attributeCode::h2},
    SubStyleAttribute{SubStyle::p, attributeCode::p},
    SubStyleAttribute{SubStyle::pSmall, attributeCode::pSmall},
    SubStyleAttribute{SubStyle::bold, attributeCode::bold},
    SubStyleAttribute{SubStyle::fixed, attributeCode::fixed},
};

// The properties of a rule, in the order they are written: text before and after the value.
struct RuleProperty {
    std::size_t slot;
    std::string_view before;
    std::string_view after;
};
// The menu entry colours and the frame attributes have no entry, so they never reach a rule.
// Margins and alignment are missing because ruleText adds them itself, depending on selector and
// element.
constexpr std::array ruleProperties{
    RuleProperty{styleSlot::font, " FONT-FAMILY: ", ";"},
    RuleProperty{styleSlot::fontSize, " FONT-SIZE: ", "px;"},
    RuleProperty{styleSlot::fontWeight, " FONT-WEIGHT: ", ";"},
    RuleProperty{styleSlot::fontStyle, " FONT-style: ", ";"},
    RuleProperty{styleSlot::textDecoration, " text-decoration: ", ";"},
    RuleProperty{styleSlot::lineHeight, " line-height: ", "px;"},
    RuleProperty{styleSlot::fg, " COLOR: ", ";"},
    RuleProperty{styleSlot::bgImage, " BACKGROUND-IMAGE: url(", ");"},
    RuleProperty{styleSlot::bg, " background-color: ", ";"},
};

struct MarginProperty {
    std::size_t slot;
    std::string_view margin;
    std::string_view padding;
};
constexpr std::array marginProperties{
    MarginProperty{styleSlot::marginLeft, " margin-left: ", " padding-left: "},
    MarginProperty{styleSlot::marginTop, " margin-top: ", " padding-top: "},
    MarginProperty{styleSlot::marginRight, " margin-right: ", " padding-right: "},
    MarginProperty{styleSlot::marginBottom, " margin-bottom: ", " padding-bottom: "},
};

// The rules of a page head: base selector, sub-style (none for the main block), element code.
struct HeadRule {
    std::string_view selector;
    std::optional<SubStyle> which;
    KindCode element;
};
// The table order is the order of the rules in the style sheet. The element code matters to
// ruleText only for the two anchor kinds, which get no margins and no alignment.
constexpr std::array headRules{
    HeadRule{"body", std::nullopt, mainStyleElement},
    HeadRule{"a", SubStyle::anchor, attributeCode::anchor},
    HeadRule{"a.sub", SubStyle::subAnchor, attributeCode::subAnchor},
    HeadRule{"p", SubStyle::p, attributeCode::p},
    HeadRule{"p.h1", SubStyle::h1, attributeCode::h1},
    HeadRule{"p.h2", SubStyle::h2, attributeCode::h2},
    HeadRule{"#psmall", SubStyle::pSmall, attributeCode::pSmall},
    HeadRule{"bold", SubStyle::bold, attributeCode::bold},
    HeadRule{"fixed", SubStyle::fixed, attributeCode::fixed},
};

// The paragraph rule of table cells, which follows every "p" rule.
constexpr std::string_view cellParagraphBase = "tdp";

// Looks up one level only: the first item of the object found is the result in its own case, even
// if it is again a name. With sans=font:Arial,Helvetica| the value "sans" gives "Arial,Helvetica";
// without that object it gives "SANS".
std::string lookedUp(const Tarnmill& run, EngineList list, std::string_view value) {
    std::string upper = asciiUpperCase(value);
    const ParsedObj* named = run.findInList(list, upper);
    return named ? firstItemName(named->value) : upper;
}

// Copies every non-empty slot of a STYLE object except the class number (and, for "REF",
// the frame attributes); true when at least one slot was copied.
bool copyStyleSlots(StyleBlock& target, const StyleBlock& style, bool skipFrameAttributes) {
    bool copied = false;
    for (std::size_t slot = 0; slot < StyleBlock::slotCount; ++slot) {
        // The class number tells whose rule a block uses, so copying it along with the values
        // would tie the target to the class of the STYLE object; callers set it themselves.
        bool skipped = slot == styleSlot::classNumber ||
                       (skipFrameAttributes && slot == styleSlot::frameAttributes);
        if (!skipped && !style.slot(slot).empty()) {
            target.setSlot(slot, style.slot(slot));
            copied = true;
        }
    }
    return copied;
}

// Copies every non-empty slot of source but the class number that differs from the target's;
// true when one was copied.
bool copyChangedSlots(StyleBlock& target, const StyleBlock& source) {
    bool changed = false;
    for (std::size_t slot = 0; slot < StyleBlock::slotCount; ++slot) {
        std::string_view value = source.slot(slot);
        if (slot != styleSlot::classNumber && !value.empty() && value != target.slot(slot)) {
            target.setSlot(slot, value);
            changed = true;
        }
    }
    return changed;
}

// Works through the items from left to right, so a later one overwrites what an earlier one set,
// and a REF overwrites slots set before it. Unknown property names are passed over. A plain
// property without a value empties its slot, even one that a REF has just filled.
void readStyle(Tarnmill& run, ParsedObj& style) {
    for (const Item& item : items(style.value)) {
        std::string property = asciiUpperCase(item.name);
        std::string value = field(item.parameters, 1).value_or("");
        if (property == referenceProperty) {
            if (const ParsedObj* referenced =
                    run.findInList(EngineList::styles, asciiUpperCase(value))) {
                // Copies what the referenced block holds at this moment. As readStyles goes
                // through the list once, a style further down the list is still empty here and
                // contributes nothing.
                copyStyleSlots(style.style, referenced->style, true);
            }
            continue;
        }
        for (const StyleProperty& known : styleProperties) {
            if (known.name != property) {
                continue;
            }
            switch (known.resolution) {
            case Resolution::colour:
                value = resolveColour(run, value);
                break;
            case Resolution::font:
                value = resolveFont(run, value);
                break;
            case Resolution::plain:
                break;
            }
            style.style.setSlot(known.slot, value);
        }
    }
}

// The object whose style an object inherits: its location parent; for a content page, then
// the frames that the TARGETLOC attributes of the chain name.
ParsedObj* styleParent(Tarnmill& run, const ParsedObj& object) {
    ParsedObj* parent = run.locationParent(object);
    if (object.kind != objectKind::genPage) {
        return parent;
    }
    // Each step moves to the frame named by the current one and stops at a missing attribute, an
    // unknown name or a frame naming itself. A longer circle ends through maxSteps: two frames
    // naming each other take 256 steps, an even number, so the result is the frame the walk began
    // with.
    for (int step = 0; parent && step < maxSteps; ++step) {
        const ParsedObj* location = parent->ownAttribute(attributeCode::targetLoc);
        ParsedObj* named =
            location ? run.findByName(asciiUpperCase(firstItemName(location->value))) : nullptr;
        if (!named || named == parent) {
            break;
        }
        parent = named;
    }
    return parent;
}

// The STYLE object that an own attribute names, or nothing.
const ParsedObj* namedStyle(const Tarnmill& run, const ParsedObj& object, KindCode attribute) {
    const ParsedObj* record = object.ownAttribute(attribute);
    return record ? run.findInList(EngineList::styles, asciiUpperCase(firstItemName(record->value)))
                  : nullptr;
}

// Creates a block in the object only for kinds the source has, so subStyle still returns null for
// the others. Where both hold a value, that of the source wins, which is why computeStyle applies
// the object's own attributes afterwards.
void mergeSubStyles(ParsedObj& object, const ParsedObj& source) {
    for (const SubStyleAttribute& kind : subStyleAttributes) {
        if (const StyleBlock* block = subStyle(source, kind.which)) {
            mergeStyle(ensureSubStyle(object, kind.which), *block, object.serial);
        }
    }
}

// The nearest ancestor from start on that is neither SUBMENU nor USER.
const ParsedObj* locationAncestor(const ParsedObj* start) {
    // Unlike styleParent, this gives nothing when the step limit is reached, just as when the
    // chain of parents ends.
    for (int step = 0; start && step < maxSteps; ++step) {
        if (start->kind != objectKind::subMenu && start->kind != objectKind::user) {
            return start;
        }
        start = start->parent;
    }
    return nullptr;
}

// The forms have to match what className gives for a tag. For class 12, "a" becomes "a.x12", while
// "p.h1" becomes "p.h1x12", because its class or id has begun already and the number extends that
// name. The cell paragraph base is no real selector and becomes "td.x12p", or "td.p" without a
// class number.
std::string ruleSelector(std::string_view base, std::string_view classNumber) {
    std::string selector(base);
    if (base == cellParagraphBase) {
        return classNumber.empty() ? "td.p" : "td.x" + std::string(classNumber) + "p";
    }
    if (!classNumber.empty()) {
        bool qualified = base.find_first_of(".#") != std::string_view::npos;
        selector += qualified ? "x" : ".x";
        selector += classNumber;
    }
    return selector;
}

std::string ruleText(const StyleBlock& block, std::string_view base, std::string_view selector,
                     KindCode element) {
    // Tests the base rather than the finished selector, which may carry a class number.
    bool backgroundImageAllowed = base == "body" || base == "td" || base == "table";
    std::string text = std::string(selector) + " {";
    for (const RuleProperty& property : ruleProperties) {
        std::string_view value = block.slot(property.slot);
        // "NONE" in any case counts as a value, so it keeps an inherited image out of the slot,
        // but no image is written for it.
        bool shown =
            !value.empty() && (property.slot != styleSlot::bgImage ||
                               (backgroundImageAllowed && asciiUpperCase(value) != "NONE"));
        if (shown) {
            text.append(property.before).append(value).append(property.after);
        }
    }
    if (element != attributeCode::anchor && element != attributeCode::subAnchor) {
        // True for "td" and for the cell paragraph base "tdp". In both, a margin of 5 is written
        // as margin-left: 5px and again as padding-left: 5px.
        bool cell = base.substr(0, 2) == "td";
        for (const MarginProperty& margin : marginProperties) {
            std::string_view value = block.slot(margin.slot);
            if (value.empty()) {
                continue;
            }
            text.append(margin.margin).append(value).append("px;");
            if (cell) {
                text.append(margin.padding).append(value).append("px;");
            }
        }
        std::string_view align = block.slot(styleSlot::textAlign);
        if (base != cellParagraphBase && !align.empty()) {
            text.append(" text-align: ").append(align).append("; alignement: ");
            text.append(align).append(";");
        }
        if (base == "td") {
            text.append(" vertical-align:top;");
        }
    }
    return text + " }\r\n";
}

} // namespace

StyleBlock* subStyle(const ParsedObj& object, SubStyle which) {
    return object.subStyles[static_cast<std::size_t>(which)].get();
}

StyleBlock& ensureSubStyle(ParsedObj& object, SubStyle which) {
    std::unique_ptr<StyleBlock>& block = object.subStyles[static_cast<std::size_t>(which)];
    if (!block) {
        block = std::make_unique<StyleBlock>();
        // The number alone does not make holdsValue true, so mergeStyle still treats the new block
        // as empty and may replace the number by that of its source.
        block->setSlot(styleSlot::classNumber, std::to_string(object.serial));
    }
    return *block;
}

std::string resolveColour(const Tarnmill& run, std::string_view value) {
    return !value.empty() && value[0] == '#' ? std::string(value)
                                             : lookedUp(run, EngineList::colors, value);
}

std::string resolveFont(const Tarnmill& run, std::string_view value) {
    return lookedUp(run, EngineList::fonts, value);
}

// The class number is filled like any other slot, so an object without a class takes that of the
// source and uses its rule.
void fillEmptySlots(StyleBlock& target, const StyleBlock& source) {
    for (std::size_t slot = 0; slot < StyleBlock::slotCount; ++slot) {
        std::string_view value = source.slot(slot);
        if (slot != styleSlot::frameAttributes && !value.empty() && target.slot(slot).empty()) {
            target.setSlot(slot, value);
        }
    }
}

void readStyles(Tarnmill& run) {
    for (ParsedObj* style = run.list(EngineList::styles); style; style = style->next) {
        readStyle(run, *style);
    }
}

void mergeStyle(StyleBlock& target, const StyleBlock& source, int ownerSerial) {
    // Has to be read before the copy, which would make an empty target look filled. A block fresh
    // from ensureSubStyle counts as empty: for a page with serial 7 under a frame with class 0,
    // the result is class 0, and both share one rule.
    bool heldValues = target.holdsValue();
    bool changed = copyChangedSlots(target, source);
    std::string classNumber = heldValues && changed
                                  ? std::to_string(ownerSerial)
                                  : std::string(source.slot(styleSlot::classNumber));
    target.setSlot(styleSlot::classNumber, classNumber);
}

// Inherited values go in first and the object's own STYLE overwrites them. The object gets its own
// serial as class only if that STYLE supplied a slot; with an empty or unknown STYLE it stays with
// the class of its parent.
void computeStyle(Tarnmill& run, ParsedObj& object) {
    ParsedObj* parent = styleParent(run, object);
    if (parent) {
        fillEmptySlots(object.style, parent->style);
    }
    if (const ParsedObj* own = namedStyle(run, object, attributeCode::style)) {
        if (copyStyleSlots(object.style, own->style, false)) {
            object.style.setSlot(styleSlot::classNumber, std::to_string(object.serial));
        }
    }
    if (parent) {
        mergeSubStyles(object, *parent);
    }
    for (const SubStyleAttribute& kind : subStyleAttributes) {
        const ParsedObj* own = namedStyle(run, object, kind.attribute);
        if (!own) {
            continue;
        }
        StyleBlock& block = ensureSubStyle(object, kind.which);
        // Compares with the inherited values: a STYLE that repeats them changes nothing, so the
        // block keeps the inherited class and needs no rule of its own.
        if (copyChangedSlots(block, own->style)) {
            block.setSlot(styleSlot::classNumber, std::to_string(object.serial));
        }
    }
}

void applyLocationStyles(Tarnmill& run, ParsedObj& object) {
    struct LocationRule {
        KindCode page;
        KindCode location;
        bool fromObjectItself; // the ancestor search starts at the object, not its parent
    };
    static constexpr std::array<LocationRule, 3> rules{{
        {attributeCode::headline, attributeCode::headlineLoc, false},
        {attributeCode::title, attributeCode::titleLoc, false},
        {attributeCode::target, attributeCode::targetLoc, true},
    }};
    // An object without a parent has no frame to search from, so its attributes are not followed,
    // not even TARGET, whose search would start at the object itself.
    if (!object.parent) {
        return;
    }
    for (const LocationRule& rule : rules) {
        ParsedObj* page = run.resolveAttribute(object, rule.page);
        const ParsedObj* ancestor =
            page ? locationAncestor(rule.fromObjectItself ? &object : object.parent) : nullptr;
        const ParsedObj* location =
            ancestor ? run.resolveAttribute(*ancestor, rule.location) : nullptr;
        if (!location) {
            continue;
        }
        // Fills gaps only. A page with a class of its own keeps it, and its rule then includes the
        // filled values; a page without one takes the class of the location.
        fillEmptySlots(page->style, location->style);
        mergeSubStyles(*page, *location);
    }
}

void writeRule(Tarnmill& run, const StyleBlock* block, std::string_view baseSelector,
               KindCode element) {
    if (!block) {
        return;
    }
    std::string selector = ruleSelector(baseSelector, block->slot(styleSlot::classNumber));
    // The selector is recorded in every output mode. On a repeat the dependent table, cell and
    // paragraph rules are skipped as well, since they were dealt with when the selector first came
    // up.
    if (!run.state().writtenSelectors.insert(selector).second) {
        return;
    }
    if (run.state().outputMode == OutputMode::ownPage) {
        run.state().styleSheet += ruleText(*block, baseSelector, selector, element);
    }
    // For class 12, "body" also leads to table.x12 and td.x12, and "p" to td.x12p. The nesting
    // ends there, because none of these bases leads to further rules.
    if (baseSelector == "body") {
        writeRule(run, block, "table", element);
        writeRule(run, block, "td", element);
    } else if (baseSelector == "p") {
        writeRule(run, block, cellParagraphBase, element);
    }
}

void writeHeadRules(Tarnmill& run, const ParsedObj& object) {
    for (const HeadRule& rule : headRules) {
        const StyleBlock* block = rule.which ? subStyle(object, *rule.which) : &object.style;
        writeRule(run, block, rule.selector, rule.element);
    }
}

namespace {

// Appends the class name: the prefix, then "x" and the class number when the block has one.
void appendClassName(std::string& text, std::string_view prefix, std::string_view number) {
    text.append(prefix);
    if (!number.empty()) {
        text.append("x").append(number);
    }
}

std::string_view classNumberOf(const StyleBlock* block) {
    return block ? block->slot(styleSlot::classNumber) : std::string_view();
}

} // namespace

std::string className(const StyleBlock* block, std::string_view prefix) {
    std::string name;
    appendClassName(name, prefix, classNumberOf(block));
    return name;
}

std::string classAttribute(const StyleBlock* block, std::string_view prefix) {
    std::string_view number = classNumberOf(block);
    if (prefix.empty() && number.empty()) {
        return {};
    }
    constexpr std::string_view opening = " class=\"";
    std::string attribute;
    // Room for the opening, the prefix, the "x", the number and the closing quote: prefix "h1" and
    // number "12" need at most 8 + 2 + 1 + 2 + 1 = 14 characters.
    attribute.reserve(opening.size() + prefix.size() + 1 + number.size() + 1);
    attribute.append(opening);
    appendClassName(attribute, prefix, number);
    attribute += '"';
    return attribute;
}

} // namespace twk::engine
