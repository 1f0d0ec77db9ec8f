#pragma once

// For tests: a format buffer on the memory or the Qt control, with scripted link dialogs.

#include "common/folder_test_support.h"
#include "designer/editor/editing_commands.h"
#include "designer/editor/memory_rich_text_control.h"
#include "designer/shell/prompter_test_support.h"

#include <deque>
#include <memory>
#include <ostream>
#include <string>

class QTextEdit;

namespace twk {

class QtRichTextControl;

enum class ControlKind { memory, qt };

inline std::ostream& operator<<(std::ostream& os, ControlKind kind) {
    return os << (kind == ControlKind::memory ? "Memory" : "Qt");
}

// Link and image dialogs that expect the given requests in order and give the given answers.
class ScriptedDialogs : public EditorDialogs {
  public:
    ~ScriptedDialogs() override;
    void expectLink(LinkDialogRequest request, LinkDialogAnswer answer) {
        links_.push_back({std::move(request), std::move(answer)});
    }
    void expectImage(std::string inputPath, ImageDialogAnswer answer) {
        images_.push_back({std::move(inputPath), std::move(answer)});
    }
    LinkDialogAnswer askLink(const LinkDialogRequest& request) override;
    ImageDialogAnswer askImage(const std::string& inputPath) override;

  private:
    std::deque<std::pair<LinkDialogRequest, LinkDialogAnswer>> links_;
    std::deque<std::pair<std::string, ImageDialogAnswer>> images_;
};

// One editor on a memory or Qt control, working in a fresh site folder that holds "dbg.on",
// so the integrity checks run after every command and any failure is an unexpected prompt.
class EditorHarness {
  public:
    explicit EditorHarness(ControlKind kind, const std::string& editorSettings = "");
    ~EditorHarness();

    // Writes the page file "page.twp" and opens it.
    void open(const std::string& pageText);
    // Saves the page and returns the bytes of the page file.
    std::string save();
    // The shown text, paragraph marks as CR, without the end-of-text mark.
    std::string text();
    void select(std::int32_t start, std::int32_t end) { control_->setSelection(start, end); }
    Selection selection() const { return control_->selection(); }
    CharFormat formatAt(std::int32_t position) const;
    // Every integrity check passes.
    void expectIntact();
    // Changes the control's text behind the buffer's back.
    void tamper(std::int32_t start, std::int32_t end, const std::string& text);

    std::string file(const std::string& name) const { return dir_.file(name); }
    ScriptedPrompter& prompter() { return prompter_; }
    MemoryClipboard& clipboard() { return clipboard_; }
    ScriptedDialogs& dialogs() { return dialogs_; }
    CRTFBuffer& buffer() { return *buffer_; }
    // The memory control, or null on the Qt control.
    MemoryRichTextControl* memoryControl() { return memory_.get(); }
    EditingCommands& commands() { return *commands_; }

  private:
    TestDir dir_;
    std::string previousFolder_;
    ScriptedPrompter prompter_;
    MemoryClipboard clipboard_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<QTextEdit> edit_;
    std::unique_ptr<MemoryRichTextControl> memory_;
    std::unique_ptr<QtRichTextControl> qt_;
    RichTextControl* control_ = nullptr;
    std::unique_ptr<CRTFBuffer> buffer_;
    std::unique_ptr<EditingCommands> commands_;
};

// A message with the caption and icon the editor uses for it.
MessageRequest message(EditorMessage m);

} // namespace twk
