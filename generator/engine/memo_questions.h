#pragma once

// The keys of the menu memos: questions stored with texts of their own or asked with views
// of the writer's, hashed and compared alike.

#include "generator/engine/frameset_state.h"
#include "generator/engine/link_states.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

namespace twk::engine {

// The questions of the menu memos: the numbers of their kind, then the run's texts that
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
        auto add = [&hash](auto number) {
            hash = hash * 1000003u ^
                   static_cast<std::size_t>(static_cast<unsigned>(static_cast<int>(number)));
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

} // namespace twk::engine
