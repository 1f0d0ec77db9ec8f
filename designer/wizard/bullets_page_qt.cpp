/*
 * Builds three groups of three rows, a check box and a bullet list in each, and ties them to keys
 * of the section "bullet". On first activation, and on a later refresh(), the lists are filled and
 * the boxes set from the store. After that a toggled box writes its own key and updates which
 * controls of its group are enabled, while the lists write their keys themselves. The bitmaps are
 * loaded once and shared by the nine lists.
 */
#include "designer/wizard/bullets_page_qt.h"

#include "designer/settings/cfg_container.h"
#include "designer/shell/prompter.h"
#include "designer/wizard/bullets_page_ids.h"
#include "designer/wizard/templates.h"
#include "designer/wizard/wizard_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace twk {
namespace {

constexpr std::string_view bulletSection = "bullet";

namespace ids = bulletsPageIds;

struct RowIds {
    const char* box;
    const char* list;
    const char* state; // n, a, s
};

struct GroupIds {
    const char* title;
    const char* groupId; // null when the group box has no id
    std::array<RowIds, 3> rows;
};

// The position in this table gives the group number in the keys. The rows must stay in the order
// normal, active, selected, because applyEnabling() and the row texts go by index.
constexpr GroupIds groupIds[] = {
    {QT_TRANSLATE_NOOP("twk::CMyPropertyPage5", "First Menu Group"),
     nullptr,
     {{{ids::menu1Bullet, ids::menu1BulletList, "n"},
       {ids::menu1Active, ids::menu1ActiveList, "a"},
       {ids::menu1Selected, ids::menu1SelectedList, "s"}}}},
    {QT_TRANSLATE_NOOP("twk::CMyPropertyPage5", "Second Menu Group"),
     nullptr,
     {{{ids::menu2Bullet, ids::menu2BulletList, "n"},
       {ids::menu2Active, ids::menu2ActiveList, "a"},
       {ids::menu2Selected, ids::menu2SelectedList, "s"}}}},
    {QT_TRANSLATE_NOOP("twk::CMyPropertyPage5", "Third Menu Group"),
     ids::menu3Group,
     {{{ids::menu3Bullet, ids::menu3BulletList, "n"},
       {ids::menu3Active, ids::menu3ActiveList, "a"},
       {ids::menu3Selected, ids::menu3SelectedList, "s"}}}},
};

constexpr const char* rowTexts[] = {
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage5", "bullet"),
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage5", "special bullet for active items:"),
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage5", "special bullet for selected items:")};
constexpr const char* rowNames[] = {
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage5", "bullet"),
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage5", "active items bullet"),
    QT_TRANSLATE_NOOP("twk::CMyPropertyPage5", "selected items bullet")};

namespace text {
constexpr const char* loadError = "Error";
constexpr const char* loadErrorCaption = "CBulletComboBox::initStatic";
constexpr const char* loadTemplate = QT_TRANSLATE_NOOP("twk::CMyPropertyPage5", "&Load Template..");
constexpr const char* saveTemplate = QT_TRANSLATE_NOOP("twk::CMyPropertyPage5", "&Save Template..");
} // namespace text

QString idName(const char* id) {
    return QString::fromLatin1(id);
}

// m<group><state><kind>: the check key ("c") or the list key ("b").
std::string keyOf(int group, const char* state, char kind) {
    // Groups count from 0 here and from 1 in the keys: group 1 with state "a" gives "m2ac" for the
    // box and "m2ab" for the list.
    return "m" + std::to_string(group + 1) + state + kind;
}

} // namespace

// The group's own box rules the rest: when it is clear, all five are off whatever the other two
// say. For true, false, true the result is on, on, on, off, on.
BulletGroupEnabling bulletGroupEnabling(bool normal, bool active, bool selected) {
    return {normal, normal, normal, normal && active, normal && selected};
}

CMyPropertyPage5::CMyPropertyPage5(WizardServices& services, QWidget* parent)
    : CWizardPage(services, parent) {
    auto* layout = new QVBoxLayout(this);
    for (int group = 0; group < 3; ++group) {
        layout->addWidget(buildGroup(group));
    }
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    auto addButton = [&](const char* id, const char* label, const char* name) {
        auto* button = new QPushButton(tr(label), this);
        button->setObjectName(idName(id));
        // Without this, Enter in a dialog could press one of these buttons.
        button->setAutoDefault(false);
        button->setAccessibleName(tr(name));
        buttons->addWidget(button);
        return button;
    };
    connect(addButton(ids::loadTemplate, text::loadTemplate,
                      QT_TRANSLATE_NOOP("twk::CMyPropertyPage5", "Load Template")),
            &QPushButton::clicked, this, [this] {
                // A load is not even begun while a generation runs, and the pages are refreshed
                // only if it succeeded. The this-> is needed because the constructor's parameter
                // hides the member function services().
                if (!this->services().generationRunning() &&
                    loadTemplate(this->services().settings(), this->services().prompter())) {
                    this->services().refreshPages();
                }
            });
    connect(addButton(ids::saveTemplate, text::saveTemplate,
                      QT_TRANSLATE_NOOP("twk::CMyPropertyPage5", "Save Template")),
            &QPushButton::clicked, this,
            [this] { saveTemplate(this->services().settings(), this->services().prompter()); });
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

// Creates the controls of one group and enters them in groups_, which the other methods rely on.
// The widgets belong to the returned group box.
QWidget* CMyPropertyPage5::buildGroup(int group) {
    const GroupIds& entry = groupIds[group];
    auto* box = new QGroupBox(tr(entry.title), this);
    if (entry.groupId != nullptr) {
        box->setObjectName(idName(entry.groupId));
    }
    auto* grid = new QGridLayout(box);
    for (int row = 0; row < 3; ++row) {
        const RowIds& rowIds = entry.rows[row];
        QString name = tr(entry.title) + QStringLiteral(", ") + tr(rowNames[row]);
        Row& controls = groups_[group][row];
        controls.box = new QCheckBox(tr(rowTexts[row]), box);
        controls.box->setObjectName(idName(rowIds.box));
        controls.box->setAccessibleName(name);
        // Kept on the box so that setBoxes() and boxClicked() use the very same key without
        // knowing the group and row.
        controls.box->setProperty("key", QString::fromStdString(keyOf(group, rowIds.state, 'c')));
        controls.list = new CBulletComboBox(keyOf(group, rowIds.state, 'b'), box);
        controls.list->setObjectName(idName(rowIds.list));
        controls.list->setAccessibleName(tr("%1 list").arg(name));
        grid->addWidget(controls.box, row, 0);
        grid->addWidget(controls.list, row, 1);
        // toggled rather than clicked, so a change made by an assistive tool counts as well. It
        // also fires for setChecked(), which is why setBoxes() blocks signals.
        connect(controls.box, &QCheckBox::toggled, this,
                [this, group, row] { boxClicked(groups_[group], groups_[group][row]); });
    }
    // The empty third column takes the spare width, which keeps the lists next to their boxes.
    grid->setColumnStretch(2, 1);
    return box;
}

// Tries the load once only. After a failure loadTried_ stays set, so later refreshes return false
// without repeating the message.
bool CMyPropertyPage5::bulletsLoaded() {
    if (!bullets_ && !loadTried_) {
        loadTried_ = true;
        bullets_ = loadBulletBitmaps();
        if (!bullets_) {
            services().prompter().message(
                {text::loadError, text::loadErrorCaption, MessageIcon::error, MessageButtons::ok});
        }
    }
    return bullets_.has_value();
}

void CMyPropertyPage5::initialiseLists() {
    std::vector<BulletBitmap> none;
    // After a failed load the lists are still initialised, but with no items. Both sides of the
    // choice are existing vectors, so nothing is copied.
    const std::vector<BulletBitmap>& bullets = bulletsLoaded() ? *bullets_ : none;
    for (Group& group : groups_) {
        for (Row& row : group) {
            row.list->initialise(bullets, services().settings());
        }
    }
}

void CMyPropertyPage5::setBoxes() {
    CCfgContainter& store = services().settings();
    for (Group& group : groups_) {
        // Selected row first, then active, then the group's own box, as each click rule depends
        // on the box before it.
        for (int row = 2; row >= 0; --row) {
            std::string key = group[row].box->property("key").toString().toStdString();
            const std::string* value = store.Get(bulletSection, key);
            // Only the first character counts: "1" and "10" are checked, while "0", an empty value
            // and a missing key are not.
            bool checked = value && value->starts_with('1');
            {
                // Otherwise toggled would call boxClicked(), which would apply the enabling while
                // the rows above still hold their old states.
                const QSignalBlocker quiet(group[row].box);
                group[row].box->setChecked(checked);
            }
            // Writes the value back in its plain form, so after a refresh the check keys of all
            // rows exist and hold "1" or "0".
            store.Set(bulletSection, key, checked ? "1" : "0");
        }
        applyEnabling(group);
    }
}

// Changes only what can be used, not what is checked or selected, so the special bullets come back
// as they were when the group's box is checked again.
void CMyPropertyPage5::applyEnabling(const Group& group) {
    BulletGroupEnabling enabling = bulletGroupEnabling(
        group[0].box->isChecked(), group[1].box->isChecked(), group[2].box->isChecked());
    group[0].list->setEnabled(enabling.normalList);
    group[1].box->setEnabled(enabling.activeBox);
    group[2].box->setEnabled(enabling.selectedBox);
    group[1].list->setEnabled(enabling.activeList);
    group[2].list->setEnabled(enabling.selectedList);
}

void CMyPropertyPage5::boxClicked(const Group& group, const Row& row) {
    services().settings().Set(bulletSection, row.box->property("key").toString().toStdString(),
                              row.box->isChecked() ? "1" : "0");
    applyEnabling(group);
}

// Only the first activation reads the store; later ones keep the page as it stands. refresh() does
// not set initialised_, so a refresh before the first activation does not replace it.
void CMyPropertyPage5::onSetActive() {
    if (initialised_) {
        return;
    }
    // Override cursors stack, so this call needs the matching restore below. Reading the bitmaps
    // may take a moment.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    refresh();
    QApplication::restoreOverrideCursor();
    initialised_ = true;
}

void CMyPropertyPage5::refresh() {
    initialiseLists();
    setBoxes();
}

} // namespace twk
