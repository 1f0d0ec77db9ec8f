// For tests: the page editor window on a temporary site, with scripted dialogs.

#include "designer/editor/editor_ui_test_support.h"

#include "common/atomic_file.h"
#include "common/scrambled_file.h"
#include "designer/shell/text_qt.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <filesystem>

namespace twk {

EditorUiTest::EditorUiTest() : previousFolder_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(dir.path());
    // pagePath puts the pages under twp, so the folder has to exist before openPage writes one.
    std::filesystem::create_directories("twp");
    std::filesystem::create_directories("html/userfiles");
    EXPECT_TRUE(writeFileAtomically(CRTFBuffer::debugMarkerFile, ""));
}

EditorUiTest::~EditorUiTest() {
    // The window is destroyed while the working folder is still the site, so relative paths it may
    // use on closing stay valid.
    frame_.reset();
    std::filesystem::current_path(previousFolder_);
}

void EditorUiTest::writeEditorSettings(const std::string& text) {
    ScrambledFile settings;
    ASSERT_TRUE(settings.open(std::string(CCfgContainter::editorFileName).c_str(),
                              ScrambledFile::Mode::create));
    ASSERT_TRUE(settings.write(text));
    ASSERT_TRUE(settings.close());
}

// The first call builds the window, so a test can still write the editor settings before it. view,
// openPage, shownText and expectIntact reach the window through here, so one of them may be that
// first call.
CMainFrame& EditorUiTest::frame() {
    if (!frame_) {
        EditorHooks hooks;
        hooks.askImage = [this](const std::string& input) {
            if (imageAnswers.empty()) {
                ADD_FAILURE() << "unexpected image dialog for " << input;
                return ImageDialogAnswer{};
            }
            // Answers are used in the order queued; the copy is taken before pop_front destroys
            // the pair.
            auto [expected, answer] = imageAnswers.front();
            imageAnswers.pop_front();
            EXPECT_EQ(input, expected);
            return answer;
        };
        hooks.raiseWizard = [this] { ++wizardRaised; };
        hooks.showHelp = [this] { ++helpShown; };
        frame_ = std::make_unique<CMainFrame>(prompter, hooks);
        frame_->show();
        frame_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
        frame_->view().setFocus();
    }
    return *frame_;
}

void EditorUiTest::openPage(const std::string& pageText, const std::string& name) {
    ASSERT_TRUE(writeFileAtomically(pagePath(name), pageText));
    frame().openPage(pagePath(name));
}

std::string EditorUiTest::fileBytes(const std::string& path) const {
    Result<std::string> bytes = readPlainFile(path);
    return bytes ? bytes.value() : std::string("<unreadable>");
}

std::string EditorUiTest::shownText() {
    CRTFBuffer& buffer = frame().buffer();
    const Selection saved = buffer.control().selection();
    std::string all = buffer.textOf(0, buffer.endOfText());
    buffer.control().setSelection(saved.start, saved.end);
    return all;
}

void EditorUiTest::expectIntact() {
    for (const IntegrityFailure& failure : frame().buffer().checkIntegrity()) {
        ADD_FAILURE() << failure.message;
    }
    // toPlainText separates paragraphs by newlines and the buffer by CR, so they are matched up
    // before comparing.
    QString widgetText = view().toPlainText();
    widgetText.replace(QChar(u'\n'), QChar(u'\r'));
    EXPECT_EQ(fromQt(widgetText), shownText());
}

void EditorUiTest::typeText(const QString& text) {
    QTest::keyClicks(&view(), text);
}

void EditorUiTest::key(Qt::Key k, Qt::KeyboardModifiers modifiers, int times) {
    // Accelerators act in the active window; the offscreen platform, unlike a window manager,
    // gives the activation back to the frame only later when a dialog closes.
    if (QApplication::activeWindow() != &frame()) {
        frame().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame()));
    }
    for (int i = 0; i < times; ++i) {
        QTest::keyClick(&view(), k, modifiers);
    }
}

void EditorUiTest::clickToolbar(int commandId) {
    auto* toolbar = frame().findChild<QToolBar*>(QStringLiteral("toolbar"));
    ASSERT_NE(toolbar, nullptr);
    // The button is found through the command's action, so its position does not matter; a command
    // without a button gives null and fails the test.
    QWidget* button = toolbar->widgetForAction(frame().action(commandId));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Must be called before the step that opens the dialog. That step blocks in the dialog's own event
// loop, which is where the zero timer fires; if events are processed earlier, no modal widget
// exists yet and the assertion fails. The answer has to close the dialog, or the blocked step does
// not return.
void EditorUiTest::whenDialogShows(std::function<void(QWidget&)> answer) {
    QTimer::singleShot(0, [answer = std::move(answer)] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr) << "no modal dialog is shown";
        answer(*dialog);
    });
}

} // namespace twk
