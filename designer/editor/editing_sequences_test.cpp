// Long command sequences, chosen by a seeded generator, run in lockstep on the memory control
// and the Qt control: both must give the same text, lists, page text and messages after every
// command, the integrity checks (on through "dbg.on") must stay silent and images must stay
// whole. The page text holds no "]" but the placeholders' own.

#include "common/atomic_file.h"
#include "common/test_dir.h"
#include "designer/editor/editing_commands.h"
#include "designer/editor/memory_rich_text_control.h"
#include "designer/editor/qt_rich_text_control.h"

#include <QTextEdit>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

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

} // namespace
} // namespace twk
