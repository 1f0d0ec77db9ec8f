/*
 * Checks the Bullets page against a settings store and preview files supplied by the fixture. One
 * test runs the enabling rule as a plain table; the others show the page, work its controls and
 * compare widget states with stored values. Anything that changes the store or the files comes
 * before show(), because the page reads both at its first activation and then keeps what it has
 * read.
 */
#include "designer/wizard/bullets_page_qt.h"

#include "designer/shell/widget_test_support_qt.h"
#include "designer/wizard/bullets_page_ids.h"
#include "designer/wizard/look_pages_test_support.h"

#include <QCheckBox>
#include <QTest>

namespace twk {
namespace {

namespace ids = bulletsPageIds;

class BulletsPage : public LookPageTest<CMyPropertyPage5> {
  protected:
    // Clicks the box on its indicator: a box wider than its text ignores clicks beside it.
    void click(QCheckBox* box) {
        // For a box 20 high this is the point (10, 10), which lies at the left end where the
        // indicator is drawn.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
    }
    std::string setting(const char* key) {
        const std::string* value = services.store.Get("bullet", key);
        // The marker keeps a missing key apart from one that holds an empty value.
        return value ? *value : "<missing>";
    }
};

TEST(BulletEnabling, ListsAndSpecialBoxesFollowTheGroupsBox) {
    struct Case {
        bool normal, active, selected;
        BulletGroupEnabling expected;
    };
    // The first case has both special boxes checked and still expects everything off; the others
    // switch one special list at a time.
    const Case cases[] = {
        {false, true, true, {false, false, false, false, false}},
        {true, false, false, {true, true, true, false, false}},
        {true, true, false, {true, true, true, true, false}},
        {true, false, true, {true, true, true, false, true}},
    };
    for (const Case& c : cases) {
        BulletGroupEnabling got = bulletGroupEnabling(c.normal, c.active, c.selected);
        // BulletGroupEnabling has no comparison of its own, so its five fields are compared as
        // tuples.
        EXPECT_EQ(std::tie(got.normalList, got.activeBox, got.selectedBox, got.activeList,
                           got.selectedList),
                  std::tie(c.expected.normalList, c.expected.activeBox, c.expected.selectedBox,
                           c.expected.activeList, c.expected.selectedList));
    }
}

TEST_F(BulletsPage, ListsShowThePreviewsAndSelectTheStoredBullet) {
    // Set before show() so that the list meets an unknown name when it is first filled.
    services.store.Set("bullet", "m3sb", "no-such-bullet");
    show();
    auto* list = control<CBulletComboBox>(ids::menu1BulletList);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentText(), QStringLiteral("arrow"));
    EXPECT_EQ(control<CBulletComboBox>(ids::menu1SelectedList)->currentText(),
              QStringLiteral("dot"));
    // A name without a preview selects the first one; the setting stays.
    EXPECT_EQ(control<CBulletComboBox>(ids::menu3SelectedList)->currentIndex(), 0);
    // The list shows its first item by now, but initialise() makes that selection before it
    // connects the store.
    EXPECT_EQ(setting("m3sb"), "no-such-bullet");
    EXPECT_TRUE(control<QCheckBox>(ids::menu1Bullet)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(ids::menu1Selected)->isChecked());
    EXPECT_FALSE(control<CBulletComboBox>(ids::menu1ActiveList)->isEnabled());
    EXPECT_TRUE(control<CBulletComboBox>(ids::menu1SelectedList)->isEnabled());
    // The third group's own box is clear in the fixture's settings, so its special boxes cannot be
    // used.
    EXPECT_FALSE(control<QCheckBox>(ids::menu3Active)->isEnabled());
    twk::testing::saveScreenshot(page, QStringLiteral("page5_bullets"));
    expectEveryControlNamed(page);

    // From here the store is connected, so a selection is written at once. Were "diamond" not in
    // the list, the index would be -1 and the setting would not change.
    list->setCurrentIndex(list->findText(QStringLiteral("diamond")));
    EXPECT_EQ(setting("m1nb"), "diamond");
}

TEST_F(BulletsPage, ClearingAGroupsBulletDisablesItsRowsAndKeepsTheirValues) {
    // Gives the second group an active bullet of its own, so the test can see that list go off and
    // come back.
    services.store.Set("bullet", "m2ac", "1");
    show();
    auto* bullet = control<QCheckBox>(ids::menu2Bullet);
    ASSERT_TRUE(bullet->isChecked());
    ASSERT_TRUE(control<CBulletComboBox>(ids::menu2ActiveList)->isEnabled());
    click(bullet);
    EXPECT_EQ(setting("m2nc"), "0");
    for (const char* id : {ids::menu2BulletList, ids::menu2ActiveList, ids::menu2SelectedList}) {
        EXPECT_FALSE(control<CBulletComboBox>(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(control<QCheckBox>(ids::menu2Active)->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(ids::menu2Selected)->isEnabled());
    // Switching the group off has written m2nc alone; the other keys keep their values for later.
    EXPECT_EQ(setting("m2ac"), "1");
    EXPECT_EQ(setting("m2nb"), "square");

    // The second click brings back the state before the first: the active list returns because its
    // box stayed checked, and the selected list stays off because its box is clear.
    click(bullet);
    EXPECT_EQ(setting("m2nc"), "1");
    EXPECT_TRUE(control<CBulletComboBox>(ids::menu2ActiveList)->isEnabled());
    EXPECT_FALSE(control<CBulletComboBox>(ids::menu2SelectedList)->isEnabled());
    EXPECT_TRUE(control<QCheckBox>(ids::menu2Active)->isChecked());
    EXPECT_EQ(control<CBulletComboBox>(ids::menu2BulletList)->currentText(),
              QStringLiteral("square"));

    // Works only now that the group's box is checked again, since a disabled box ignores the
    // mouse.
    click(control<QCheckBox>(ids::menu2Selected));
    EXPECT_EQ(setting("m2sc"), "1");
    EXPECT_TRUE(control<CBulletComboBox>(ids::menu2SelectedList)->isEnabled());

    // A screen reader toggles without clicking; the rules follow the state all the same.
    ASSERT_TRUE(twk::testing::toggleAsAssistiveTool(*bullet));
    EXPECT_EQ(setting("m2nc"), "0");
    EXPECT_FALSE(control<CBulletComboBox>(ids::menu2BulletList)->isEnabled());
    // The group's box has to be on again first, as the active box is disabled without it.
    ASSERT_TRUE(twk::testing::toggleAsAssistiveTool(*bullet));
    ASSERT_TRUE(twk::testing::toggleAsAssistiveTool(*control<QCheckBox>(ids::menu2Active)));
    EXPECT_EQ(setting("m2ac"), "0");
    EXPECT_FALSE(control<CBulletComboBox>(ids::menu2ActiveList)->isEnabled());
}

TEST_F(BulletsPage, APreviewThatCannotBeLoadedIsReported) {
    // Cutting the file to 10 bytes leaves a preview that is still listed but cannot be decoded.
    // The path is relative, so the site folder must be the current one.
    std::filesystem::resize_file("_brc/dot.bbm", 10);
    // Expected before show(), since the message comes up while the page is being filled.
    services.scriptedPrompter.expectMessage(
        {"Error", "CBulletComboBox::initStatic", MessageIcon::error, MessageButtons::ok},
        Answer::ok);
    show();
    // One broken preview is enough to leave the list empty, although the others could be read.
    EXPECT_EQ(control<CBulletComboBox>(ids::menu1BulletList)->count(), 0);
}

} // namespace
} // namespace twk
