/*
 * Builds and rearranges the record graph of one parsed site. New objects get a serial, enter the
 * name and serial indexes and join the root chain or their owner's children. Once an object's kind
 * is known, file moves it to a list, a holder or back to the tree, with unlink taking it out of
 * its old place first. place_ tells unlink which chain or slot to repair, so it has to change
 * together with the links.
 */
#include "generator/engine/tarnmill.h"

#include "generator/engine/engine_lists.h"
#include "generator/engine/tree_walk.h"
#include "generator/engine/value_syntax.h"

#include <algorithm>

namespace twk::engine {

Tarnmill::Tarnmill(TraceSink traceSink) : traceSink_(std::move(traceSink)) {}

// The records live in the arena and hold no owning links, so freeing never walks a chain.
Tarnmill::~Tarnmill() = default;

// The version goes up so that results worked out from the old tree are not used again. The serial
// counter is not reset, so objects made afterwards get higher serials and the slots below them in
// recordsBySerial_ stay null.
void Tarnmill::freeSite() {
    ++treeVersion_;
    recordsByName_.clear();
    recordsBySerial_.clear();
    rootChain_ = {};
    lists_ = {};
    holders_ = {};
    records_.clear();
    framesetStates_.clear();
    state_.stateIndex.clear();
}

void Tarnmill::raiseHighestLanguage(int language) {
    highestLanguage_ = std::max(highestLanguage_, language);
}

void Tarnmill::trace(std::string_view format, std::initializer_list<std::string_view> args) const {
    if (traceSink_) {
        traceSink_(formatTrace(format, args));
    }
}

// Records sit in a deque, where adding at the end leaves earlier ones in place, so the raw
// pointers in the chains and indexes stay valid.
ParsedObj& Tarnmill::newRecord(std::string name) {
    ParsedObj& record = records_.emplace_back(takeSerial());
    // The min keeps resize from padding a short name with null characters.
    name.resize(std::min(name.size(), ParsedObj::nameLimit));
    record.name = std::move(name);
    return record;
}

ParsedObj& Tarnmill::newRootLevelObject(std::string name) {
    ParsedObj& object = newRecord(std::move(name));
    // The key is the record's name, already cut to nameLimit, not the name passed in.
    recordsByName_[object.name].push_back(&object);
    // Serials only grow, so this never shrinks the index. With size 3 and serial 5 it grows to 6,
    // and slots 3 and 4 stay null.
    recordsBySerial_.resize(static_cast<std::size_t>(object.serial) + 1, nullptr);
    recordsBySerial_[static_cast<std::size_t>(object.serial)] = &object;
    append(rootChain_, object);
    object.place_ = ParsedObj::Place::rootChain;
    object.inTree_ = true;
    return object;
}

ParsedObj& Tarnmill::newChild(ParsedObj& owner, std::string name) {
    ParsedObj& child = newRecord(std::move(name));
    recordsByName_[child.name].push_back(&child);
    recordsBySerial_.resize(static_cast<std::size_t>(child.serial) + 1, nullptr);
    recordsBySerial_[static_cast<std::size_t>(child.serial)] = &child;
    linkAtEnd(owner.children, owner.lastChild_, child);
    // The owner keeps its chain ends in two members rather than a Chain, so append cannot be used
    // and the link order is set here.
    child.linkOrder_ = ++linkCounter_;
    child.place_ = ParsedObj::Place::children;
    child.owner_ = &owner;
    child.parent = &owner;
    child.inTree_ = owner.inTree_;
    return child;
}

void Tarnmill::file(ParsedObj& object) {
    for (const ListOfKind& filing : listsOfKinds) {
        if (object.kind == filing.kind) {
            return fileInList(object, filing.list);
        }
    }
    for (const HolderOfKind& filing : holdersOfKinds) {
        if (object.kind == filing.kind) {
            return fileInHolder(object, filing.holder);
        }
    }
    keepInTree(object);
}

// A member that is defined again stays where it is, so no list ever holds a record twice.
void Tarnmill::fileInList(ParsedObj& object, EngineList which) {
    if (object.place_ == ParsedObj::Place::list && object.list_ == which) {
        return;
    }
    unlink(object);
    append(lists_[index(which)], object);
    object.place_ = ParsedObj::Place::list;
    object.list_ = which;
}

// The first object of a holder's kind becomes the holder; later ones are dropped.
void Tarnmill::fileInHolder(ParsedObj& object, Holder which) {
    // An object that already is this holder empties its slot here and takes it again below. One
    // that finds the slot taken stays unlinked.
    unlink(object);
    ParsedObj*& holder = holders_[index(which)];
    if (!holder) {
        holder = &object;
        object.place_ = ParsedObj::Place::holder;
    }
}

// Objects of the other kinds stay where the parser put them; one that a list or holder held
// before (defined again with another kind) goes back to the end of the root chain.
void Tarnmill::keepInTree(ParsedObj& object) {
    if (object.place_ == ParsedObj::Place::rootChain ||
        object.place_ == ParsedObj::Place::children) {
        return;
    }
    unlink(object);
    append(rootChain_, object);
    object.place_ = ParsedObj::Place::rootChain;
    // The earlier unlink cleared inTree_ for the object and everything below it, so the whole
    // subtree is marked again.
    markSubtree(object, true);
}

// Afterwards the object is in no chain or slot and its subtree counts as outside the tree. Its own
// children stay attached, and the name and serial indexes still hold it.
void Tarnmill::unlink(ParsedObj& object) {
    switch (object.place_) {
    case ParsedObj::Place::rootChain:
        unlinkFrom(rootChain_.first, rootChain_.last, object);
        break;
    case ParsedObj::Place::children:
        unlinkFrom(object.owner_->children, object.owner_->lastChild_, object);
        object.owner_ = nullptr;
        object.parent = nullptr;
        break;
    case ParsedObj::Place::list:
        unlinkFrom(lists_[index(object.list_)].first, lists_[index(object.list_)].last, object);
        break;
    case ParsedObj::Place::holder:
        std::replace(holders_.begin(), holders_.end(), &object, static_cast<ParsedObj*>(nullptr));
        break;
    case ParsedObj::Place::attributes:
    case ParsedObj::Place::unlinked:
        return;
    }
    object.place_ = ParsedObj::Place::unlinked;
    markSubtree(object, false);
}

void Tarnmill::append(Chain& chain, ParsedObj& object) {
    linkAtEnd(chain.first, chain.last, object);
    object.linkOrder_ = ++linkCounter_;
}

// In an empty chain last is null, so the object becomes first as well as last.
void Tarnmill::linkAtEnd(ParsedObj*& first, ParsedObj*& last, ParsedObj& object) {
    object.previous = last;
    object.next = nullptr;
    (last ? last->next : first) = &object;
    last = &object;
}

// A missing neighbour means the object is at that end, so the chain's end moves instead. Removing
// the only member leaves both ends null.
void Tarnmill::unlinkFrom(ParsedObj*& first, ParsedObj*& last, ParsedObj& object) {
    (object.previous ? object.previous->next : first) = object.next;
    (object.next ? object.next->previous : last) = object.previous;
    object.previous = nullptr;
    object.next = nullptr;
}

void Tarnmill::markSubtree(ParsedObj& top, bool inTree) {
    top.inTree_ = inTree;
    walkDepthFirst(top.children, [&](ParsedObj& record, int) {
        record.inTree_ = inTree;
        return true;
    });
}

// A name missing from the integer list yields empty text. The length limit applies to the
// evaluated result, not to the input.
void Tarnmill::evaluate(std::string& value, EvalMode mode) const {
    IntegerText integerText = [this](std::string_view name) {
        const ParsedObj* integer = findInList(EngineList::integers, name);
        return integer ? firstItemName(integer->value) : std::string();
    };
    value = evaluateExpressions(value, mode, integerText);
    value.resize(std::min(value.size(), ParsedObj::valueLimit));
}

} // namespace twk::engine
