#pragma once

// CMyPropertyPage5, "Bullets": for each of the three menu groups whether its items have a bullet,
// whether active and selected items have bullets of their own, and which bullets they use.

#include "designer/wizard/bullet_combo_box_qt.h"
#include "designer/wizard/wizard_page_qt.h"

#include <array>
#include <optional>
#include <vector>

class QCheckBox;

namespace twk {

// Which controls of one group are enabled for the states of its three check boxes.
struct BulletGroupEnabling {
    bool normalList;
    bool activeBox;
    bool selectedBox;
    bool activeList;
    bool selectedList;
};
BulletGroupEnabling bulletGroupEnabling(bool normal, bool active, bool selected);

class CMyPropertyPage5 : public CWizardPage {
    Q_OBJECT
  public:
    explicit CMyPropertyPage5(WizardServices& services, QWidget* parent = nullptr);

    void onSetActive() override;
    void refresh() override;

  private:
    // The controls of one row: check box and list.
    struct Row {
        QCheckBox* box = nullptr;
        CBulletComboBox* list = nullptr;
    };
    using Group = std::array<Row, 3>; // normal, active, selected

    QWidget* buildGroup(int group);
    void initialiseLists();
    void setBoxes();
    void applyEnabling(const Group& group);
    void boxClicked(const Group& group, const Row& row);
    bool bulletsLoaded();

    std::array<Group, 3> groups_;
    std::optional<std::vector<BulletBitmap>> bullets_;
    bool loadTried_ = false;
    bool initialised_ = false;
};

} // namespace twk
