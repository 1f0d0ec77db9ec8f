// For tests: a format buffer on the memory or the Qt control, with scripted link dialogs.

#include "designer/editor/editor_test_support.h"

#include "common/atomic_file.h"
#include "common/scrambled_file.h"
#include "designer/editor/rich_text_control_qt.h"

#include <QTextEdit>
#include <filesystem>
#include <gtest/gtest.h>

namespace twk {

// An expectation left over means that a command skipped its dialog, so it fails the test at the
// end.
ScriptedDialogs::~ScriptedDialogs() {
    EXPECT_TRUE(links_.empty()) << "an expected link dialog never opened";
    EXPECT_TRUE(images_.empty()) << "an expected image dialog never opened";
}

LinkDialogAnswer ScriptedDialogs::askLink(const LinkDialogRequest& request) {
    if (links_.empty()) {
        ADD_FAILURE() << "unexpected link dialog for " << request.target;
        return {};
    }
    // The pair is copied out before pop_front destroys it, so expected and answer stay valid
    // below.
    auto [expected, answer] = links_.front();
    links_.pop_front();
    EXPECT_EQ(request.target, expected.target);
    EXPECT_EQ(request.newWindow, expected.newWindow);
    EXPECT_EQ(request.editing, expected.editing);
    return answer;
}

ImageDialogAnswer ScriptedDialogs::askImage(const std::string& inputPath) {
    if (images_.empty()) {
        ADD_FAILURE() << "unexpected image dialog for " << inputPath;
        return {};
    }
    auto [expected, answer] = images_.front();
    images_.pop_front();
    EXPECT_EQ(inputPath, expected);
    return answer;
}

EditorHarness::EditorHarness(ControlKind kind, const std::string& editorSettings)
    : previousFolder_(std::filesystem::current_path().string()) {
    // Comes before the files are written, so those named without a folder land in the temporary
    // site folder.
    std::filesystem::current_path(dir_.path());
    EXPECT_TRUE(writeFileAtomically(CRTFBuffer::debugMarkerFile, ""));
    if (!editorSettings.empty()) {
        ScrambledFile settings;
        EXPECT_TRUE(settings.open(std::string(CCfgContainter::editorFileName).c_str(),
                                  ScrambledFile::Mode::create));
        EXPECT_TRUE(settings.write(editorSettings));
        EXPECT_TRUE(settings.close());
    }
    // Either the Qt or the memory control is created, and control_ points to it. The members are
    // declared so that the buffer and the commands, which refer to the control, are destroyed
    // before it, and the Qt control before its QTextEdit.
    if (kind == ControlKind::qt) {
        edit_ = std::make_unique<QTextEdit>();
        qt_ = std::make_unique<QtRichTextControl>(*edit_);
        control_ = qt_.get();
    } else {
        memory_ = std::make_unique<MemoryRichTextControl>();
        control_ = memory_.get();
    }
    buffer_ = std::make_unique<CRTFBuffer>(*control_, prompter_);
    commands_ = std::make_unique<EditingCommands>(*buffer_, clipboard_, dialogs_);
}

EditorHarness::~EditorHarness() {
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time dir_ goes.
    std::filesystem::current_path(previousFolder_);
}

void EditorHarness::open(const std::string& pageText) {
    ASSERT_TRUE(writeFileAtomically("page.twp", pageText));
    buffer_->openPage("page.twp");
}

std::string EditorHarness::save() {
    // A failure here does not stop the test, as the ASSERT macros cannot be used in a function
    // that returns a value; the page file is read in either case.
    EXPECT_TRUE(buffer_->savePage());
    Result<std::string> bytes = readPlainFile("page.twp");
    return bytes ? bytes.value() : std::string("<unreadable>");
}

std::string EditorHarness::text() {
    // The selection is put back afterwards, so reading the text does not disturb what the test has
    // selected.
    const Selection saved = control_->selection();
    std::string all = buffer_->textOf(0, buffer_->endOfText());
    control_->setSelection(saved.start, saved.end);
    return all;
}

CharFormat EditorHarness::formatAt(std::int32_t position) const {
    return qt_ ? qt_->formatAt(position) : memory_->formatAt(position);
}

void EditorHarness::expectIntact() {
    for (const IntegrityFailure& failure : buffer_->checkIntegrity()) {
        ADD_FAILURE() << failure.message;
    }
}

void EditorHarness::tamper(std::int32_t start, std::int32_t end, const std::string& text) {
    control_->setSelection(start, end);
    control_->replaceSelection(text);
}

MessageRequest message(EditorMessage m) {
    return editorMessage(m);
}

} // namespace twk
