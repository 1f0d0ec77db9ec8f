/*
 * Turns the raw text of a description line into a classified object or an attribute record. An
 * object's value loses its kind prefix, is evaluated, yields child objects for list kinds and is
 * then filed by the run. An attribute gets its code first and is then linked to its owner, which
 * also marks the code in the bit mask that ownAttribute tests before walking the chain.
 */
#include "generator/engine/parsed_obj.h"

#include "generator/engine/tarnmill.h"
#include "generator/engine/value_syntax.h"

namespace twk::engine {
namespace {

// Codes of the attribute table fit one 64-bit mask; any other code is looked up by walking.
std::uint64_t codeBit(KindCode code) {
    // Shifting by 64 or more is undefined, so such codes give 0, meaning "no bit".
    return code < 64 ? std::uint64_t{1} << code : 0;
}

} // namespace

void ParsedObj::processValue(Tarnmill& run) {
    std::string upper = asciiUpperCase(value);
    std::size_t colon = upper.find(':');
    // A value without ":" has no kind prefix: it keeps its whole text and gets no kind.
    KindCode code = colon == std::string::npos
                        ? objectKind::none
                        : kindForKeyword(std::string_view(upper).substr(0, colon));
    if (code == objectKind::none) {
        run.trace(traceMessage::unknownType, {name, value});
    }
    kind = code;
    if (colon != std::string::npos) {
        value.erase(0, colon + 1);
        // Both copies lose the prefix, as the children are named from the upper-case text before
        // evaluation.
        upper.erase(0, colon + 1);
    }
    run.evaluate(value, EvalMode::list);
    if (isListKind(kind)) {
        for (std::string& item : itemNames(upper)) {
            if (!item.empty()) {
                run.newChild(*this, std::move(item));
            }
        }
    }
    run.file(*this);
    if (kind == objectKind::integer) {
        run.evaluate(value, EvalMode::plain);
    }
}

void ParsedObj::processAttr(Tarnmill& run, std::string_view attributeName,
                            std::string_view attributeValue) {
    ParsedObj& record = run.newRecord(std::string(attributeName));
    record.value = attributeValue.substr(0, valueLimit);
    record.kind = attributeForName(record.name);
    if (record.kind == attributeCode::unknown) {
        run.trace(traceMessage::unknownAttribute, {name, record.name, record.value});
    }
    record.insertAttribute(run, *this);
}

void ParsedObj::insertAttribute(Tarnmill& run, ParsedObj& owner) {
    // A duplicate is reported but still linked at the end; lookups return the first record, so the
    // earlier value stays in force.
    if (owner.attributes && owner.ownAttribute(kind)) {
        run.trace(traceMessage::attributeExists, {owner.name, name, value});
    }
    owner.attributeCodes_ |= codeBit(kind);
    Tarnmill::linkAtEnd(owner.attributes, owner.lastAttribute_, *this);
    place_ = Place::attributes;
    owner_ = &owner;
}

ParsedObj* ParsedObj::ownAttribute(KindCode code) const {
    if (codeBit(code) != 0 && (attributeCodes_ & codeBit(code)) == 0) {
        return nullptr;
    }
    for (ParsedObj* record = attributes; record; record = record->next) {
        if (record->kind == code) {
            return record;
        }
    }
    return nullptr;
}

} // namespace twk::engine
