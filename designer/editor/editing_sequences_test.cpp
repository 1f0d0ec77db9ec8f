// Long command sequences, chosen by a seeded generator, run in lockstep on the memory control
// and the Qt control: both must give the same text, lists, page text and messages after every
// command, the integrity checks (on through "dbg.on") must stay silent and images must stay
// whole. The page text holds no "]" but the placeholders' own.

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/editor/editing_commands.h"
#include "designer/editor/memory_rich_text_control.h"
#include "designer/editor/rich_text_control_qt.h"

#include <QTextEdit>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string_view>

namespace twk {
namespace {

// Answers every message with OK and keeps the texts.
class RecordingPrompter : public Prompter {
  public:
    Answer message(const MessageRequest& request) override {
        texts.push_back(request.text);
        return Answer::ok;
    }
    FileDialogAnswer fileDialog(const FileDialogRequest&) override { return {}; }
    ColourAnswer chooseColour(const ColourRequest&) override { return {}; }
    FontAnswer chooseFont(const FontChoice&) override { return {}; }
    std::vector<std::string> texts;
};

// Accepts every dialog with a fixed answer.
class AcceptingDialogs : public EditorDialogs {
  public:
    LinkDialogAnswer askLink(const LinkDialogRequest&) override {
        return {true, "m" + std::to_string(++count) + "_1.htm", count % 2};
    }
    ImageDialogAnswer askImage(const std::string&) override {
        return {true, "pic" + std::to_string(++count) + ".gif"};
    }
    int count = 0;
};

struct Editor {
    explicit Editor(RichTextControl& c) : control(c), buffer(c, prompter) {}
    RichTextControl& control;
    RecordingPrompter prompter;
    MemoryClipboard clipboard;
    AcceptingDialogs dialogs;
    CRTFBuffer buffer;
    EditingCommands commands{buffer, clipboard, dialogs};
};

// One command on one editor; the choice and the selection come from the caller.
void runCommand(Editor& e, int command, std::int32_t s, std::int32_t t, unsigned pick) {
    e.control.setSelection(s, t);
    const char letters[] = "ab \r";
    switch (command) {
    case 0:
    case 1:
    case 2:
        e.commands.type(letters[pick % 4]);
        break;
    case 3:
        e.commands.erase(pick % 2 ? DeleteKey::forward : DeleteKey::backward);
        break;
    case 4:
        e.commands.cut();
        break;
    case 5:
        e.commands.copy();
        break;
    case 6:
        e.commands.paste();
        break;
    case 7:
        e.clipboard.putPlainText(pick % 2 ? "x\r\ny" : "<b>z</b>");
        e.commands.pasteSpecial();
        break;
    case 8:
        e.commands.setFormat(static_cast<BlockFormat>(pick % blockFormatCount));
        break;
    case 9:
        e.commands.toggle(static_cast<SubformatKind>(1 + pick % 3));
        break;
    case 10:
        e.commands.link();
        break;
    case 11:
        e.commands.image();
        break;
    default:
        e.commands.undo();
        break;
    }
}

std::string pageText(Editor& e) {
    const Selection saved = e.control.selection();
    std::string text = e.buffer.writeRange(0, e.buffer.endOfText() + 1, WriteMode::file);
    e.control.setSelection(saved.start, saved.end);
    return text;
}

// Works in a folder and goes back to the previous one however the test ends.
class FolderGuard {
  public:
    explicit FolderGuard(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;
    ~FolderGuard() { std::filesystem::current_path(previous_); }

  private:
    std::filesystem::path previous_;
};

// Every image run covers exactly its placeholder, and no placeholder text stands outside one.
void expectWholePlaceholders(const MemoryRichTextControl& control, const FormatLists& lists) {
    const RunList& images = lists.runs(SubformatKind::image);
    for (const twk::Run& r : images) {
        ASSERT_EQ(control.text().substr(static_cast<std::size_t>(r.start),
                                        static_cast<std::size_t>(r.end - r.start)),
                  imagePlaceholder(std::get<std::string>(r.data)));
    }
    ASSERT_EQ(
        static_cast<std::size_t>(std::count(control.text().begin(), control.text().end(), ']')),
        images.size());
}

class EditingSequences : public ::testing::TestWithParam<unsigned> {};

// Each case runs a group of seeds in one process.
constexpr unsigned seedsPerGroup = 30;
INSTANTIATE_TEST_SUITE_P(SeedGroups, EditingSequences, ::testing::Range(0u, 8u));

// Runs one seeded sequence of commands on both controls.
void runSequence(unsigned seed) {
    TestDir dir;
    const FolderGuard inSiteFolder(dir.path());
    ASSERT_TRUE(writeFileAtomically(CRTFBuffer::debugMarkerFile, ""));
    ASSERT_TRUE(writeFileAtomically("page.twp",
                                    "<_h1_>Title <i>one</i></_h1_>\r\n"
                                    "<_p_>Some <b>bold</b> text and a "
                                    "<_a_ href=\"m1_1.htm\" target=\"_top\">link</_a_>.\r\n"
                                    "An <_img_ src=\"x.gif\" border=0> image.</_p_>\r\n"
                                    "<_il_><table></_il_>\r\n<_h2_>End</_h2_>\r\n"));

    MemoryRichTextControl memoryControl;
    QTextEdit edit;
    QtRichTextControl qtControl(edit);
    Editor memory(memoryControl);
    Editor qt(qtControl);
    memory.buffer.openPage("page.twp");
    qt.buffer.openPage("page.twp");

    std::mt19937 random(seed);
    for (int step = 0; step < 400; ++step) {
        const int command = static_cast<int>(random() % 14);
        const auto n = static_cast<unsigned>(memory.buffer.endOfText() + 1);
        auto s = static_cast<std::int32_t>(random() % n);
        auto t = random() % 3 == 0 ? s : static_cast<std::int32_t>(random() % n);
        const unsigned pick = random();
        if (t < s) {
            std::swap(s, t);
        }
        const std::size_t messagesBefore = memory.prompter.texts.size();
        runCommand(memory, command, s, t, pick);
        runCommand(qt, command, s, t, pick);

        SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) +
                     " command " + std::to_string(command) + " [" + std::to_string(s) + ", " +
                     std::to_string(t) + ")");
        for (std::size_t i = messagesBefore; i < memory.prompter.texts.size(); ++i) {
            ASSERT_EQ(memory.prompter.texts[i].find("Integrity check"), std::string::npos)
                << memory.prompter.texts[i];
        }
        ASSERT_EQ(memory.prompter.texts, qt.prompter.texts);
        ASSERT_EQ(memory.buffer.lists().blocks(), qt.buffer.lists().blocks());
        ASSERT_EQ(memory.buffer.lists().allRuns(), qt.buffer.lists().allRuns());
        ASSERT_EQ(memory.control.selection(), qt.control.selection());
        ASSERT_EQ(pageText(memory), pageText(qt));
        expectWholePlaceholders(memoryControl, memory.buffer.lists());
    }
}

TEST_P(EditingSequences, BothControlsAgreeAndStayIntact) {
    for (unsigned i = 1; i <= seedsPerGroup && !HasFatalFailure(); ++i) {
        runSequence(GetParam() * seedsPerGroup + i);
    }
}

// The text and the formats of a page, as undo must give them back.
struct PageState {
    std::string text;
    std::vector<Block> blocks;
    RunLists runs;
    bool operator==(const PageState&) const = default;
};

void PrintTo(const PageState& state, std::ostream* os) {
    *os << "text \"" << state.text << "\" blocks";
    for (const Block& b : state.blocks) {
        *os << " [" << b.start << "," << b.end << ")" << static_cast<int>(b.format);
    }
    for (std::size_t k = 0; k < subformatKindCount; ++k) {
        *os << " kind" << k << ":";
        for (const twk::Run& r : state.runs[k]) {
            *os << " [" << r.start << "," << r.end << ")";
            if (const LinkRecord* link = std::get_if<LinkRecord>(&r.data)) {
                *os << link->target << "/" << link->newWindow;
            }
        }
    }
}

// Touching runs of one style read and show as one run, so style runs are compared joined;
// links and images, each a unit of its own, as they stand.
PageState stateOf(const MemoryRichTextControl& control, const CRTFBuffer& buffer) {
    RunLists runs = buffer.lists().allRuns();
    for (std::size_t k = 0; k < subformatKindCount; ++k) {
        if (!isStyleKind(static_cast<SubformatKind>(k))) {
            continue;
        }
        RunList joined;
        for (const twk::Run& r : runs[k]) {
            if (!joined.empty() && joined.back().end == r.start) {
                joined.back().end = r.end;
            } else {
                joined.push_back(r);
            }
        }
        runs[k] = std::move(joined);
    }
    return {control.text(), buffer.lists().blocks(), std::move(runs)};
}

// Typing these builds text that looks like the page text's own tags.
constexpr std::string_view tagLetters = "<>/_pbuilh1a \r";

// Runs one seeded sequence on a page whose text holds tag-like characters; after every undo
// the page must be as it was before the command undone.
void runUndoSequence(unsigned seed) {
    TestDir dir;
    const FolderGuard inSiteFolder(dir.path());
    ASSERT_TRUE(writeFileAtomically(CRTFBuffer::debugMarkerFile, ""));
    ASSERT_TRUE(writeFileAtomically("page.twp",
                                    "<_h1_>a <b x</b> b</_h1_>\r\n"
                                    "<_p_>if a<b and c>d: <_p> <_h1 </u></_p_>\r\n"
                                    "<_il_><table><tr><td>_b_</td></tr></table></_il_>\r\n"
                                    "<_h2_>1 </_h1_> 2</_h2_>\r\n"));
    MemoryRichTextControl control;
    Editor e(control);
    e.buffer.openPage("page.twp");
    ASSERT_TRUE(e.prompter.texts.empty()) << e.prompter.texts.front();

    std::mt19937 random(seed);
    std::optional<PageState> beforeUndoable;
    for (int step = 0; step < 60; ++step) {
        const auto n = static_cast<unsigned>(e.buffer.endOfText() + 1);
        auto s = static_cast<std::int32_t>(random() % n);
        auto t = random() % 3 == 0 ? s : static_cast<std::int32_t>(random() % n);
        if (t < s) {
            std::swap(s, t);
        }
        const int command = static_cast<int>(random() % 16);
        const unsigned pick = random();
        SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) +
                     " command " + std::to_string(command) + " [" + std::to_string(s) + ", " +
                     std::to_string(t) + ")");
        const std::size_t messagesBefore = e.prompter.texts.size();
        if (command >= 13) {
            const bool undoable = e.commands.canUndo();
            e.control.setSelection(s, t);
            e.commands.undo();
            if (undoable && beforeUndoable) {
                ASSERT_EQ(stateOf(control, e.buffer), *beforeUndoable);
            }
        } else {
            // A command that records no undo step leaves the earlier one in place.
            const UndoRecord earlier = e.buffer.undo();
            e.buffer.undo().available = false;
            const PageState before = stateOf(control, e.buffer);
            if (command < 3) {
                e.control.setSelection(s, t);
                e.commands.type(tagLetters[pick % tagLetters.size()]);
            } else if (command == 7) {
                e.clipboard.putPlainText(pick % 2 ? "</_p_><_h1_>x" : "a</u>b<i");
                e.control.setSelection(s, t);
                e.commands.pasteSpecial();
            } else {
                runCommand(e, command, s, t, pick);
            }
            if (e.buffer.undo().available) {
                beforeUndoable = before;
            } else {
                e.buffer.undo() = earlier;
                // Editing a link's target records no undo step: the earlier step then no
                // longer leads back to a page seen before.
                if (stateOf(control, e.buffer) != before) {
                    beforeUndoable.reset();
                }
            }
        }
        for (std::size_t i = messagesBefore; i < e.prompter.texts.size(); ++i) {
            ASSERT_EQ(e.prompter.texts[i].find("Integrity check"), std::string::npos)
                << e.prompter.texts[i];
        }
        expectWholePlaceholders(control, e.buffer.lists());
    }
}

TEST_P(EditingSequences, UndoGivesBackTextAndFormatsThatLookLikeMarkup) {
    constexpr unsigned undoSeedsPerGroup = 375;
    for (unsigned i = 1; i <= undoSeedsPerGroup && !HasFatalFailure(); ++i) {
        runUndoSequence(GetParam() * undoSeedsPerGroup + i);
    }
}

} // namespace
} // namespace twk
