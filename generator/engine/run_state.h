#pragma once

#include "generator/engine/file_writers.h"
#include "generator/engine/link_states.h"
#include "generator/engine/output_files.h"
#include "generator/engine/page_names.h"
#include "generator/engine/page_text_translation.h"
#include "generator/engine/run_record.h"
#include "generator/engine/site_files.h"
#include "generator/engine/state_index.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace twk::engine {

// The frame paths worked out so far, by object serial and language, for one tree version.
struct FramePathMemo {
    std::uint64_t treeVersion = 0;
    std::unordered_map<std::uint64_t, std::string> paths;
};

// One question to findState and its answer.
struct LinkQuestion {
    int start = -1; // serial
    int language = 0;
    bool upward = false;
    const FramesetState* merge = nullptr;
    std::string userFilesPrefix;
    std::string title;
    std::string fullName;
    AssignmentList list;
    LinkResult answer;
};

// The links found so far (findState), by the hash of their question, for one tree version.
struct LinkMemo {
    std::uint64_t treeVersion = 0;
    std::unordered_map<std::size_t, std::vector<LinkQuestion>> questions;
};

// The source and size attributes of an image tag, for one prefix and tree version.
struct ImageTagMemo {
    std::uint64_t treeVersion = 0;
    std::string prefix;
    std::string source; // from " src=" to the end of the tag
};

// A page text as read in this run, and its last translation with the styles it used.
struct PageTextFile {
    std::string path;
    InputText input;
    std::optional<TranslationStyles> translatedWith;
    Translation translation;
};

// The page file names worked out so far, by object serial and language, for one tree version
// and user-files prefix.
struct PageNameMemo {
    std::uint64_t treeVersion = 0;
    std::string prefix;
    std::unordered_map<std::uint64_t, PageName> names;
};

// The questions of the memos below: the numbers of their kind, then the run's texts that
// links and menus depend on, and the state the menu keeps as an entry of another menu. They
// come in two forms: stored with texts and a list of their own, and asked with views of the
// writer's, so that looking one up copies nothing. Both compare through one tuple.
inline const AssignmentList& listOf(const AssignmentList& list) {
    return list;
}
inline const AssignmentList& listOf(const AssignmentList* list) {
    return *list;
}

template <typename Numbers, typename Text, typename List> struct QuestionOf {
    Numbers numbers;
    Text userFilesPrefix;
    Text scriptVariantPrefix;
    Text outputFolder;
    List menuState;

    auto key() const {
        return std::tuple_cat(
            numbers.tie(),
            std::tuple<std::string_view, std::string_view, std::string_view, const AssignmentList&>(
                userFilesPrefix, scriptVariantPrefix, outputFolder, listOf(menuState)));
    }
};
template <typename Numbers> using StoredQuestion = QuestionOf<Numbers, std::string, AssignmentList>;
template <typename Numbers>
using AskedQuestion = QuestionOf<Numbers, std::string_view, const AssignmentList*>;

template <typename Numbers>
StoredQuestion<Numbers> storedQuestion(const AskedQuestion<Numbers>& asked) {
    return {asked.numbers, std::string(asked.userFilesPrefix),
            std::string(asked.scriptVariantPrefix), std::string(asked.outputFolder),
            *asked.menuState};
}

// Hashes stored and asked questions alike: by their numbers and those of their list, which
// tell questions apart well enough; the texts are compared only when the numbers agree.
struct QuestionHash {
    using is_transparent = void;
    template <typename Question> std::size_t operator()(const Question& question) const {
        std::size_t hash = 0;
        auto add = [&hash](int number) {
            hash = hash * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(number));
        };
        std::apply([&](const auto&... number) { (add(number), ...); }, question.numbers.tie());
        for (const FrameAssignment& assignment : listOf(question.menuState)) {
            for (int number : {assignment.shownObject, assignment.stateOrStyle,
                               assignment.selectedEntry, assignment.selectedSubEntry}) {
                add(number);
            }
        }
        return hash;
    }
};

struct SameQuestion {
    using is_transparent = void;
    template <typename A, typename B> bool operator()(const A& a, const B& b) const {
        return a.key() == b.key();
    }
};

// What decides the bytes of a menu in a composite page (output modes 1 and 2), besides the
// texts and state of every question.
struct MenuNumbers {
    int menu = -1; // serial
    int selectedEntry = -1;
    int selectedSubEntry = -1;
    int outputMode = 0;
    int language = 0;
    int imageCounter = 0;
    int anchorOffset = 0;

    auto tie() const {
        return std::tie(menu, selectedEntry, selectedSubEntry, outputMode, language, imageCounter,
                        anchorOffset);
    }
};
using MenuQuestion = StoredQuestion<MenuNumbers>;

// The state that a menu entry read again keeps after its link was written.
struct KeptState {
    ParsedObj* entry = nullptr;
    AssignmentList list;
};

// A menu as written into a composite page, and what writing it added to the counters and
// left as states of its entries.
struct WrittenMenu {
    std::string bytes;
    int images = 0;
    int anchors = 0;
    std::vector<KeptState> keptStates;
};

// The menus written into composite pages so far, for one tree version.
struct MenuMemo {
    std::uint64_t treeVersion = 0;
    std::unordered_map<MenuQuestion, WrittenMenu, QuestionHash, SameQuestion> menus;
};

// What decides the link of a menu line, besides the texts and state of every question.
struct LinkTextNumbers {
    int menu = -1;  // serial
    int entry = -1; // serial
    int entryIndex = -1;
    int subIndex = -1;
    int running = -1;
    int outputMode = 0;
    int language = 0;

    auto tie() const {
        return std::tie(menu, entry, entryIndex, subIndex, running, outputMode, language);
    }
};
using LinkTextQuestion = StoredQuestion<LinkTextNumbers>;

// The link of a menu line, and the list its entry keeps as its state when that is read again.
struct LinkText {
    std::string text;
    std::optional<AssignmentList> kept;
};

// The links of menu lines worked out so far, for one tree version.
struct LinkTextMemo {
    std::uint64_t treeVersion = 0;
    std::unordered_map<LinkTextQuestion, LinkText, QuestionHash, SameQuestion> links;
};

// The parameters of the frames of divisions, by division serial, for one tree version.
struct FrameParameterMemo {
    std::uint64_t treeVersion = 0;
    std::unordered_map<int, std::vector<std::string>> byDivision;
};

// The state that the writers of one run share, besides the parsed site.
struct RunState {
    // The folder of the site description with its final "/", or empty for the current folder.
    std::string siteFolder;
    // The variant folder the current pass writes into ("html/_twg/" or "html/_twt/").
    std::string outputFolder;
    // Put before the names of user files in links; the entry page uses "./userfiles/".
    std::string userFilesPrefix = "../userfiles/";
    // Put before style sheet, frame and link addresses; "./_twt/" only for the entry page.
    std::string scriptVariantPrefix;
    // The entry page also leads to the variant for phones and current browsers.
    bool modernEntryPage = false;
    // Which fragments the writers emit: 0 a page of its own, 1 a composite page, 2 its script
    // section, 13 the caption cell of a menu.
    int outputMode = 0;
    // Composite page counters: images written so far, anchors of earlier menus.
    int imageCounter = 0;
    int anchorOffset = 0;

    GeneratedFiles generatedFiles;
    // Put the changed output files in place.
    FileWriters fileWriters;
    NamesOnDisk namesOnDisk;
    // What this run read and wrote, for the record of a complete run.
    RunRecord record;
    StateIndex stateIndex;
    FramePathMemo framePaths;
    PageNameMemo pageNames;
    LinkMemo linkResults;
    MenuMemo compositeMenus;
    FrameParameterMemo frameParameters;
    LinkTextMemo menuLinks;
    // The rules of "gen.css" so far, written into both variant folders at the end of the run.
    std::string styleSheet;
    // Selectors already written into the style sheet in this run.
    std::unordered_set<std::string> writtenSelectors;
    // Image tags by the image's serial.
    std::unordered_map<int, ImageTagMemo> imageTags;
    // The page texts read so far, by file name.
    std::unordered_map<std::string, PageTextFile> pageTexts;
    // The two meta texts of the site, read at first use (empty when missing).
    std::optional<std::string> firstMetaText;
    std::optional<std::string> secondMetaText;
    // The visitor meta lines ("meta.twp" or the built-in ones), read at first use.
    std::optional<std::string> visitorLines;
};

} // namespace twk::engine
