// Page editor benchmark: open a page, type 1000 characters at its end and in its middle,
// toggle bold over the whole text, save; on pages of 10 KB, 100 KB and 1 MB; with the Qt
// control (offscreen, widget shown, events processed after every keystroke) and with the
// memory control; next to a bare QTextEdit inserting the same characters. Then the editor
// window itself: key events sent to its view in the middle of the page, each timed from the
// key event to the end of the repaint, next to a bare QTextEdit receiving the same events.
//
// Run: QT_QPA_PLATFORM=offscreen editor_bench [sizes in KB...]

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/editor/editing_commands.h"
#include "designer/editor/main_frame_qt.h"
#include "designer/editor/memory_rich_text_control.h"
#include "designer/editor/rich_text_control_qt.h"
#include "designer/editor/t2_view_qt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace twk {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int keystrokes = 1000;
const std::string typedText = "The quick brown fox jumps over the lazy dog, again and again. ";

// Every prompt is unexpected in the benchmark; it counts them and answers OK.
class CountingPrompter : public Prompter {
  public:
    Answer message(const MessageRequest& r) override {
        std::fprintf(stderr, "unexpected message: %s\n", r.text.c_str());
        ++count;
        return Answer::ok;
    }
    FileDialogAnswer fileDialog(const FileDialogRequest&) override { return {}; }
    ColourAnswer chooseColour(const ColourRequest&) override { return {}; }
    FontAnswer chooseFont(const FontChoice&) override { return {}; }
    int count = 0;
};

class NoDialogs : public EditorDialogs {
  public:
    LinkDialogAnswer askLink(const LinkDialogRequest&) override { return {}; }
    ImageDialogAnswer askImage(const std::string&) override { return {}; }
};

// A page of about the given size, made of sections with headlines, paragraphs of several
// lines with bold, italic and underlined words, links, images and inline HTML.
std::string makePage(std::size_t bytes) {
    std::string page;
    for (int section = 1; page.size() < bytes; ++section) {
        const std::string n = std::to_string(section);
        page += "<_h1_>Section " + n + "</_h1_>\r\n";
        page += "<_p_>This is paragraph " + n +
                " with <b>bold words</b> and a "
                "<_a_ href=\"m" +
                n +
                "_1.htm\" target=\"_top\">link to another page</_a_> "
                "in the middle of ordinary text that runs on for a while.\r\n"
                "A second line holds an image <_img_ src=\"pic" +
                n +
                ".gif\" border=0> "
                "and <i>some italic text</i> followed by more words to fill the line.\r\n"
                "A third line with <u>underlined</u> text and a "
                "<_a_ href=\"mailto:office@example.org\">mail link</_a_>.</_p_>\r\n";
        page += "<_h2_>Details " + n + "</_h2_>\r\n";
        page += "<_p_>Further text of section " + n +
                ", plain and long enough to wrap "
                "across the width of the editor window at least once or twice.</_p_>\r\n";
        page += "<_il_><table><tr><td>cell " + n + "</td></tr></table></_il_>\r\n";
    }
    return page;
}

struct Stats {
    double median = 0;
    double p95 = 0;
};

Stats stats(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)]};
}

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times each of the keystrokes: the action plus, with a window, the events it causes.
std::vector<double> timeKeystrokes(const std::function<void(char)>& key, bool processEvents) {
    std::vector<double> times;
    times.reserve(keystrokes);
    for (int i = 0; i < keystrokes; ++i) {
        const char c =
            (i % 80 == 79) ? '\r' : typedText[static_cast<std::size_t>(i) % typedText.size()];
        const auto start = Clock::now();
        key(c);
        if (processEvents) {
            QApplication::processEvents();
        }
        times.push_back(since(start));
    }
    return times;
}

// A caret position near the middle of the text at a paragraph start.
std::int32_t middleCaret(CRTFBuffer& buffer) {
    return buffer.paragraphStart(buffer.endOfText() / 2);
}

struct EditorRun {
    double openMs = 0;
    Stats end;
    Stats middle;
    double boldMs = 0;
    double saveMs = 0;
    std::size_t savedBytes = 0;
    int prompts = 0;
};

EditorRun runEditor(const std::string& page, bool qt) {
    TestDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    (void)writeFileAtomically("page.twp", page);

    CountingPrompter prompter;
    MemoryClipboard clipboard;
    NoDialogs dialogs;
    QTextEdit edit;
    std::unique_ptr<RichTextControl> control;
    if (qt) {
        edit.resize(900, 700);
        edit.show();
        control = std::make_unique<QtRichTextControl>(edit);
    } else {
        control = std::make_unique<MemoryRichTextControl>();
    }
    CRTFBuffer buffer(*control, prompter);
    EditingCommands commands(buffer, clipboard, dialogs);

    EditorRun run;
    auto start = Clock::now();
    buffer.openPage("page.twp");
    if (qt) {
        QApplication::processEvents();
    }
    run.openMs = since(start);

    const std::int32_t n = buffer.endOfText();
    control->setSelection(n, n);
    run.end = stats(timeKeystrokes([&](char c) { commands.type(c); }, qt));
    const std::int32_t middle = middleCaret(buffer);
    control->setSelection(middle, middle);
    run.middle = stats(timeKeystrokes([&](char c) { commands.type(c); }, qt));

    control->setSelection(0, buffer.endOfText());
    start = Clock::now();
    commands.toggle(SubformatKind::bold);
    if (qt) {
        QApplication::processEvents();
    }
    run.boldMs = since(start);

    start = Clock::now();
    buffer.savePage();
    run.saveMs = since(start);
    run.savedBytes = std::filesystem::file_size("page.twp");
    run.prompts = prompter.count;
    std::filesystem::current_path(previous);
    return run;
}

struct BareRun {
    Stats end;
    Stats middle;
};

// A bare QTextEdit holding the same shown text, inserting the same characters.
BareRun runBareQTextEdit(const std::string& page) {
    MemoryRichTextControl shown;
    CountingPrompter prompter;
    TestDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    (void)writeFileAtomically("page.twp", page);
    CRTFBuffer buffer(shown, prompter);
    buffer.openPage("page.twp");
    std::filesystem::current_path(previous);

    QTextEdit edit;
    edit.resize(900, 700);
    edit.show();
    edit.document()->setUndoRedoEnabled(false);
    QString text =
        QString::fromLatin1(shown.text().data(), static_cast<qsizetype>(shown.text().size()));
    text.replace(QChar('\r'), QChar::ParagraphSeparator);
    edit.setPlainText(text);
    QApplication::processEvents();

    auto key = [&](char c) {
        QTextCursor cursor = edit.textCursor();
        if (c == '\r') {
            cursor.insertBlock();
        } else {
            cursor.insertText(QString(QChar(c)));
        }
        edit.setTextCursor(cursor);
    };
    BareRun run;
    edit.moveCursor(QTextCursor::End);
    run.end = stats(timeKeystrokes(key, true));
    QTextCursor middle(edit.document());
    middle.setPosition(edit.document()->characterCount() / 2);
    middle.movePosition(QTextCursor::StartOfBlock);
    edit.setTextCursor(middle);
    run.middle = stats(timeKeystrokes(key, true));
    return run;
}

// One keystroke as the window system delivers it: press and release, then the repaint.
void sendKey(QWidget& target, char c) {
    const bool enter = c == '\r';
    const int code = enter ? static_cast<int>(Qt::Key_Return) : QChar(c).toUpper().unicode();
    const QString text = QString(QChar(c));
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &press);
    QApplication::sendEvent(&target, &release);
}

struct WindowRun {
    Stats editor;
    Stats bare;
    int prompts = 0;
};

// The editor window's view and a bare QTextEdit of the same size and text, both receiving
// the same key events at a paragraph start in the middle of the page.
WindowRun runWindows(const std::string& page) {
    TestDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    (void)writeFileAtomically("page.twp", page);
    WindowRun run;

    CountingPrompter prompter;
    CMainFrame frame(prompter, {});
    frame.setGeometry(100, 50, 1000, 800);
    frame.show();
    frame.openPage("page.twp");
    QApplication::processEvents();
    const std::int32_t middle = middleCaret(frame.buffer());
    frame.richTextControl().setSelection(middle, middle);
    frame.view().setFocus();
    QApplication::processEvents();
    run.editor = stats(timeKeystrokes([&](char c) { sendKey(frame.view(), c); }, true));
    run.prompts = prompter.count;

    QTextEdit bare;
    bare.setGeometry(100, 50, 1000, 720);
    bare.show();
    bare.document()->setUndoRedoEnabled(false);
    bare.setPlainText(frame.view().toPlainText());
    QTextCursor cursor(bare.document());
    cursor.setPosition(middle);
    bare.setTextCursor(cursor);
    bare.setFocus();
    QApplication::processEvents();
    run.bare = stats(timeKeystrokes([&](char c) { sendKey(bare, c); }, true));
    std::filesystem::current_path(previous);
    return run;
}

void printStats(const char* what, const Stats& s) {
    std::printf("    %-28s median %8.3f ms   p95 %8.3f ms\n", what, s.median, s.p95);
}

} // namespace
} // namespace twk

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::vector<std::size_t> sizesKb = {10, 100, 1000};
    if (argc > 1) {
        sizesKb.clear();
        for (int i = 1; i < argc; ++i) {
            sizesKb.push_back(static_cast<std::size_t>(std::stoul(argv[i])));
        }
    }
    for (std::size_t kb : sizesKb) {
        const std::string page = twk::makePage(kb * 1000);
        std::printf("page of %zu bytes\n", page.size());
        for (bool qt : {false, true}) {
            const twk::EditorRun r = twk::runEditor(page, qt);
            std::printf("  %s control: open %.1f ms, bold over all %.1f ms, save %.1f ms "
                        "(%zu bytes saved)%s\n",
                        qt ? "Qt" : "memory", r.openMs, r.boldMs, r.saveMs, r.savedBytes,
                        r.prompts ? " (PROMPTS SHOWN)" : "");
            twk::printStats("keystroke at the end", r.end);
            twk::printStats("keystroke in the middle", r.middle);
        }
        const twk::BareRun bare = twk::runBareQTextEdit(page);
        std::printf("  bare QTextEdit:\n");
        twk::printStats("keystroke at the end", bare.end);
        twk::printStats("keystroke in the middle", bare.middle);
        const twk::WindowRun windows = twk::runWindows(page);
        std::printf("  key events into the window, in the middle (key event to repaint)%s:\n",
                    windows.prompts ? " (PROMPTS SHOWN)" : "");
        twk::printStats("editor view", windows.editor);
        twk::printStats("bare QTextEdit", windows.bare);
        std::printf("    editor / bare: median %.2f, p95 %.2f\n",
                    windows.editor.median / windows.bare.median,
                    windows.editor.p95 / windows.bare.p95);
        std::fflush(stdout);
    }
    return 0;
}
