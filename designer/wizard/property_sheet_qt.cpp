#include "designer/wizard/property_sheet_qt.h"

#include "designer/shell/browser_launch.h"
#include "designer/shell/dialog_keys_qt.h"
#include "designer/shell/product_constants.h"
#include "designer/wizard/app_icon_qt.h"
#include "designer/wizard/property_sheet_ids.h"
#include "designer/wizard/settings_messages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace twk {
namespace {

// The left edge of the wizard on the screen.
constexpr int wizardLeft = 50;

constexpr const char* tabTitles[CMyPropertySheet::pageCount] = {
    QT_TRANSLATE_NOOP("twk::CMyPropertySheet", "&Framework"),
    QT_TRANSLATE_NOOP("twk::CMyPropertySheet", "&Colors && Fonts"),
    QT_TRANSLATE_NOOP("twk::CMyPropertySheet", "C&ontent"),
    QT_TRANSLATE_NOOP("twk::CMyPropertySheet", "&Upload && Other"),
    QT_TRANSLATE_NOOP("twk::CMyPropertySheet", "&Bullets")};

struct SheetButton {
    const char* objectName;
    const char* text;
    const char* icon;
};

constexpr SheetButton generateButton = {propertySheetIds::generate,
                                        QT_TRANSLATE_NOOP("twk::CMyPropertySheet", "&Generate"),
                                        "system-run"};
constexpr SheetButton viewButton = {propertySheetIds::view,
                                    QT_TRANSLATE_NOOP("twk::CMyPropertySheet", "&View"),
                                    "document-preview"};
constexpr SheetButton exitButton = {"idExit", QT_TRANSLATE_NOOP("twk::CMyPropertySheet", "E&xit"),
                                    "application-exit"};
constexpr SheetButton helpButton = {"idHelp", QT_TRANSLATE_NOOP("twk::CMyPropertySheet", "&Help"),
                                    "help-contents"};

// A page in its tab: it scrolls where the screen is smaller than the page, and asks for the
// page's whole size otherwise.
class PageScrollArea final : public QScrollArea {
  public:
    PageScrollArea(QWidget* page, QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(page);
    }
    QSize sizeHint() const override {
        return widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
    }
};

// The window on a screen whose free room is room: its frame's top left corner and its size. As
// big as it asks to be, no smaller than it must be, the frame inside the room where the room
// allows, 50 from the left (less where the room is narrow) and in the middle from top to
// bottom.
QRect placeInRoom(QSize wanted, QSize minimum, const QRect& room, const QMargins& frame) {
    const QSize size = wanted.boundedTo(room.size().shrunkBy(frame)).expandedTo(minimum);
    const QSize outer = size.grownBy(frame);
    const int left = room.left() + std::clamp(room.width() - outer.width(), 0, wizardLeft);
    const int top = room.top() + std::max(0, (room.height() - outer.height()) / 2);
    return {QPoint(left, top), size};
}

QPushButton* makeButton(const SheetButton& entry, QWidget* parent) {
    auto* button =
        new QPushButton(QIcon::fromTheme(QString::fromLatin1(entry.icon)),
                        QCoreApplication::translate("twk::CMyPropertySheet", entry.text), parent);
    button->setObjectName(QString::fromLatin1(entry.objectName));
    button->setAutoDefault(false);
    return button;
}

} // namespace

CMyPropertySheet::CMyPropertySheet(SheetParts parts, std::array<PageFactory, pageCount> pages,
                                   QWidget* parent)
    : QDialog(parent), parts_(std::move(parts)),
      store_(CCfgContainter::settingsStore(parts_.keyFolder)) {
    reportSettingsLoad(parts_.prompter, store_.Load());
    setWindowTitle(QString::fromUtf8(product::wizardTitle.data(),
                                     static_cast<qsizetype>(product::wizardTitle.size())));
    setObjectName(QStringLiteral("wizard"));
    setWindowIcon(tarnwickIcon());
    // A main window of its own: minimize box, system menu, close box; not modal. Where the window
    // manager draws the window menu (X11, Wayland), these hints give it Minimize and Close, and
    // it restores the minimized window itself; no entries can be added to its menu.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(false);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("wizardTabs"));
    for (int i = 0; i < pageCount; ++i) {
        tabs_->addTab(new QWidget(tabs_), tr(tabTitles[i]));
        if (pages[i]) {
            setPage(i, pages[i]);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(buildButtonRow());
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { tabChanged(index); });
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { showHelp(); });
}

CMyPropertySheet::~CMyPropertySheet() = default;

QWidget* CMyPropertySheet::buildButtonRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    generate_ = makeButton(generateButton, row);
    view_ = makeButton(viewButton, row);
    QPushButton* exit = makeButton(exitButton, row);
    QPushButton* help = makeButton(helpButton, row);
    layout->addWidget(generate_);
    layout->addWidget(view_);
    layout->addStretch(1);
    layout->addWidget(exit);
    layout->addWidget(help);
    connect(generate_, &QPushButton::clicked, this, &CMyPropertySheet::generateRequested);
    connect(view_, &QPushButton::clicked, this, &CMyPropertySheet::viewRequested);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [this] { showHelp(); });
    return row;
}

void CMyPropertySheet::setPage(int index, const PageFactory& factory) {
    CWizardPage* made = factory(*this);
    QWidget* old = tabs_->widget(index);
    bool current = tabs_->currentIndex() == index;
    QString title = tabs_->tabText(index);
    {
        // Replacing a tab must not count as the user changing pages.
        QSignalBlocker quiet(tabs_);
        tabs_->removeTab(index);
        tabs_->insertTab(index, new PageScrollArea(made, tabs_), title);
        if (current) {
            tabs_->setCurrentIndex(index);
        }
    }
    shownPages_.erase(pages_[index]);
    pages_[index] = made;
    delete old;
    if (current && placed_) {
        shownPages_.insert(made);
        made->onSetActive();
    }
}

CWizardPage* CMyPropertySheet::page(int index) const {
    return pages_[index];
}

void CMyPropertySheet::tabChanged(int index) {
    if (currentTab_ >= 0 && pages_[currentTab_] != nullptr) {
        pages_[currentTab_]->onKillActive();
    }
    currentTab_ = index;
    if (index >= 0 && pages_[index] != nullptr) {
        shownPages_.insert(pages_[index]);
        pages_[index]->onSetActive();
    }
}

void CMyPropertySheet::setEditorFlags(bool applies, bool wanted) {
    editorApplies_ = applies;
    editorWanted_ = wanted;
}

bool CMyPropertySheet::openInBrowser(const std::string& fileOrAddress) {
    return twk::openInBrowser(parts_.processes, fileOrAddress);
}

void CMyPropertySheet::showHelp() {
    openInBrowser(helpPagePath());
}

void CMyPropertySheet::refreshPages() {
    for (CWizardPage* shown : pages_) {
        if (shown != nullptr && shownPages_.contains(shown)) {
            shown->refresh();
        }
    }
}

void CMyPropertySheet::setGenerationRunning(bool running) {
    generationRunning_ = running;
    generate_->setEnabled(!running);
    view_->setEnabled(!running);
}

void CMyPropertySheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_) {
        return;
    }
    placed_ = true;
    fitOnScreen();
    tabChanged(tabs_->currentIndex());
}

void CMyPropertySheet::fitOnScreen() {
    const QMargins known = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const FrameRoom room = frameAllowance;
    const QMargins frame =
        known.isNull() ? QMargins(room.left, room.top, room.right, room.bottom) : known;
    const QRect place =
        placeInRoom(sizeHint(), minimumSizeHint(), screen()->availableGeometry(), frame);
    resize(place.size());
    // A window's position is its frame's.
    move(place.topLeft());
}

void CMyPropertySheet::closeEvent(QCloseEvent* event) {
    if (currentTab_ >= 0 && pages_[currentTab_] != nullptr) {
        pages_[currentTab_]->onKillActive();
        currentTab_ = -1;
    }
    // Text still in an edit that has the focus is stored now, whichever way the wizard closes.
    for (CWizardPage* shown : pages_) {
        if (shown != nullptr && shownPages_.contains(shown)) {
            shown->storePendingEdits();
        }
    }
    reportSettingsSave(parts_.prompter, store_.Save());
    event->accept();
    emit closed();
}

void CMyPropertySheet::reject() {
    // Escape does not end the program; the close box and Exit do.
}

void CMyPropertySheet::keyPressEvent(QKeyEvent* event) {
    // No button of the sheet is a default button: Enter and Escape do nothing here.
    if (!swallowEnterAndEscape(event)) {
        QDialog::keyPressEvent(event);
    }
}

void CMyPropertySheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) {
        followWindowState();
    }
}

void CMyPropertySheet::followWindowState() {
    if (following_) {
        return;
    }
    following_ = true;
    carryOut(editorStepFor({parts_.editor.dialogOpen(), isMinimized(), isActiveWindow(),
                            editorApplies_, editorWanted_}));
    following_ = false;
}

// The window-system calls of the wizard's editor rules.
void CMyPropertySheet::carryOut(EditorStep step) {
    switch (step) {
    case EditorStep::raiseEditorDialog:
        parts_.editor.raiseDialog();
        break;
    case EditorStep::hideEditor:
        parts_.editor.hideWindow();
        break;
    case EditorStep::showEditorBesideWizard:
        parts_.editor.showWithoutActivating();
        parts_.editor.raiseWindow();
        raise();
        break;
    case EditorStep::nothing:
        break;
    }
}

} // namespace twk
