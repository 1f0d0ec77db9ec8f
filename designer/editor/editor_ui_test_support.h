#pragma once

// For tests: the page editor window on a temporary site, with scripted dialogs.

#include "common/folder_test_support.h"
#include "designer/editor/main_frame_qt.h"
#include "designer/editor/t2_view_qt.h"
#include "designer/shell/prompter_test_support.h"

#include <QString>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace twk {

// The editor window shown in a fresh site folder that holds "dbg.on", so the integrity checks
// run after every command and any failure shows up as an unexpected prompt. Keys and clicks
// are real QTest events into the view and the toolbar.
class EditorUiTest : public ::testing::Test {
  public:
    EditorUiTest();
    ~EditorUiTest() override;

    // Writes the editor settings "twed.cfg" (settings text, "section.name=value" lines).
    void writeEditorSettings(const std::string& text);
    // Creates the frame (done by the first call of frame()).
    CMainFrame& frame();
    CT2View& view() { return frame().view(); }
    // Writes twp/<name> and opens it.
    void openPage(const std::string& pageText, const std::string& name = "page.twp");
    std::string pagePath(const std::string& name = "page.twp") const { return "twp/" + name; }
    std::string fileBytes(const std::string& path) const;
    // The text the buffer shows, paragraph marks as CR.
    std::string shownText();
    // Every integrity check passes and the widget shows the buffer's text.
    void expectIntact();

    void typeText(const QString& text);
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1);
    void clickToolbar(int commandId);
    // Runs answer on the next modal dialog once it is shown.
    void whenDialogShows(std::function<void(QWidget&)> answer);

    TestDir dir;
    ScriptedPrompter prompter;
    std::deque<std::pair<std::string, ImageDialogAnswer>> imageAnswers;
    int wizardRaised = 0;
    int helpShown = 0;

  private:
    std::string previousFolder_;
    std::unique_ptr<CMainFrame> frame_;
};

} // namespace twk
