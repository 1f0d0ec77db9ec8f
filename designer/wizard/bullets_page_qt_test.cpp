#include "designer/wizard/bullets_page_qt.h"

#include "designer/shell/widget_test_support_qt.h"
#include "designer/wizard/look_pages_test_support.h"

#include <QCheckBox>
#include <QTest>

namespace twk {
namespace {

class BulletsPage : public LookPageTest<CMyPropertyPage5> {
  protected:
    // Clicks the box on its indicator: a box wider than its text ignores clicks beside it.
    void click(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
    }
    std::string setting(const char* key) {
        const std::string* value = services.store.Get("bullet", key);
        return value ? *value : "<missing>";
    }
};

TEST(BulletEnabling, ListsAndSpecialBoxesFollowTheGroupsBox) {
    struct Case {
        bool normal, active, selected;
        BulletGroupEnabling expected;
    };
    const Case cases[] = {
        {false, true, true, {false, false, false, false, false}},
        {true, false, false, {true, true, true, false, false}},
        {true, true, false, {true, true, true, true, false}},
        {true, false, true, {true, true, true, false, true}},
    };
    for (const Case& c : cases) {
        BulletGroupEnabling got = bulletGroupEnabling(c.normal, c.active, c.selected);
        EXPECT_EQ(std::tie(got.normalList, got.activeBox, got.selectedBox, got.activeList,
                           got.selectedList),
                  std::tie(c.expected.normalList, c.expected.activeBox, c.expected.selectedBox,
                           c.expected.activeList, c.expected.selectedList));
    }
}

TEST_F(BulletsPage, ListsShowThePreviewsAndSelectTheStoredBullet) {
    services.store.Set("bullet", "m3sb", "no-such-bullet");
    show();
    auto* list = control<CBulletComboBox>(1018);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentText(), QStringLiteral("arrow"));
    EXPECT_EQ(control<CBulletComboBox>(1035)->currentText(), QStringLiteral("dot"));
    // A name without a preview selects the first one; the setting stays.
    EXPECT_EQ(control<CBulletComboBox>(1088)->currentIndex(), 0);
    EXPECT_EQ(setting("m3sb"), "no-such-bullet");
    EXPECT_TRUE(control<QCheckBox>(1014)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(1031)->isChecked());
    EXPECT_FALSE(control<CBulletComboBox>(1027)->isEnabled());
    EXPECT_TRUE(control<CBulletComboBox>(1035)->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(1072)->isEnabled());
    twk::testing::saveScreenshot(page, QStringLiteral("page5_bullets"));
    expectEveryControlNamed(page);

    list->setCurrentIndex(list->findText(QStringLiteral("diamond")));
    EXPECT_EQ(setting("m1nb"), "diamond");
}

TEST_F(BulletsPage, ClearingAGroupsBulletDisablesItsRowsAndKeepsTheirValues) {
    services.store.Set("bullet", "m2ac", "1");
    show();
    auto* bullet = control<QCheckBox>(1038);
    ASSERT_TRUE(bullet->isChecked());
    ASSERT_TRUE(control<CBulletComboBox>(1046)->isEnabled());
    click(bullet);
    EXPECT_EQ(setting("m2nc"), "0");
    for (int id : {1041, 1046, 1050}) {
        EXPECT_FALSE(control<CBulletComboBox>(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(control<QCheckBox>(1044)->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(1048)->isEnabled());
    EXPECT_EQ(setting("m2ac"), "1");
    EXPECT_EQ(setting("m2nb"), "square");

    click(bullet);
    EXPECT_EQ(setting("m2nc"), "1");
    EXPECT_TRUE(control<CBulletComboBox>(1046)->isEnabled());
    EXPECT_FALSE(control<CBulletComboBox>(1050)->isEnabled());
    EXPECT_TRUE(control<QCheckBox>(1044)->isChecked());
    EXPECT_EQ(control<CBulletComboBox>(1041)->currentText(), QStringLiteral("square"));

    click(control<QCheckBox>(1048));
    EXPECT_EQ(setting("m2sc"), "1");
    EXPECT_TRUE(control<CBulletComboBox>(1050)->isEnabled());
}

TEST_F(BulletsPage, APreviewThatCannotBeLoadedIsReported) {
    std::filesystem::resize_file("_brc/dot.bbm", 10);
    services.scriptedPrompter.expectMessage(
        {"Error", "CBulletComboBox::initStatic", MessageIcon::error, MessageButtons::ok},
        Answer::ok);
    show();
    EXPECT_EQ(control<CBulletComboBox>(1018)->count(), 0);
}

} // namespace
} // namespace twk
