/*
 * Checks the progress window with a flag in place of a real run and a list in place of the message
 * box, so no modal dialog holds up the tests. Clearing the flag ends the pretended run; the list
 * shows which closing attempts were refused.
 */
#include "designer/shell/widget_test_support_qt.h"
#include "generator/app/progress_window_ids.h"
#include "generator/app/progress_window_qt.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace twk::generator {
namespace {

class ProgressWindowTest : public ::testing::Test {
  protected:
    // This flag and the list stand before window because its functions reach them through this:
    // members are destroyed in reverse order, so the window goes first.
    bool running = true;
    std::vector<std::pair<QString, QString>> refusals;
    ProgressWindow window{[this] { return running; },
                          [this](const QString& text, const QString& caption) {
                              refusals.emplace_back(text, caption);
                          }};
};

TEST_F(ProgressWindowTest, ShowsCaptionTextAndHiddenButtons) {
    window.show();
    EXPECT_EQ(window.windowTitle(), "Korvala Tarnwick - Generator");
    auto* text = window.findChild<QLabel*>(progressWindowIds::text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Generating HTML Code....\n\n\nhtml zep engine\nrev 1-05.001");
    for (const char* id : {progressWindowIds::ok, progressWindowIds::cancel}) {
        auto* button = window.findChild<QPushButton*>(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->isVisible()) << id;
    }
    EXPECT_FALSE(window.windowIcon().isNull());
    twk::testing::saveScreenshot(window, "generator_progress_window");
}

TEST_F(ProgressWindowTest, RefusesToCloseWhileRunningAndClosesAfterwards) {
    window.show();
    EXPECT_FALSE(window.close());
    window.reject(); // the Escape key
    EXPECT_TRUE(window.isVisible());
    // One refusal comes from close() and one from reject(), which shows that Escape takes the same
    // path through closeEvent.
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0].first, "Cannot Close!");
    EXPECT_EQ(refusals[0].second, "Generator still running");

    running = false;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    // Still two: closing after the run must not call the refusal.
    EXPECT_EQ(refusals.size(), 2u);
}

} // namespace
} // namespace twk::generator
