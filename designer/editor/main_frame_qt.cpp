/*
 * Builds the editor window around one text view and routes menu, toolbar, key and context-menu
 * input to the editing commands or the document. One action per command is the hub: the
 * constructor makes the actions first from the command table, and the menus, bars and accelerators
 * then look them up by id. A triggered action runs its command and ends by refreshing the message
 * pane and the enabled states. Signals of the view and reports of the buffer reach the same
 * refresh, while the lock indicators are polled by a timer of their own.
 */
#include "designer/editor/main_frame_qt.h"

#include "common/translatable.h"
#include "designer/editor/editor_command_table.h"
#include "designer/editor/editor_icons_qt.h"
#include "designer/editor/lock_keys_qt.h"
#include "designer/editor/page_text.h"
#include "designer/editor/t2_view_qt.h"
#include "designer/shell/code_page_notice_qt.h"
#include "designer/shell/text_qt.h"
#include "designer/shell/window_rules.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cmath>

namespace twk {
namespace {

// queryLockKeys() gives a snapshot and no signal, so the panes are polled; a pressed lock key
// shows up after about 0.3 seconds at the latest.
constexpr int lockPollMs = 300;
constexpr Rgb viewBackground = 0xEEEEEE;
constexpr const char* helpMessage = TWK_TRANSLATABLE("twk::CMainFrame", "For Help, press F1");
// The status line for the caret's format; "%s" stands for the format's name.
constexpr std::string_view formatStatus = TWK_TRANSLATABLE("twk::CMainFrame", "format: %s");
// The order caps, num, scroll is shared with lockPanes_ and with the array in
// updateLockIndicators(); a change here must be made there too.
constexpr std::array<const char*, 3> lockTexts = {"CAP", "NUM", "SCRL"};

QString text(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// Rounded to the nearest whole number, 96 if there is no primary screen. The constructor hands the
// value to the buffer once, so a later change of the screen's resolution is not passed on here.
int screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

// A text of the command tables in the user's language.
QString uiText(std::string_view s) {
    // translate() wants a null-terminated string, which a string_view does not promise; the
    // temporary std::string supplies the terminator and lives until the call is over.
    return s.empty() ? QString()
                     : QCoreApplication::translate("twk::CMainFrame", std::string(s).c_str());
}

QList<QKeySequence> acceleratorKeys(const EditorCommand& command) {
    return QKeySequence::listFromString(text(command.accelerators));
}

// Cut and Copy belong to the group as well as the two pastes: selectionChanged() enables all four
// by the buffer's pasteEnabled().
bool isClipboardCommand(int id) {
    return id == idCut || id == idCopy || id == idPaste || id == idPasteSpecial;
}

} // namespace

QString commandObjectName(int id) {
    return QStringLiteral("id%1").arg(id);
}

// The left edge is half the screen width but at most 400, and the window reaches the right edge. A
// 1920 x 1080 screen gives x 400, width 1520 and height 980, with 50 free above and below. The
// height assumes a screen more than 100 high.
QRect editorWindowGeometry(const QSize& screen) {
    const int x = std::min(screen.width() / 2, 400);
    return QRect(x, 50, screen.width() - x, screen.height() - 100);
}

QString statusMessage(bool textSelected, BlockFormat caretFormat) {
    if (textSelected) {
        return uiText(helpMessage);
    }
    // Pattern and format name are translated separately and joined afterwards, so a translated
    // pattern must keep its "%s". A paragraph gives "format: P (normal text)".
    return uiText(formatStatus)
        .replace(QLatin1String("%s"), uiText(blockKindInfo(caretFormat).displayName));
}

// Members are built in the order the header declares them, and each needs the ones before it:
// view, control, buffer, clipboard and dialogs, commands, document. The parameter hooks is emptied
// by the move, so the later initializers read hooks_ instead.
CMainFrame::CMainFrame(Prompter& prompter, EditorHooks hooks, QWidget* parent)
    : QMainWindow(parent), prompter_(prompter), hooks_(std::move(hooks)), view_(new CT2View(this)),
      control_(*view_), buffer_(control_, prompter, screenDpi()),
      clipboard_(*QGuiApplication::clipboard()), dialogs_(prompter, hooks_.askImage, this),
      commands_(buffer_, clipboard_, dialogs_),
      doc_(buffer_, prompter,
           {[this](const std::string& path) {
                // Made absolute at once, so that the entry still names the same file after the
                // current directory changes.
                recentFiles_.add(QFileInfo(pathToQt(path)).absoluteFilePath());
            },
            hooks_.raiseWizard}) {
    setObjectName(QStringLiteral("TWK Editor"));
    setWindowTitle(tr("TWK Editor"));
    // No system menu, no minimize or maximize box, no task-bar button of its own.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAcceptDrops(false);
    // The rule places the window with its frame, which shows only when the window does.
    const FrameRoom frame = frameAllowance;
    // setGeometry() takes the area inside the window frame, so the allowance comes off each side
    // of the rule's rectangle first. A primary screen must exist here.
    setGeometry(editorWindowGeometry(QGuiApplication::primaryScreen()->geometry().size())
                    .marginsRemoved(QMargins(frame.left, frame.top, frame.right, frame.bottom)));

    control_.setBackgroundColour(viewBackground);
    setCentralWidget(view_);
    view_->setCommands(&commands_);
    // The actions must come first, because the calls below fetch them with actions_.at(), which
    // throws for an unknown id. The status bar must exist before the first selectionChanged(),
    // which writes to messagePane_.
    createActions();
    createMenus();
    createToolbar();
    createStatusBar();
    createAccelerators();
    connect(view_, &QWidget::customContextMenuRequested, this, &CMainFrame::showContextMenu);
    connect(view_, &QTextEdit::cursorPositionChanged, this, &CMainFrame::selectionChanged);
    connect(view_, &QTextEdit::selectionChanged, this, &CMainFrame::selectionChanged);
    buffer_.setSelectionListener([this] { selectionChanged(); });
    buffer_.loadDisplayFormats();
    // Sets the first message and the enabled states without waiting for a signal.
    selectionChanged();
}

CMainFrame::~CMainFrame() {
    // The view outlives the members it reports to (Qt deletes it with the frame's children).
    disconnect(view_, nullptr, this, nullptr);
    // Members are destroyed in reverse order, so actions_ and commands_ are gone before buffer_; a
    // late report from the buffer would run selectionChanged() on them.
    buffer_.setSelectionListener({});
    view_->setCommands(nullptr);
}

// Returns null for an unknown id, where the frame's own code uses actions_.at() and gets an
// exception.
QAction* CMainFrame::action(int commandId) const {
    const auto it = actions_.find(commandId);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::createActions() {
    for (const EditorCommand& command : editorCommands()) {
        auto* action = new QAction(uiText(command.menuText), this);
        action->setObjectName(commandObjectName(command.id));
        // The prompt is translated whole: its status text and tooltip stay one pair.
        const QString prompt = uiText(command.prompt);
        // The prompt holds the status text, a line break, then the tooltip: the first line "Set
        // format to Headline 2." goes to the status bar and "Headline 2" to the tooltip. Without a
        // second line the context-menu text serves as tooltip.
        action->setStatusTip(prompt.section(QLatin1Char('\n'), 0, 0));
        const QString tip = prompt.section(QLatin1Char('\n'), 1);
        action->setToolTip(tip.isEmpty() ? uiText(command.contextText) : tip);
        action->setIcon(editorIcon(command.id));
        action->setIconVisibleInMenu(false);
        // The lambda outlives the loop, so it captures a copy of the id and not the loop's
        // reference.
        const int id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { run(id); });
        actions_[id] = action;
    }
    // Checked before any bar is connected to toggled, so this changes no visibility; both bars
    // simply start out shown. Both ids must be in the command table, as operator[] would give a
    // null pointer for a missing one.
    for (int id : {idViewToolbar, idViewStatusBar}) {
        actions_[id]->setCheckable(true);
        actions_[id]->setChecked(true);
    }
}

void CMainFrame::createMenus() {
    for (const EditorMenu& menu : editorMenus()) {
        QMenu* m = menuBar()->addMenu(uiText(menu.title));
        for (int id : menu.items) {
            if (id == 0) {
                m->addSeparator();
            } else {
                // Menus and toolbar share the same action objects, so enabling or checking one
                // shows in both places. An id of 0 in the tables stands for a separator.
                m->addAction(actions_.at(id));
            }
        }
    }
}

void CMainFrame::createToolbar() {
    QToolBar* toolbar = addToolBar(tr("Toolbar"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setIconSize(QSize(16, 15));
    toolbar->setMovable(false);
    for (int id : editorToolbar()) {
        if (id == 0) {
            toolbar->addSeparator();
        } else {
            toolbar->addAction(actions_.at(id));
        }
    }
    connect(actions_.at(idViewToolbar), &QAction::toggled, toolbar, &QWidget::setVisible);
}

void CMainFrame::createStatusBar() {
    messagePane_ = new QLabel;
    messagePane_->setObjectName(QStringLiteral("messagePane"));
    messagePane_->setAccessibleName(tr("Status"));
    // An ordinary widget, which QStatusBar hides while a temporary message such as an action's
    // status tip is shown. The lock panes below are permanent widgets and stay visible.
    statusBar()->addWidget(messagePane_, 1);
    // Typing is where characters the page cannot hold arrive: the note stands beside the
    // format, without interrupting the typing.
    codePageNotice_ = new CodePageNotice;
    statusBar()->addWidget(codePageNotice_);
    connect(view_, &CT2View::typedBeyondCodePage, codePageNotice_, &CodePageNotice::note);
    for (std::size_t i = 0; i < lockPanes_.size(); ++i) {
        auto* pane = new QLabel;
        pane->setObjectName(QStringLiteral("lock%1").arg(lockTexts[i]));
        pane->setAccessibleName(QString::fromLatin1(lockTexts[i]));
        pane->setAlignment(Qt::AlignCenter);
        // Keeps the width of an empty pane, so the row does not shift when a lock goes on or off.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
        statusBar()->addPermanentWidget(pane);
        lockPanes_[i] = pane;
    }
    lockTimer_ = new QTimer(this);
    connect(lockTimer_, &QTimer::timeout, this, &CMainFrame::updateLockIndicators);
    lockTimer_->start(lockPollMs);
    // Fills the panes at once instead of after the first interval; lockPanes_ must be complete by
    // now, since every entry is dereferenced.
    updateLockIndicators();
    connect(actions_.at(idViewStatusBar), &QAction::toggled, statusBar(), &QWidget::setVisible);
}

// Plain text from elsewhere (Paste Special, or Paste without page text) may hold characters the
// page cannot: they are named beside the format, as typed ones are.
void CMainFrame::notePastedPlainText(bool special) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && (special || !data->hasFormat(QtClipboard::pageTextMimeType))) {
        codePageNotice_->note(charactersBeyondCodePage(data->text()));
    }
}

void CMainFrame::createAccelerators() {
    // Like an accelerator table: keys that run the command of a menu entry (only while it is
    // enabled); the menus show their own texts.
    QList<QKeySequence> all;
    for (const EditorCommand& command : editorCommands()) {
        const QList<QKeySequence> keys = acceleratorKeys(command);
        if (keys.isEmpty()) {
            continue;
        }
        auto* accelerator = new QAction(this);
        accelerator->setShortcuts(keys);
        QAction* target = actions_.at(command.id);
        // trigger() does nothing on a disabled action, which is how the enabled state governs the
        // keys too.
        connect(accelerator, &QAction::triggered, target, &QAction::trigger);
        addAction(accelerator);
        all += keys;
    }
    view_->setAccelerators(all);
}

// Every action of the command table ends here. A new command needs its own case, or the default
// ignores it silently. The refresh at the end runs whatever the command did, so Undo is up to
// date.
void CMainFrame::run(int id) {
    switch (id) {
    case idUndo:
        commands_.undo();
        break;
    case idCut:
        commands_.cut();
        break;
    case idCopy:
        commands_.copy();
        break;
    case idPaste:
        // Noted before the paste, from the same clipboard content the command is about to use.
        notePastedPlainText(false);
        commands_.paste();
        break;
    case idPasteSpecial:
        notePastedPlainText(true);
        commands_.pasteSpecial();
        break;
    case idHeadline1:
        commands_.setFormat(BlockFormat::h1);
        break;
    case idHeadline2:
        commands_.setFormat(BlockFormat::h2);
        break;
    case idParagraph:
        commands_.setFormat(BlockFormat::paragraph);
        break;
    case idInline:
        commands_.setFormat(BlockFormat::inlineHtml);
        break;
    case idBold:
        commands_.toggle(SubformatKind::bold);
        break;
    case idItalic:
        commands_.toggle(SubformatKind::italic);
        break;
    case idUnderline:
        commands_.toggle(SubformatKind::underline);
        break;
    case idLink:
        commands_.link();
        takeFocusBack();
        break;
    case idImage:
        commands_.image();
        takeFocusBack();
        break;
    case idSavePage:
    case idSaveDocument:
        (void)doc_.save(); // a failed save has shown its message
        break;
    case idHelp:
        // The hook may be left empty; calling an empty std::function would throw.
        if (hooks_.showHelp) {
            hooks_.showHelp();
        }
        break;
    default:
        break; // the View toggles act through their toggled signal
    }
    selectionChanged();
}

void CMainFrame::takeFocusBack() {
    // The window is activated first, because setFocus() gives a widget the keys only inside the
    // active window.
    activateWindow();
    view_->setFocus();
}

// The menu is built anew each time with entries of its own, since their texts differ from the menu
// bar's. Each entry copies the enabled state of the frame's action at this moment and forwards its
// trigger to it. exec() blocks until the menu closes, so a local object is enough.
void CMainFrame::showContextMenu(const QPoint& position) {
    QMenu menu(this);
    for (int id : editorContextMenu()) {
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* item = menu.addAction(uiText(editorCommand(id).contextText));
        item->setObjectName(commandObjectName(id));
        item->setEnabled(actions_.at(id)->isEnabled());
        connect(item, &QAction::triggered, actions_.at(id), &QAction::trigger);
    }
    menu.exec(view_->viewport()->mapToGlobal(position));
}

void CMainFrame::selectionChanged() {
    if (!control_.redrawing()) {
        return; // inside a batch: the batch's end reports the selection
    }
    const Selection selection = buffer_.selection();
    // With nothing selected, the start of the selection is the caret itself.
    const QString message = statusMessage(!selection.empty(), buffer_.formatAt(selection.start));
    if (messagePane_->text() != message) {
        messagePane_->setText(message);
    }
    for (const auto& [id, action] : actions_) {
        if (isClipboardCommand(id)) {
            action->setEnabled(buffer_.pasteEnabled());
        }
    }
    actions_.at(idUndo)->setEnabled(commands_.canUndo());
}

void CMainFrame::updateLockIndicators() {
    const LockKeyStates states = queryLockKeys();
    const std::array<bool, 3> on = {states.caps, states.num, states.scroll};
    for (std::size_t i = 0; i < lockPanes_.size(); ++i) {
        const QString shown = on[i] ? QString::fromLatin1(lockTexts[i]) : QString();
        // Runs several times a second, so a label is touched only when its text really changes.
        if (lockPanes_[i]->text() != shown) {
            lockPanes_[i]->setText(shown);
        }
    }
}

QString CMainFrame::statusText() const {
    return messagePane_->text();
}

std::array<QString, 3> CMainFrame::lockIndicatorTexts() const {
    return {lockPanes_[0]->text(), lockPanes_[1]->text(), lockPanes_[2]->text()};
}

void CMainFrame::openPage(const std::string& path) {
    codePageNotice_->clear();
    doc_.open(path);
    // Read after open(), because the title depends on the page and its settings.
    setWindowTitle(toQt(doc_.title()));
    view_->ensureCursorVisible();
    selectionChanged();
}

// Goes to the buffer directly and saves or asks nothing: unsaved typing is dropped. Callers that
// want to keep it must save first.
void CMainFrame::closePage() {
    codePageNotice_->clear();
    buffer_.closePage();
    setWindowTitle(QString());
    selectionChanged();
}

Status CMainFrame::savePage() {
    return doc_.save();
}

// Differs from savePage() once no page is open: this one then succeeds with nothing to do, while
// savePage() reports failure.
Status CMainFrame::savePageIfModified() {
    return buffer_.savePageIfModified();
}

bool CMainFrame::modified() const {
    return buffer_.modified();
}

bool CMainFrame::dialogOpen() const {
    return buffer_.shownDialog() != ShownDialog::none;
}

void CMainFrame::raiseDialog() {
    if (!dialogOpen()) {
        return;
    }
    // The frame keeps no pointer to the open dialog, so it relies on the dialog being modal and
    // asks Qt for it; the result can be null.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

void CMainFrame::showWithoutActivating() {
    // Must be set before show() to have an effect, and it stays set for later calls of show().
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
}

void CMainFrame::hideWindow() {
    hide();
}

void CMainFrame::raiseWindow() {
    raise();
}

bool CMainFrame::windowShown() const {
    return isVisible();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    doc_.saveModified();
    // Accepted whatever came of the question, so neither a "no" nor a failed save keeps the window
    // open.
    event->accept();
}

} // namespace twk
