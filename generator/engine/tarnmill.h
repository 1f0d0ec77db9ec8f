#pragma once

#include "generator/engine/frameset_state.h"
#include "generator/engine/kinds.h"
#include "generator/engine/parsed_obj.h"
#include "generator/engine/run_state.h"
#include "generator/engine/trace.h"
#include "generator/engine/value_eval.h"
#include "generator/engine/value_text.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace twk {
class ScrambledFile;
}

namespace twk::engine {

// One engine run: the parsed site (root chain, lists, holders), the records that make it up,
// the engine-wide counters and the trace sink. Nothing of it is shared between runs, so any
// number of runs can live in one process.
class Tarnmill {
  public:
    // Messages go to the sink; without one they are discarded.
    explicit Tarnmill(TraceSink traceSink = {});
    Tarnmill(const Tarnmill&) = delete;
    Tarnmill& operator=(const Tarnmill&) = delete;
    virtual ~Tarnmill();

    // --- Parsing the site description

    // Applies every object and attribute line of the file to the tree, in file order, and
    // returns the root. Throws FileError when the file cannot be read.
    ParsedObj* processData(ScrambledFile& file);
    // The same for text already decoded.
    ParsedObj* processData(std::string_view text);

    // --- The parsed site

    // The first object of the root chain (linked through next), or nothing.
    ParsedObj* root() const { return rootChain_.first; }
    // The first member of a list (members linked through next), or nothing.
    ParsedObj* list(EngineList which) const { return lists_[index(which)].first; }
    ParsedObj* holder(Holder which) const { return holders_[index(which)]; }
    // Frees every record: the tree, the lists and the holders are empty afterwards. The
    // counters keep their values (serials are never reused in a run).
    void freeSite();

    // --- Engine-wide counters

    // Every record and every frameset state takes its number from this counter.
    int takeSerial() { return serialCounter_++; }
    int currentLanguage() const { return currentLanguage_; }
    void setCurrentLanguage(int language) { currentLanguage_ = language; }
    int highestLanguage() const { return highestLanguage_; }
    void raiseHighestLanguage(int language);

    // Hands formatTrace(format, args) to the trace sink.
    void trace(std::string_view format, std::initializer_list<std::string_view> args = {}) const;
    // Whether the run has a trace sink: work done only for a message can be left out without.
    bool tracing() const { return static_cast<bool>(traceSink_); }

    // --- Lookups (names are compared exactly; pass upper-case names)

    // The first object of the tree, in depth-first order from the root (an object, its
    // children, then its next sibling), whose name equals name.
    ParsedObj* findByName(std::string_view name) const;
    // The same by serial number.
    ParsedObj* findBySerial(int serial) const;
    // The first member of a list whose name equals name.
    ParsedObj* findInList(EngineList which, std::string_view name) const;
    // The own attribute of a code; without one, the inherited attribute of the location parent.
    ParsedObj* inheritedAttribute(const ParsedObj& object, KindCode code) const;
    // The parent, or the object its TARGETLOC (inherited) resolves to when there is one.
    ParsedObj* locationParent(const ParsedObj& object) const;
    // Gives a root-level object its parent after parsing (target pages get their entry).
    void setParent(ParsedObj& object, ParsedObj* parent);
    // Changes with every change of the tree: what was worked out from an older version is
    // worked out again. Whoever changes a record after parsing calls treeChanged.
    std::uint64_t treeVersion() const { return treeVersion_; }
    void treeChanged() { ++treeVersion_; }
    // The object named by the first item of an attribute's value (own attribute for the
    // codes of resolvesOwnAttribute, inherited otherwise), found by name in the tree.
    ParsedObj* resolveAttribute(const ParsedObj& object, KindCode code) const;
    // The object named by the first item of the object's own attribute, found by name.
    ParsedObj* ownReference(const ParsedObj& object, KindCode code) const {
        return referencedObject(object.ownAttribute(code));
    }
    // The item of an own attribute's value for the current language; nothing without one.
    // A name or title read this way may reach the output anywhere (see valueText).
    std::optional<std::string> attributeText(const ParsedObj& object, KindCode code) const;
    // The same for a NAME or TITLE whose text the caller writes only as a ValueText, so that
    // a rename reaches exactly the places it stands at.
    std::optional<ValueText> valueText(const ParsedObj& object, KindCode code) const;
    // The same, kept with the attribute while the tree and the current language stay as they
    // are; nothing without one.
    const ValueText* keptValueText(const ParsedObj& object, KindCode code) const;
    // The site title, then " - " and the NAME of every level from the top down to object.
    const ValueText& pageTitle(const ParsedObj& object) const;
    // Whether a name or title reached the output other than as a ValueText, or named an
    // object: then a rename may change more than the places of its text.
    bool valuesLost() const { return valuesLost_; }
    // Notes that a name or title reached the output at places that are not known.
    void loseValues() const { valuesLost_ = true; }
    // The names of all objects, which a name or title that is to be spliced must not be.
    std::vector<std::string> objectNames() const;

    // Rewrites a value with its "eval:" expressions evaluated over the integer list.
    void evaluate(std::string& value, EvalMode mode) const;

    // --- The writers' state (folders, prefixes, output mode, file register)

    RunState& state() { return state_; }
    const RunState& state() const { return state_; }

    // A new empty frameset state, owned by the run until the site is freed.
    FramesetState& newFramesetState() { return framesetStates_.emplace_back(); }

    // --- The whole run

    // Reads the site description of the named file (and "kvtw.ini" beside it) and writes the
    // site of both variants, every language and the entry page into the folder "html" beside
    // it. Returns 0 after a complete run, 1 when a file error or another failure ended it.
    int processFile(const std::string& descriptionName);
    // Why the last processFile returned 1: the text of the file error that ended it, or a note
    // that another failure did; empty after a complete run.
    const std::string& failureCause() const { return failureCause_; }
    // Makes processFile do the whole run, whatever the record of the last run says.
    void requireWholeRun() { wholeRun_ = true; }
    // Called once when processFile has to wait for another run that holds the site's lock.
    void setLockWaitNotice(std::function<void()> notice) { lockWaitNotice_ = std::move(notice); }

  private:
    friend class ParsedObj;
    class LocationWalk;

    struct Chain {
        ParsedObj* first = nullptr;
        ParsedObj* last = nullptr;
    };

    template <class E> static constexpr std::size_t index(E which) {
        return static_cast<std::size_t>(which);
    }

    // Records
    ParsedObj& newRecord(std::string name);
    ParsedObj& newRootLevelObject(std::string name);
    ParsedObj& newChild(ParsedObj& owner, std::string name);

    // Parsing
    void applyLine(std::string_view namePart, std::string_view value);
    ParsedObj* findForDefinition(std::string_view name) const;

    // Filing by kind (used by ParsedObj::processValue)
    void file(ParsedObj& object);
    void fileInList(ParsedObj& object, EngineList which);
    void fileInHolder(ParsedObj& object, Holder which);
    void keepInTree(ParsedObj& object);
    void unlink(ParsedObj& object);
    void append(Chain& chain, ParsedObj& object);
    static void linkAtEnd(ParsedObj*& first, ParsedObj*& last, ParsedObj& object);
    static void unlinkFrom(ParsedObj*& first, ParsedObj*& last, ParsedObj& object);
    static void markSubtree(ParsedObj& top, bool inTree);

    // Lookup helpers
    bool comesFirst(const ParsedObj& a, const ParsedObj& b) const;
    ParsedObj* referencedObject(const ParsedObj* attribute) const;
    ValueText workedOutPageTitle(const ParsedObj& object) const;

    TraceSink traceSink_;
    std::function<void()> lockWaitNotice_;
    std::string failureCause_;
    bool wholeRun_ = false;
    std::deque<ParsedObj> records_;
    std::deque<FramesetState> framesetStates_;
    std::unordered_map<std::string, std::vector<ParsedObj*>> recordsByName_; // objects only
    std::vector<ParsedObj*> recordsBySerial_;                                // objects only
    Chain rootChain_;
    std::array<Chain, 4> lists_;
    std::array<ParsedObj*, 4> holders_{};
    std::uint64_t linkCounter_ = 0;
    // Grows with every change of the tree, so location parents worked out before are redone.
    std::uint64_t treeVersion_ = 1;
    // Page titles by serial and language, for one tree version.
    mutable std::unordered_map<std::uint64_t, ValueText> titles_;
    mutable std::uint64_t titlesVersion_ = 0;
    mutable bool valuesLost_ = false;
    int serialCounter_ = 0;
    int currentLanguage_ = 1;
    int highestLanguage_ = 1;
    RunState state_;
};

} // namespace twk::engine
