/*
 * Shows the site's items as a tree and lets the user change their structure, their names and the
 * content of the selected one. The settings store leads: tree operations change the store through
 * a short-lived SiteTree, and fillTree then rebuilds the widget from it. Item ids are worked out
 * from positions in the tree and not kept in the items, so an id can change with a move. A
 * selection change records selectedId_, refreshes the content controls and then opens, shows or
 * hides the page editor, unless busy_ holds this back. The tree stays empty until onSetActive has
 * run for the first time.
 */
#include "designer/wizard/content_page_qt.h"

#include "designer/editor/editor_window.h"
#include "designer/gallery/gallery_dialog_qt.h"
#include "designer/gallery/gallery_removal.h"
#include "designer/shell/dialog_keys_qt.h"
#include "designer/shell/site_folder.h"
#include "designer/shell/text_qt.h"
#include "designer/wizard/content_link_dialog_qt.h"
#include "designer/wizard/content_page_ids.h"
#include "designer/wizard/content_page_model.h"
#include "designer/wizard/content_type_dialog_qt.h"
#include "designer/wizard/wizard_services.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>

namespace twk {

// The tree control: label editing starts only with F2 (the editing mark), and Enter and
// Escape stay in the control.
class ContentTree : public QTreeWidget {
  public:
    explicit ContentTree(QWidget* parent) : QTreeWidget(parent) {}

    // May stay empty, which the focus handler checks. The page sets it to ensureFilled.
    std::function<void()> focused;

    // The text of a label edit still open, which is closed without storing it.
    std::optional<QString> takeOpenLabel() {
        // Without an open editor there is no text to hand over, and storePendingEdits takes the
        // empty optional as nothing to store.
        if (state() != EditingState) {
            return std::nullopt;
        }
        auto* line = qobject_cast<QLineEdit*>(indexWidget(currentIndex()));
        if (line == nullptr) {
            return std::nullopt;
        }
        // The text has to be read before closeEditor gives the editor up. Closing does not commit,
        // so the delegate's callback stays silent and the caller must store the returned text
        // itself.
        const QString text = line->text();
        closeEditor(line, QAbstractItemDelegate::NoHint);
        return text;
    }

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QTreeWidget::focusInEvent(event);
        if (focused) {
            focused();
        }
    }
    // F2 is consumed even when there is no current item or a label is already being edited. Other
    // keys reach the base class unless swallowEnterAndEscape takes them.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F2) {
            if (state() != EditingState && currentItem()) {
                // The mark must be set before editItem, because that call arrives in the edit
                // override below, which refuses without it.
                editingMark_ = true;
                editItem(currentItem(), 0);
            }
            event->accept();
        } else if (!swallowEnterAndEscape(event)) {
            QTreeWidget::keyPressEvent(event);
        }
    }
    // A false result means that no editor opens, so whatever asks the view to edit has no effect
    // while the mark is off.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        return editingMark_ && QTreeWidget::edit(index, trigger, event);
    }
    // Storing, Escape and takeOpenLabel all end here, so the mark is cleared however the edit
    // finishes and the next edit needs F2 again.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        editingMark_ = false;
        QTreeWidget::closeEditor(editor, hint);
    }

  private:
    bool editingMark_ = false;
};

namespace {

namespace fs = std::filesystem;

constexpr std::string_view pageSection = "page";
// The editor gets the limit for the root's name for all items. A tighter limit for the other items
// takes effect when the label is stored, not while typing.
constexpr int longestLabel = static_cast<int>(maxRootNameLength);
constexpr std::string_view labelCaption = "TWK";

// The edited label goes to the page instead of into the item; the page stores it by its rules
// and shows the stored name.
class LabelDelegate : public QStyledItemDelegate {
  public:
    LabelDelegate(std::function<void(const QModelIndex&, const QString&)> committed,
                  QObject* parent)
        : QStyledItemDelegate(parent), committed_(std::move(committed)) {}

    // The length limit applies when the base class supplies a QLineEdit; another kind of editor is
    // passed on unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setMaxLength(longestLabel);
        }
        return editor;
    }
    // The model is left alone on purpose of the callback: the item keeps its old text until
    // renameByLabel writes the stored name into it. An edit ended with Escape does not get here.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            committed_(index, line->text());
        }
    }

  private:
    std::function<void(const QModelIndex&, const QString&)> committed_;
};

// The enumerators index the table of angles in arrowIcon, so their order and that table must
// change together.
enum class Arrow { up, down, left, right };

// The bitmaps of the move buttons: an arrow pointing where the item goes.
QIcon arrowIcon(Arrow arrow) {
    constexpr int size = 20;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    // Moves the origin to the middle of the pixmap, at (10, 10), so that the rotation below turns
    // the arrow on the spot.
    painter.translate(size / 2.0, size / 2.0);
    // Clockwise degrees in the order of Arrow, for a shape drawn pointing up. Arrow::right has
    // index 3 and so 90 degrees, which takes the tip from (0, -8) to (8, 0).
    static constexpr qreal angles[] = {0, 180, 270, 90};
    painter.rotate(angles[static_cast<int>(arrow)]);
    painter.drawPolygon(QPolygonF({QPointF(-7, 0), QPointF(7, 0), QPointF(0, -8)}));
    painter.drawRect(QRectF(-2.5, 0, 5, 8));
    return QIcon(pixmap);
}

// Walks up to the root and builds the id from the position on each layer: the second child of the
// first item below the root gives "m1m2". The item must not be null. Since the id depends on the
// position, take it before the tree is changed or rebuilt.
std::string idOfItem(const QTreeWidgetItem* item) {
    const QTreeWidgetItem* parent = item->parent();
    if (!parent) {
        return std::string(rootId);
    }
    // Ids count children from 1 and Qt from 0. The cast is there because indexOfChild takes a
    // non-const pointer; it does not change the item.
    return childId(idOfItem(parent), parent->indexOfChild(const_cast<QTreeWidgetItem*>(item)) + 1);
}

// Adds the descendants of the node but not the node itself, which the caller has already made.
// Keeping the order of node.children matters, because idOfItem derives the ids from it. The parent
// item owns the new ones.
void addChildren(QTreeWidgetItem* parent, const SiteNode& node) {
    for (const SiteNode& child : node.children) {
        auto* item = new QTreeWidgetItem(parent, QStringList(toQt(child.name)));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        addChildren(item, child);
    }
}

// A setting as the page shows it: the model's fixed texts in the user's language, a file name
// or an address as it is.
QString shownSetting(const std::string& text) {
    // translate gives the source text back when it has no translation. The comparison detects
    // that, and toQt then converts the stored text, which need not be UTF-8.
    const QString translated = QCoreApplication::translate("twk::CMyPropertyPage3", text.c_str());
    return translated == QString::fromUtf8(text.c_str()) ? toQt(text) : translated;
}

// The text is the untranslated source string, marked for translation where the button is made. The
// id becomes the object name, by which connectButtons and showFields find the button later.
QPushButton* commandButton(const char* text, const char* id, QWidget* parent) {
    auto* button =
        new QPushButton(QCoreApplication::translate("twk::CMyPropertyPage3", text), parent);
    button->setObjectName(QString::fromLatin1(id));
    // In a dialog a push button is auto-default unless told otherwise, and could then take the
    // Enter key.
    button->setAutoDefault(false);
    return button;
}

// The button shows just an icon, so the name serves as its tooltip and its accessible name.
struct MoveButton {
    const char* id;
    const char* name;
    Arrow arrow;
};
constexpr MoveButton moveButtons[] = {
    {contentPageIds::moveForward, QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Move forward"),
     Arrow::up},
    {contentPageIds::moveBack, QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Move back"),
     Arrow::down},
    {contentPageIds::moveToParentLayer,
     QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Move to parent layer"), Arrow::left},
    {contentPageIds::moveIntoSibling,
     QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Move into sibling"), Arrow::right}};

// The controls that only apply to other content.
constexpr const char* otherContentIds[] = {
    contentPageIds::typeLabel,     contentPageIds::typeText,     contentPageIds::changeType,
    contentPageIds::settingsLabel, contentPageIds::settingsText, contentPageIds::changeSettings};

} // namespace

// SiteTree reaches the editor through this call. The edited text belongs to the file of the id it
// was opened under, so it must be written before a move gives the item another id.
void CMyPropertyPage3::EditorPageSaver::savePageIfModified() {
    services_.editor().savePageIfModified();
}

// The controls must exist first, because connectButtons looks them up by object name. The tree is
// not filled here; the first activation does that.
CMyPropertyPage3::CMyPropertyPage3(WizardServices& services, QWidget* parent)
    : CWizardPage(services, parent), pageSaver_(services) {
    setObjectName(QLatin1String(contentPageIds::page));
    buildControls();
    connectButtons();
}

void CMyPropertyPage3::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* treeGroup = new QGroupBox(tr("Menu item structure"), this);
    auto* treeLayout = new QVBoxLayout(treeGroup);
    tree_ = new ContentTree(treeGroup);
    tree_->setObjectName(QLatin1String(contentPageIds::tree));
    tree_->setAccessibleName(tr("Menu item structure"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setItemDelegate(new LabelDelegate(
        [this](const QModelIndex& index, const QString& text) {
            // The id is taken at once, while the index still refers to the edited item. The rename
            // is queued and so runs after the view has finished with the editor; as the page is
            // the context object, the call is dropped if the page is destroyed first.
            const std::string id = idOfItem(tree_->itemFromIndex(index));
            QMetaObject::invokeMethod(
                this, [this, id, text] { renameByLabel(id, text); }, Qt::QueuedConnection);
        },
        tree_));
    // Focus can reach the tree before the first activation; ensureFilled then does nothing.
    tree_->focused = [this] { ensureFilled(); };
    treeLayout->addWidget(tree_);
    top->addWidget(treeGroup, 1);
    top->addWidget(buildTreeButtons());
    layout->addLayout(top, 1);
    layout->addWidget(buildContentControls());
}

QWidget* CMyPropertyPage3::buildTreeButtons() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(commandButton(QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Rename"),
                                    contentPageIds::rename, column));
    layout->addSpacing(8);
    layout->addWidget(new QLabel(tr("Add Page:"), column));
    layout->addWidget(commandButton(QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Add sibling"),
                                    contentPageIds::addSibling, column));
    layout->addWidget(commandButton(QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Add child"),
                                    contentPageIds::addChild, column));
    layout->addSpacing(8);
    layout->addWidget(new QLabel(tr("Move Page:"), column));
    auto* moves = new QGridLayout;
    int index = 0;
    for (const MoveButton& move : moveButtons) {
        auto* button = new QPushButton(column);
        button->setObjectName(QString::fromLatin1(move.id));
        button->setAccessibleName(tr(move.name));
        button->setToolTip(tr(move.name));
        button->setIcon(arrowIcon(move.arrow));
        button->setIconSize(QSize(20, 20));
        button->setAutoDefault(false);
        // Two buttons to a row: indexes 0 and 1 fill the top row with forward and back, 2 and 3
        // the row below with parent layer and sibling.
        moves->addWidget(button, index / 2, index % 2);
        ++index;
    }
    layout->addLayout(moves);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(tr("Delete Page:"), column));
    layout->addWidget(commandButton(QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Delete"),
                                    contentPageIds::deleteNode, column));
    layout->addSpacing(8);
    layout->addWidget(commandButton(QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Expand all"),
                                    contentPageIds::expandAll, column));
    layout->addWidget(commandButton(QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Collapse all"),
                                    contentPageIds::collapseAll, column));
    layout->addStretch();
    return column;
}

QWidget* CMyPropertyPage3::buildContentControls() {
    auto* box = new QGroupBox(tr("Content of the selected item"), this);
    auto* grid = new QGridLayout(box);
    editorPage_ = new QRadioButton(tr("Tarnwick Editor Page"), box);
    editorPage_->setObjectName(QLatin1String(contentPageIds::editorPage));
    otherContent_ = new QRadioButton(tr("other:"), box);
    otherContent_->setObjectName(QLatin1String(contentPageIds::otherContent));
    auto* group = new QButtonGroup(box);
    group->addButton(editorPage_);
    group->addButton(otherContent_);
    grid->addWidget(editorPage_, 0, 0, 1, 2);
    grid->addWidget(commandButton(QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Page Editor..."),
                                  contentPageIds::pageEditor, box),
                    0, 3);
    grid->addWidget(otherContent_, 1, 0);
    struct Row {
        const char* label;
        const char* labelId;
        const char* editId;
        const char* buttonId;
        const char* buttonName;
        // Points to the page's member that receives the new line edit, so one loop can build both
        // rows.
        QLineEdit** edit;
    };
    const Row rows[] = {
        {QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Type:"), contentPageIds::typeLabel,
         contentPageIds::typeText, contentPageIds::changeType,
         QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Change type"), &typeText_},
        {QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Settings:"), contentPageIds::settingsLabel,
         contentPageIds::settingsText, contentPageIds::changeSettings,
         QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Change settings"), &settingsText_}};
    // Rows 0 and 1 hold the radio buttons.
    int line = 2;
    for (const Row& row : rows) {
        auto* label = new QLabel(tr(row.label), box);
        label->setObjectName(QString::fromLatin1(row.labelId));
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(row.editId));
        // The text is derived from the page record, so it changes through the Change buttons and
        // showFields and not by typing.
        edit->setReadOnly(true);
        label->setBuddy(edit);
        *row.edit = edit;
        auto* change = commandButton(QT_TRANSLATE_NOOP("twk::CMyPropertyPage3", "Change..."),
                                     row.buttonId, box);
        change->setAccessibleName(tr(row.buttonName));
        grid->addWidget(label, line, 1);
        grid->addWidget(edit, line, 2);
        grid->addWidget(change, line, 3);
        ++line;
    }
    // Column 0 indents the type and settings rows below the "other:" button, and column 2 gives
    // the spare width to the line edits.
    grid->setColumnMinimumWidth(0, 20);
    grid->setColumnStretch(2, 1);
    return box;
}

// Finds the buttons by object name, so an id here must match the one given when the button was
// built.
void CMyPropertyPage3::connectButtons() {
    // Each entry pairs a button with a SiteTree member function. They share one signature, so
    // runTreeOperation can treat them alike and pass the selected id.
    const std::pair<const char*, TreeOperation> operations[] = {
        {contentPageIds::rename, &SiteTree::rename},
        {contentPageIds::addSibling, &SiteTree::addSibling},
        {contentPageIds::addChild, &SiteTree::addChild},
        {contentPageIds::moveForward, &SiteTree::moveForward},
        {contentPageIds::moveBack, &SiteTree::moveBack},
        {contentPageIds::moveToParentLayer, &SiteTree::moveToParentLayer},
        {contentPageIds::moveIntoSibling, &SiteTree::moveIntoSibling},
        {contentPageIds::deleteNode, &SiteTree::deleteNode}};
    for (const auto& [id, operation] : operations) {
        connect(findChild<QPushButton*>(QString::fromLatin1(id)), &QPushButton::clicked, this,
                [this, operation = operation] { runTreeOperation(operation); });
    }
    auto button = [this](const char* id) {
        return findChild<QPushButton*>(QString::fromLatin1(id));
    };
    connect(button(contentPageIds::expandAll), &QPushButton::clicked, this,
            &CMyPropertyPage3::expandAll);
    connect(button(contentPageIds::collapseAll), &QPushButton::clicked, this,
            &CMyPropertyPage3::collapseAll);
    connect(button(contentPageIds::pageEditor), &QPushButton::clicked, this,
            [this] { services().editor().raiseWindow(); });
    connect(button(contentPageIds::changeType), &QPushButton::clicked, this,
            &CMyPropertyPage3::changeType);
    connect(button(contentPageIds::changeSettings), &QPushButton::clicked, this,
            &CMyPropertyPage3::changeSettings);
    // The state change, not the click: assistive tools toggle a radio button without clicking it.
    for (QRadioButton* radio : {editorPage_, otherContent_}) {
        // Switching makes both buttons emit toggled, one with false and one with true. Reacting to
        // the checked one stores the choice once.
        connect(radio, &QRadioButton::toggled, this, [this, radio](bool checked) {
            if (checked) {
                chooseEditorFlag(radio == editorPage_);
            }
        });
    }
    connect(tree_, &QTreeWidget::currentItemChanged, this, &CMyPropertyPage3::onSelectionChanged);
    // Assistive tools select an item without moving the current one: the page follows the
    // selection too.
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] {
        // setCurrentItem emits the selection signals again. In that nested run the selected item
        // is already the current one, so it ends there, and the return leaves the outdated list of
        // the outer run.
        for (QTreeWidgetItem* selected : tree_->selectedItems()) {
            if (selected != tree_->currentItem()) {
                tree_->setCurrentItem(selected);
                return;
            }
        }
    });
}

void CMyPropertyPage3::onSetActive() {
    // Both flags must be set before filling: ensureFilled refuses without initialised_, and
    // coupleEditor opens no page without active_.
    active_ = true;
    initialised_ = true;
    if (!filled_) {
        publishEditorFlags();
        ensureFilled();
        return;
    }
    // On a return to the page the selection has not changed, so no signal opens the editor's page.
    // It is opened here and also raised, which a mere selection does not do.
    if (editorApplies_) {
        openEditorPage();
        showEditorBesideWizard(true);
    }
    publishEditorFlags();
    // Another framework may have been chosen meanwhile.
    tellItemsBeyondMenus();
}

// Saves before hiding, and skips the save when the selected item has other content. The flags are
// published last so that they carry the cleared active_.
void CMyPropertyPage3::onKillActive() {
    EditorWindow& editor = services().editor();
    if (editorApplies_) {
        editor.savePageIfModified();
    }
    editor.hideWindow();
    active_ = false;
    publishEditorFlags();
}

// A tree not yet filled needs no refresh, as the first fill reads the store anyway. After a
// refresh the root is selected.
void CMyPropertyPage3::refresh() {
    if (filled_) {
        fillTree(std::string(rootId));
    }
}

// Takes the place of the commit that takeOpenLabel leaves out. Unlike the delegate's queued call,
// this rename runs at once, so the name is handled before the function returns.
void CMyPropertyPage3::storePendingEdits() {
    if (std::optional<QString> label = tree_->takeOpenLabel()) {
        renameByLabel(idOfItem(tree_->currentItem()), *label);
    }
}

void CMyPropertyPage3::keyPressEvent(QKeyEvent* event) {
    if (!swallowEnterAndEscape(event)) {
        CWizardPage::keyPressEvent(event);
    }
}

// Called on activation and whenever the tree gets focus; filled_ turns the later calls into
// no-ops.
void CMyPropertyPage3::ensureFilled() {
    if (!filled_ && initialised_) {
        fillTree(std::string(rootId));
    }
}

// Clearing and selecting emit currentItemChanged while the tree is only partly built. busy_ makes
// onSelectionChanged ignore those signals, and one direct call afterwards brings selectedId_, the
// fields and the editor up to date. While the page is inactive the notice about items without a
// menu waits for onSetActive.
void CMyPropertyPage3::fillTree(const std::string& selectId) {
    busy_ = true;
    const SiteNode root = readSiteTree(services().settings());
    tree_->clear();
    auto* rootItem = new QTreeWidgetItem(tree_, QStringList(toQt(root.name)));
    rootItem->setFlags(rootItem->flags() | Qt::ItemIsEditable);
    addChildren(rootItem, root);
    tree_->expandAll();
    filled_ = true;
    selectItem(selectId);
    busy_ = false;
    onSelectionChanged();
    if (active_) {
        tellItemsBeyondMenus();
    }
}

void CMyPropertyPage3::tellItemsBeyondMenus() {
    const std::string* framework = services().settings().Get("framework", "frame");
    // A missing framework entry counts as an empty name. The items already told are handed along
    // so that the same ones are not announced again on each fill.
    if (std::optional<MessageRequest> notice =
            beyondMenusNotice(framework ? *framework : std::string(),
                              itemsBeyondMenus(services().settings(), {}), toldBeyondMenus_)) {
        services().prompter().message(*notice);
    }
}

void CMyPropertyPage3::selectItem(const std::string& id) {
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if (idOfItem(*it) == id) {
            tree_->setCurrentItem(*it);
            tree_->scrollToItem(*it);
            return;
        }
    }
    // Falls back to the root when no item has the id.
    tree_->setCurrentItem(tree_->topLevelItem(0));
}

void CMyPropertyPage3::onSelectionChanged() {
    if (busy_ || !tree_->currentItem()) {
        return;
    }
    // The order matters: showFields reads selectedId_ and sets editorApplies_, which coupleEditor
    // then acts on.
    selectedId_ = idOfItem(tree_->currentItem());
    showFields();
    coupleEditor();
}

void CMyPropertyPage3::showFields() {
    const ContentFields fields = readContentFields(services().settings(), selectedId_);
    const int flag = fields.record.editorFlag;
    {
        // Without the blockers setChecked would emit toggled, and chooseEditorFlag would store the
        // flag and call showFields again just because an item was selected.
        const QSignalBlocker quietEditor(editorPage_);
        const QSignalBlocker quietOther(otherContent_);
        editorPage_->setChecked(flag != 0);
        otherContent_->setChecked(flag == 0);
    }
    // The type comes from a fixed set of texts and can go through tr. The setting may be a file
    // name or an address, so shownSetting handles it.
    typeText_->setText(tr(fields.typeText.c_str()));
    settingsText_->setText(shownSetting(fields.settingsText));
    const ContentControls controls = contentControls(selectedId_, flag);
    auto control = [this](const char* id) { return findChild<QWidget*>(QString::fromLatin1(id)); };
    control(contentPageIds::pageEditor)->setEnabled(controls.pageEditor);
    for (const char* id : otherContentIds) {
        control(id)->setEnabled(controls.otherContent);
    }
    control(contentPageIds::addSibling)->setEnabled(controls.addSibling);
    control(contentPageIds::deleteNode)->setEnabled(controls.deleteNode);
    control(contentPageIds::addChild)->setEnabled(controls.addChild);
    // Any flag other than 0 counts as an editor page. coupleEditor, onSetActive and onKillActive
    // rely on this copy.
    editorApplies_ = flag != 0;
}

// Other content hides the editor even while the page is inactive, but a page is opened only while
// it is active. A window already showing just changes its page and is not shown anew.
void CMyPropertyPage3::coupleEditor() {
    publishEditorFlags();
    if (!editorApplies_) {
        services().editor().hideWindow();
        return;
    }
    if (active_) {
        openEditorPage();
        if (!services().editor().windowShown()) {
            showEditorBesideWizard(false);
        }
    }
}

// The wizard is raised last so that it ends up above the editor, and the editor is shown without
// taking the focus from it.
void CMyPropertyPage3::showEditorBesideWizard(bool raiseEditor) {
    EditorWindow& editor = services().editor();
    editor.showWithoutActivating();
    if (raiseEditor) {
        editor.raiseWindow();
    }
    window()->raise();
}

void CMyPropertyPage3::openEditorPage() {
    EditorWindow& editor = services().editor();
    // The text still belongs to the page opened before, so it must be saved before openPage
    // replaces it.
    if (editor.modified()) {
        editor.savePage();
    }
    std::vector<std::string> ids;
    // Collects the ids from top to bottom, so the link list starts from the order the user sees.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        ids.push_back(idOfItem(*it));
    }
    CCfgContainter& settings = services().settings();
    CCfgContainter editorSettings = CCfgContainter::editorStore();
    fillEditorSettings(editorSettings, settings, selectedId_,
                       buildLinkList(ids, settings, services().prompter()));
    // The editor's settings are written before the page opens. A failed save is reported, and the
    // page is opened all the same.
    if (Status saved = editorSettings.Save(); !saved) {
        services().prompter().message(
            {saved.error(), "TWK", MessageIcon::error, MessageButtons::ok});
    }
    editor.openPage(inSiteFolder("twp/" + selectedId_ + ".twp"));
}

void CMyPropertyPage3::publishEditorFlags() {
    services().setEditorFlags(editorApplies_, active_);
}

// The operation works on the store and may ask the user something; busy_ keeps selection signals
// from being handled meanwhile. An empty result leaves the widget as it is. Otherwise the result
// is the id to select after the rebuild: moving m1 back gives "m2", and fillTree selects the item
// there.
void CMyPropertyPage3::runTreeOperation(TreeOperation operation) {
    busy_ = true;
    SiteGalleryRemover galleryRemover(services().prompter());
    SiteTree tree(services().settings(), services().prompter(), services().textEntry(),
                  galleryRemover, {}, &pageSaver_);
    std::optional<std::string> next = (tree.*operation)(selectedId_);
    busy_ = false;
    if (next) {
        fillTree(*next);
    }
}

// Changes one label in place instead of rebuilding the tree, so selection and expansion stay. The
// name is read back from the store because the rules may have altered the typed text, for instance
// cut it to 20 characters.
void CMyPropertyPage3::renameByLabel(const std::string& id, const QString& text) {
    const std::string label = fromTypedText(text, services().prompter(), labelCaption);
    SiteGalleryRemover galleryRemover(services().prompter());
    SiteTree tree(services().settings(), services().prompter(), services().textEntry(),
                  galleryRemover, {}, &pageSaver_);
    tree.renameByLabel(id, label);
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if (idOfItem(*it) == id) {
            const std::string* name = services().settings().Get("item", id);
            (*it)->setText(0, toQt(name ? *name : std::string()));
        }
    }
}

void CMyPropertyPage3::expandAll() {
    tree_->expandAll();
    if (tree_->currentItem()) {
        tree_->scrollToItem(tree_->currentItem());
    }
}

void CMyPropertyPage3::collapseAll() {
    services().editor().savePageIfModified();
    // Remembered and set again so that the selection stays on its item even when a closed parent
    // now hides it.
    QTreeWidgetItem* current = tree_->currentItem();
    tree_->collapseAll();
    if (current) {
        tree_->setCurrentItem(current);
    }
}

// Changes the flag and keeps the content type: "1;1" becomes "0;1", so an earlier web link comes
// back with its address. The rest is the same path as for a new selection.
void CMyPropertyPage3::chooseEditorFlag(bool editorPage) {
    storeEditorFlag(services().settings(), selectedId_, editorPage);
    showFields();
    coupleEditor();
}

// Cancelling or choosing the same type stores nothing. The editor flag is carried over unchanged,
// so the editor need not be coupled again.
void CMyPropertyPage3::changeType() {
    const PageRecord record = readPageRecord(services().settings(), selectedId_);
    CDlgContentType dialog(record.contentType, this);
    if (dialog.exec() != QDialog::Accepted || dialog.contentType() == record.contentType) {
        return;
    }
    storePageRecord(services().settings(), selectedId_, {record.editorFlag, dialog.contentType()});
    showFields();
}

void CMyPropertyPage3::changeSettings() {
    CCfgContainter& settings = services().settings();
    const ContentFields fields = readContentFields(settings, selectedId_);
    const std::string& key = fields.contentKey;
    switch (fields.record.contentType) {
    case localFileContent:
        if (std::optional<std::string> file = selectLocalFile(services().prompter(), {})) {
            settings.Set(pageSection, key, *file);
        }
        break;
    case webLinkContent:
    case sitemapContent: {
        const bool link = fields.record.contentType == webLinkContent;
        // A web link has its own entry for each item, such as "m1_1". The sitemap title has one
        // entry shared by all items.
        const std::string entry = link ? key : std::string("sitemaptitle");
        CDlgContentSubtypeLink dialog(
            services().prompter(),
            link ? CDlgContentSubtypeLink::Mode::link : CDlgContentSubtypeLink::Mode::sitemap,
            settings.GetOrCreate(pageSection, entry, link ? defaultWebLink : defaultSitemapTitle),
            this);
        if (dialog.exec() == QDialog::Accepted) {
            settings.Set(pageSection, entry, dialog.text());
        }
        break;
    }
    case galleryContent:
        changeGallery(key);
        break;
    // A type not listed above changes nothing; the fields are still refreshed below.
    default:
        break;
    }
    showFields();
}

// Asks for a name first and then opens the gallery dialog. The item's reference is written after
// that dialog is accepted, so cancelling either step keeps the earlier value, or the empty one
// created here.
void CMyPropertyPage3::changeGallery(const std::string& contentKey) {
    CCfgContainter& settings = services().settings();
    std::optional<std::string> name =
        chooseGalleryName(services().prompter(), settings.GetOrCreate(pageSection, contentKey, ""));
    if (!name) {
        return;
    }
    CDlgImageGallery dialog(
        {services().imageLibrary(), services().prompter(), services().textEntry(), settings}, *name,
        {}, this);
    if (dialog.exec() == QDialog::Accepted) {
        settings.Set(pageSection, contentKey, dialog.storedName());
    }
}

} // namespace twk
