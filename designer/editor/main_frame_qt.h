#pragma once

// The page editor window: a frame with menus, toolbar and status bar around the editor view.
//
// Ownership: the frame owns its view, the rich-text control over the view, and the format
// buffer (CRTFBuffer) over that control, with the editing commands, the clipboard and the
// dialogs. The program creates one frame at start-up (it stays hidden until the wizard shows
// it) and keeps it to the end; the wizard pages use it through EditorWindow, and what needs
// the buffer itself (the generation pipeline, the clipboard format) takes buffer(). At exit the
// program calls close(): a modified page is then offered for saving.

#include "designer/editor/clipboard_qt.h"
#include "designer/editor/editing_commands.h"
#include "designer/editor/editor_dialogs_qt.h"
#include "designer/editor/editor_window.h"
#include "designer/editor/recent_files_qt.h"
#include "designer/editor/rich_text_control_qt.h"
#include "designer/editor/rtf_buffer.h"
#include "designer/editor/t2_doc.h"
#include "designer/shell/prompter.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QTimer;

namespace twk {

class CodePageNotice;
class CT2View;

// What the frame asks of the program.
struct EditorHooks {
    // Opens the help page (the "&Help" command and the Help key).
    std::function<void()> showHelp;
    // The image dialog (the image tool) for the Image command; inputPath is the image to start
    // from, empty for a new image.
    std::function<ImageDialogAnswer(const std::string& inputPath)> askImage;
    // Brings the wizard window to the front.
    std::function<void()> raiseWizard;
};

// The objectName of a command's action and toolbar button: "id" + its EditorCommandId.
QString commandObjectName(int id);

// The frame's size and place on a screen of the given size: the right part of the screen.
QRect editorWindowGeometry(const QSize& screen);

// The status bar's message for the caret's block format, or for a selection.
QString statusMessage(bool textSelected, BlockFormat caretFormat);

class CMainFrame : public QMainWindow, public EditorWindow {
    Q_OBJECT
  public:
    // prompter shows every message of the editor (application-modal message boxes).
    CMainFrame(Prompter& prompter, EditorHooks hooks, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CRTFBuffer& buffer() { return buffer_; }
    EditingCommands& commands() { return commands_; }
    CT2View& view() { return *view_; }
    QtRichTextControl& richTextControl() { return control_; }
    QAction* action(int commandId) const;

    // EditorWindow
    void openPage(const std::string& path) override;
    void closePage() override;
    Status savePage() override;
    Status savePageIfModified() override;
    bool modified() const override;
    bool dialogOpen() const override;
    void raiseDialog() override;
    void showWithoutActivating() override;
    void hideWindow() override;
    void raiseWindow() override;
    bool windowShown() const override;

    // The status bar's message pane and lock indicators, as shown now.
    QString statusText() const;
    std::array<QString, 3> lockIndicatorTexts() const;

  protected:
    // The document closes with the frame: a modified page is offered for saving.
    void closeEvent(QCloseEvent* event) override;

  private:
    void createActions();
    void createMenus();
    void createToolbar();
    void createStatusBar();
    void createAccelerators();
    void run(int commandId);
    void notePastedPlainText(bool special);
    void showContextMenu(const QPoint& position);
    // After a dialog: the keys go to the text again.
    void takeFocusBack();
    // After every command and selection change: the message pane and what is enabled.
    void selectionChanged();
    void updateLockIndicators();

    Prompter& prompter_;
    EditorHooks hooks_;
    CT2View* view_;
    QtRichTextControl control_;
    CRTFBuffer buffer_;
    QtClipboard clipboard_;
    QtEditorDialogs dialogs_;
    EditingCommands commands_;
    RecentFileList recentFiles_;
    CT2Doc doc_;
    std::map<int, QAction*> actions_;
    QLabel* messagePane_ = nullptr;
    CodePageNotice* codePageNotice_ = nullptr;
    std::array<QLabel*, 3> lockPanes_{};
    QTimer* lockTimer_ = nullptr;
};

} // namespace twk
