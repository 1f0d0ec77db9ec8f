#pragma once

#include "generator/engine/kinds.h"
#include "generator/engine/style_block.h"
#include "generator/engine/value_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace twk::engine {

class Tarnmill;
struct FramesetState;

// The engine-wide lists of filed objects and the single holders (one object each).
enum class EngineList { styles, colors, fonts, integers };
enum class Holder { siteLanguage, defaultLanguage, metaGenerator, siteTitle };

// One object, attribute record or list placeholder of the site description. Records are
// created and owned by their Tarnmill run (an arena freed with the run); links between them
// are plain pointers.
class ParsedObj {
  public:
    // Longest texts of a description line and of a record.
    static constexpr std::size_t nameLimit = 1023;        // name part, object name
    static constexpr std::size_t attributeNameLimit = 51; // attribute name (after the ".")
    static constexpr std::size_t valueLimit = 4095;       // value

    explicit ParsedObj(int serial) : serial(serial) {}
    ParsedObj(const ParsedObj&) = delete;
    ParsedObj& operator=(const ParsedObj&) = delete;
    virtual ~ParsedObj() = default;

    FramesetState* framesetStates = nullptr; // states of a ROWFRAME or COLFRAME division
    int written = 0;                         // 1 once the object's own page is written
    ParsedObj* previous = nullptr;           // sibling links of the chain the record is in
    ParsedObj* next = nullptr;
    ParsedObj* children = nullptr;   // first object named in this object's list value
    ParsedObj* attributes = nullptr; // first attribute record
    ParsedObj* parent = nullptr;     // the list owner; for a root-level object set by setParent
    KindCode kind = 0;               // object kind, or attribute code of an attribute record
    std::string name;  // upper case; the attribute name for an attribute record. Never changed
                       // after creation: the run's name index relies on it.
    std::string value; // without the kind prefix, after evaluation; raw for attributes
    int serial;
    StyleBlock style;
    std::array<std::unique_ptr<StyleBlock>, subStyleCount> subStyles; // created on demand

    // Classifies an object whose name and value the parser has just set: sets the kind,
    // evaluates the value, creates the children of a list and files the object.
    void processValue(Tarnmill& run);
    // Builds the attribute record of this object for one attribute line.
    void processAttr(Tarnmill& run, std::string_view attributeName, std::string_view value);
    // Links this new attribute record into the owner's attributes chain.
    void insertAttribute(Tarnmill& run, ParsedObj& owner);

    // The first own attribute record of a code, or nothing.
    ParsedObj* ownAttribute(KindCode code) const;

    bool isInTree() const { return inTree_; }

  private:
    friend class Tarnmill;

    // Where the record is linked; kept by the run.
    enum class Place { unlinked, rootChain, children, attributes, list, holder };

    Place place_ = Place::unlinked;
    EngineList list_ = EngineList::styles; // which list, while place_ is list
    ParsedObj* owner_ = nullptr;           // whose children (or attributes) chain holds it
    ParsedObj* lastChild_ = nullptr;
    ParsedObj* lastAttribute_ = nullptr;
    std::uint64_t attributeCodes_ = 0; // one bit per attribute code present
    std::uint64_t linkOrder_ = 0;      // grows with every link; orders the members of a chain
    bool inTree_ = false;              // reachable from the root through chains and children
    // The location parent as last worked out, and the tree version it holds for; the same for
    // the object an attribute record names.
    mutable ParsedObj* knownLocationParent_ = nullptr;
    mutable std::uint64_t locationVersion_ = 0;
    mutable ParsedObj* knownReference_ = nullptr;
    mutable std::uint64_t referenceVersion_ = 0;
    // The value text of an attribute record for one language and tree version.
    mutable ValueText knownValueText_;
    mutable int valueTextLanguage_ = 0;
    mutable std::uint64_t valueTextVersion_ = 0;
};

} // namespace twk::engine
