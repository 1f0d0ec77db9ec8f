/*
 * Drives the page through its controls and checks that the settings store and the controls agree
 * afterwards. A test first prepares the store where it needs other values, then brings up the page
 * with show() or rereads it with refresh(), clicks, and reads the entries back through setting().
 * The dialogs behind the buttons are answered by a replaced image tool, a callback on the real
 * dialog or scripted text entries, and these must be in place before the click that needs them.
 */
#include "designer/wizard/framework_page_qt.h"

#include "designer/imagetool/image_dialog_ids.h"
#include "designer/shell/dialog_answering_test_support_qt.h"
#include "designer/shell/widget_test_support_qt.h"
#include "designer/wizard/framework_page_ids.h"
#include "designer/wizard/look_pages_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace twk {
namespace {

class FrameworkPage : public LookPageTest<CMyPropertyPage1> {
  protected:
    // An absent entry comes back as the text "<missing>", so a comparison fails with a readable
    // value instead of dereferencing a null pointer.
    std::string setting(const char* section, const char* key) {
        const std::string* value = services.store.Get(section, key);
        return value ? *value : "<missing>";
    }
};

TEST_F(FrameworkPage, ListsTheFrameworksAndShowsPreviewAndDescriptionOnTwoLines) {
    show();
    auto* list = control<QListWidget>(frameworkPageIds::frameworks);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("cascade"));
    // The selected entry is not the one in row 0, so a page that merely selected its first row
    // would fail here.
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("classic"));
    // The skeleton's description holds one backslash-n pair.
    QString description = control<QPlainTextEdit>(frameworkPageIds::description)->toPlainText();
    // One real line break and no remaining backslash-n show that the pair was converted, not just
    // displayed.
    EXPECT_EQ(description.count(u'\n'), 1) << description.toStdString();
    EXPECT_FALSE(description.contains(QStringLiteral("\\n")));
    QLabel* preview = control<QLabel>(frameworkPageIds::preview);
    ASSERT_FALSE(preview->pixmap().isNull());
    // The two bounds work together: the picture must fit inside the label yet be wider than 160
    // pixels, so one shrunk too far fails as well.
    EXPECT_LE(preview->pixmap().width(), preview->contentsRect().width());
    EXPECT_GT(preview->pixmap().width(), 160);
    EXPECT_EQ(control<QLineEdit>(frameworkPageIds::homeButtonImage)->text(),
              QStringLiteral("logo.gif"));
    EXPECT_EQ(control<QLineEdit>(frameworkPageIds::infoText)->text(),
              QStringLiteral("return to start page"));
    EXPECT_EQ(control<QLineEdit>(frameworkPageIds::headerImage)->text(),
              QStringLiteral("header.gif"));
    twk::testing::saveScreenshot(page, QStringLiteral("page1_framework"));
    expectEveryControlNamed(page);
}

TEST_F(FrameworkPage, AFrameOfTwoWordsSelectsTheFirstEntryStartingWithTheFirstWord) {
    struct Case {
        const char* frame;
        const char* selected;
    };
    // No entry is called "top", so the first word matches by prefix and gives "topnav". Nothing
    // starts with "nothing", which falls back to "cascade", the first row, although "topnav" was
    // selected just before.
    for (Case c : {Case{"top extra words", "topnav"}, Case{"nothing like it", "cascade"}}) {
        services.store.Set("framework", "frame", c.frame);
        page.refresh();
        EXPECT_EQ(
            control<QListWidget>(frameworkPageIds::frameworks)->currentItem()->text().toStdString(),
            c.selected);
        // The resolved name is also written back: "top extra words" in the store becomes "topnav".
        EXPECT_EQ(setting("framework", "frame"), c.selected);
    }
}

TEST_F(FrameworkPage, ChoosingAFrameworkStoresItAndReadsItsDescription) {
    show();
    auto* list = control<QListWidget>(frameworkPageIds::frameworks);
    QListWidgetItem* topnav = list->findItems(QStringLiteral("topnav"), Qt::MatchExactly).front();
    // The click goes to the viewport because visualItemRect() gives its rectangle in viewport
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(topnav).center());
    EXPECT_EQ(setting("framework", "frame"), "topnav");
    // The expected texts are read from the framework's own file, so the test holds whatever
    // wording that file has.
    CCfgContainter description(inSite("_brc/topnav.pcc"));
    ASSERT_TRUE(description.Load());
    EXPECT_EQ(setting("framework", "desc"), *description.Get("framework", "desc"));
    EXPECT_EQ(setting("framework", "type"), *description.Get("framework", "type"));
}

TEST_F(FrameworkPage, HeaderImagesStoreTheToolsSizeOrTheFixedSizeOfAGif) {
    show();
    std::vector<ImageToolRequest> requests;
    std::vector<ImageToolResult> answers = {{"photo.jpg", 180, 120, false},
                                            {"banner.gif", 0, 0, true}};
    // Answers are used up in click order: the home button image gets photo.jpg, the header image
    // banner.gif. The answer is copied before erase() destroys the element.
    page.setImageTool([&](const ImageToolRequest& request, QWidget*) {
        requests.push_back(request);
        ImageToolResult answer = answers.front();
        answers.erase(answers.begin());
        return std::optional<ImageToolResult>(answer);
    });
    QTest::mouseClick(control<QPushButton>(frameworkPageIds::changeHomeButtonImage),
                      Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(frameworkPageIds::changeHeaderImage), Qt::LeftButton);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].inputPath, inSite("html/userfiles/logo.gif"));
    EXPECT_EQ(requests[0].maxWidth, 200);
    EXPECT_EQ(requests[0].maxHeight, 200);
    EXPECT_EQ(requests[1].inputPath, inSite("html/userfiles/header.gif"));
    EXPECT_EQ(requests[1].maxWidth, 800);
    EXPECT_EQ(requests[1].maxHeight, 200);
    EXPECT_EQ(setting("headerimage", "logo"), "photo.jpg");
    EXPECT_EQ(setting("headerimage", "logo_x") + "x" + setting("headerimage", "logo_y"), "180x120");
    EXPECT_EQ(control<QLineEdit>(frameworkPageIds::homeButtonImage)->text(),
              QStringLiteral("photo.jpg"));
    EXPECT_EQ(setting("headerimage", "image"), "banner.gif");
    // The tool answered 0 by 0 for the GIF, so 600x80 can only come from the page's fixed size for
    // this field.
    EXPECT_EQ(setting("headerimage", "image_x") + "x" + setting("headerimage", "image_y"),
              "600x80");

    // Cancel changes nothing.
    page.setImageTool([](const ImageToolRequest&, QWidget*) { return std::nullopt; });
    QTest::mouseClick(control<QPushButton>(frameworkPageIds::changeHeaderImage), Qt::LeftButton);
    EXPECT_EQ(setting("headerimage", "image"), "banner.gif");
}

TEST_F(FrameworkPage, ChangeOpensTheImageToolOnTheCurrentImage) {
    show();
    // The checks inside the callback run only if a dialog appears; without this flag the test
    // would pass when none did.
    bool opened = false;
    twk::testing::whenDialogShows([&](QWidget& dialog) {
        opened = true;
        EXPECT_EQ(dialog.objectName(), QLatin1String(imageToolIds::dialog));
        auto* input = dialog.findChild<QLineEdit*>(QLatin1String(imageToolIds::input));
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->text().toStdString(), inSite("html/userfiles/header.gif"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(imageToolIds::cancel)),
                          Qt::LeftButton);
    });
    QTest::mouseClick(control<QPushButton>(frameworkPageIds::changeHeaderImage), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(setting("headerimage", "image"), "header.gif");
    EXPECT_EQ(setting("headerimage", "image_x"), "400");
}

TEST_F(FrameworkPage, TheInfoTextIsEditedInTheTextDialog) {
    show();
    // The second prompt must offer "home", the answer to the first, as its current text. Its
    // nullopt stands for a cancelled dialog, after which "home" has to remain.
    services.scriptedTextEntry
        .expect({"TWK - Rename Home Button Info Text",
                 "New Home Button Info Text:", "return to start page"},
                "home")
        .expect({"TWK - Rename Home Button Info Text", "New Home Button Info Text:", "home"},
                std::nullopt);
    QTest::mouseClick(control<QPushButton>(frameworkPageIds::changeInfoText), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(frameworkPageIds::changeInfoText), Qt::LeftButton);
    EXPECT_EQ(setting("headerimage", "logotext"), "home");
    EXPECT_EQ(control<QLineEdit>(frameworkPageIds::infoText)->text(), QStringLiteral("home"));
}

TEST_F(FrameworkPage, FirstActivationCreatesTheMissingSizes) {
    // The entries go before show(), since the first activation is what fills them in again.
    services.store.Remove("headerimage", "image_x");
    services.store.Remove("headerimage", "logo_y");
    services.store.Remove("headerimage", "logotext");
    show();
    EXPECT_EQ(setting("headerimage", "image_x"), "400");
    EXPECT_EQ(setting("headerimage", "logo_y"), "100");
    EXPECT_EQ(setting("headerimage", "logotext"), "return to start page");
}

} // namespace
} // namespace twk
