// Finding objects and attributes in the parsed site.

#include "generator/engine/tarnmill.h"
#include "generator/engine/value_syntax.h"

#include <algorithm>

namespace twk::engine {

namespace {

// Walks end after this many levels, far beyond any site's depth.
constexpr int maxLevels = 256;

// The own attribute of a code on object or on the nearest level above it that has one, the
// levels above given by parentOf.
template <typename ParentOf>
ParsedObj* nearestOwnAttribute(const ParsedObj& object, KindCode code, ParentOf parentOf) {
    const ParsedObj* level = &object;
    for (int steps = 0; level && steps < maxLevels; ++steps) {
        if (ParsedObj* attribute = level->ownAttribute(code)) {
            return attribute;
        }
        level = parentOf(*level);
    }
    return nullptr;
}

} // namespace

// Works out the location parent of one object. The location parents that this needs are
// each worked out once, since the inherited lookups behind them ask for the same ones again
// and again. TARGETLOC references can form a circle: a location parent asked for while it is
// being worked out counts as the plain parent.
class Tarnmill::LocationWalk {
  public:
    explicit LocationWalk(const Tarnmill& run) : run_(run) {}

    ParsedObj* inheritedAttribute(const ParsedObj& object, KindCode code) {
        return nearestOwnAttribute(
            object, code, [this](const ParsedObj& level) { return locationParent(level); });
    }

    ParsedObj* locationParent(const ParsedObj& object) {
        ParsedObj* parent = object.parent;
        if (!parent) {
            return nullptr;
        }
        auto [known, fresh] = known_.try_emplace(&object, parent);
        if (!fresh || depth_ >= maxLevels) {
            return known->second;
        }
        ++depth_;
        ParsedObj* location =
            run_.referencedObject(inheritedAttribute(*parent, attributeCode::targetLoc));
        --depth_;
        return known_[&object] = location ? location : parent;
    }

  private:
    const Tarnmill& run_;
    std::unordered_map<const ParsedObj*, ParsedObj*> known_;
    int depth_ = 0;
};

ParsedObj* Tarnmill::findByName(std::string_view name) const {
    auto found = recordsByName_.find(std::string(name));
    if (found == recordsByName_.end()) {
        return nullptr;
    }
    ParsedObj* first = nullptr;
    for (ParsedObj* candidate : found->second) {
        if (candidate->inTree_ && (!first || comesFirst(*candidate, *first))) {
            first = candidate;
        }
    }
    return first;
}

// Whether a comes before b in depth-first order. Both are in the tree: their owner paths run
// up to the root chain, and siblings of one chain are ordered by when they were linked.
bool Tarnmill::comesFirst(const ParsedObj& a, const ParsedObj& b) const {
    auto pathFromTop = [](const ParsedObj& record) {
        std::vector<const ParsedObj*> path;
        for (const ParsedObj* level = &record; level; level = level->owner_) {
            path.push_back(level);
        }
        std::reverse(path.begin(), path.end());
        return path;
    };
    std::vector<const ParsedObj*> pathA = pathFromTop(a);
    std::vector<const ParsedObj*> pathB = pathFromTop(b);
    auto [atA, atB] = std::mismatch(pathA.begin(), pathA.end(), pathB.begin(), pathB.end());
    if (atA == pathA.end() || atB == pathB.end()) {
        return pathA.size() < pathB.size(); // an ancestor comes before its descendants
    }
    return (*atA)->linkOrder_ < (*atB)->linkOrder_;
}

ParsedObj* Tarnmill::findBySerial(int serial) const {
    if (serial < 0 || static_cast<std::size_t>(serial) >= recordsBySerial_.size()) {
        return nullptr;
    }
    ParsedObj* record = recordsBySerial_[static_cast<std::size_t>(serial)];
    return record && record->inTree_ ? record : nullptr;
}

ParsedObj* Tarnmill::findInList(EngineList which, std::string_view name) const {
    auto found = recordsByName_.find(std::string(name));
    if (found == recordsByName_.end()) {
        return nullptr;
    }
    ParsedObj* first = nullptr;
    for (ParsedObj* candidate : found->second) {
        bool member = candidate->place_ == ParsedObj::Place::list && candidate->list_ == which;
        if (member && (!first || candidate->linkOrder_ < first->linkOrder_)) {
            first = candidate;
        }
    }
    return first;
}

ParsedObj* Tarnmill::inheritedAttribute(const ParsedObj& object, KindCode code) const {
    return nearestOwnAttribute(object, code,
                               [this](const ParsedObj& level) { return locationParent(level); });
}

// Worked out once per object while the tree stays as it is: the page passes ask for the same
// location parents for every page.
ParsedObj* Tarnmill::locationParent(const ParsedObj& object) const {
    if (object.locationVersion_ != treeVersion_) {
        object.knownLocationParent_ = LocationWalk(*this).locationParent(object);
        object.locationVersion_ = treeVersion_;
    }
    return object.knownLocationParent_;
}

void Tarnmill::setParent(ParsedObj& object, ParsedObj* parent) {
    object.parent = parent;
    treeChanged();
}

ParsedObj* Tarnmill::resolveAttribute(const ParsedObj& object, KindCode code) const {
    return referencedObject(resolvesOwnAttribute(code) ? object.ownAttribute(code)
                                                       : inheritedAttribute(object, code));
}

namespace {

bool isValueCode(KindCode code) {
    return code == attributeCode::name || code == attributeCode::title;
}

} // namespace

// Worked out once per attribute while the tree stays as it is. A name or title that names an
// object makes the tree depend on it.
ParsedObj* Tarnmill::referencedObject(const ParsedObj* attribute) const {
    if (!attribute) {
        return nullptr;
    }
    if (attribute->referenceVersion_ != treeVersion_) {
        attribute->knownReference_ = findByName(asciiUpperCase(firstItemName(attribute->value)));
        attribute->referenceVersion_ = treeVersion_;
    }
    if (attribute->knownReference_ && isValueCode(attribute->kind)) {
        loseValues();
    }
    return attribute->knownReference_;
}

std::optional<std::string> Tarnmill::attributeText(const ParsedObj& object, KindCode code) const {
    const ParsedObj* attribute = object.ownAttribute(code);
    if (!attribute) {
        return std::nullopt;
    }
    if (isValueCode(code)) {
        loseValues();
    }
    return languageItem(attribute->value, currentLanguage_).text;
}

std::optional<ValueText> Tarnmill::valueText(const ParsedObj& object, KindCode code) const {
    const ValueText* text = keptValueText(object, code);
    return text ? std::optional<ValueText>(*text) : std::nullopt;
}

// Worked out once per attribute and language while the tree stays as it is: the menus show
// the names of their entries on every page.
const ValueText* Tarnmill::keptValueText(const ParsedObj& object, KindCode code) const {
    const ParsedObj* attribute = object.ownAttribute(code);
    if (!attribute) {
        return nullptr;
    }
    if (attribute->valueTextVersion_ != treeVersion_ ||
        attribute->valueTextLanguage_ != currentLanguage_) {
        attribute->knownValueText_ =
            ValueText::ofValue(languageItem(attribute->value, currentLanguage_).text,
                               object.name + '.' + attribute->name);
        attribute->valueTextVersion_ = treeVersion_;
        attribute->valueTextLanguage_ = currentLanguage_;
    }
    return &attribute->knownValueText_;
}

std::vector<std::string> Tarnmill::objectNames() const {
    std::vector<std::string> names;
    names.reserve(recordsByName_.size());
    for (const auto& [name, records] : recordsByName_) {
        names.push_back(name);
    }
    return names;
}

// Worked out once per object and language while the tree stays as it is: every link of a menu
// asks for its entry's title.
const ValueText& Tarnmill::pageTitle(const ParsedObj& object) const {
    if (titlesVersion_ != treeVersion_) {
        titles_.clear();
        titlesVersion_ = treeVersion_;
    }
    std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(object.serial))
                            << 32 |
                        static_cast<std::uint32_t>(currentLanguage_);
    auto [known, fresh] = titles_.try_emplace(key);
    if (fresh) {
        known->second = workedOutPageTitle(object);
    }
    return known->second;
}

ValueText Tarnmill::workedOutPageTitle(const ParsedObj& object) const {
    // The levels from the object up; a circle of parents ends after as many steps as there
    // are records.
    std::vector<const ParsedObj*> levels;
    for (const ParsedObj* level = &object; level && levels.size() <= records_.size();
         level = level->parent) {
        levels.push_back(level);
    }
    const ParsedObj* siteTitle = holder(Holder::siteTitle);
    ValueText title(siteTitle ? firstItemName(siteTitle->value) : "no title");
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        if (const ValueText* name = keptValueText(**level, attributeCode::name)) {
            title += title.empty() ? "" : " - ";
            title += *name;
        }
    }
    return title;
}

} // namespace twk::engine
