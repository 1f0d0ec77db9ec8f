/*
 * Drives the colours and fonts page through its real widgets and checks what ends up in the
 * settings store and on the samples. Each test shows the page, and where a dialog is involved it
 * first tells the scripted prompter which request to expect and what to answer. It then clicks a
 * control by its id and compares the stored text with the displayed state. The initial colours and
 * fonts come from the fixture's store.
 */
#include "designer/wizard/colors_fonts_page_qt.h"

#include "designer/shell/font_dialog_qt.h"
#include "designer/shell/widget_test_support_qt.h"
#include "designer/wizard/colors_fonts_page_ids.h"
#include "designer/wizard/look_pages_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace twk {
namespace {

namespace ids = colorsFontsPageIds;

class ColorsPage : public LookPageTest<CMyPropertyPage2> {
  protected:
    CColourSample* sample(const char* id) { return control<CColourSample>(id); }
    void click(const char* id) { QTest::mouseClick(control<QPushButton>(id), Qt::LeftButton); }
    std::string setting(const char* section, const char* key) {
        const std::string* value = services.store.Get(section, key);
        // The marker keeps an absent key apart from an empty value and avoids dereferencing null.
        return value ? *value : "<missing>";
    }
};

TEST_F(ColorsPage, SamplesShowTheStoredColoursAndMalformedOnesBlackOnWhite) {
    // Has to come before show(), since the page reads the store on its first activation only.
    // Neither "zz12" nor "nothing" is a colour, so the paragraph text must turn black and the text
    // background white.
    services.store.Set("color", "tfgp", "zz12");
    services.store.Set("color", "tbg", "nothing");
    show();
    EXPECT_EQ(sample(ids::headerSample)->textColour(), 0xffffffu);
    EXPECT_EQ(sample(ids::headerSample)->backgroundColour(), 0x1f3b66u);
    EXPECT_EQ(sample(ids::menu1ActiveSample)->backgroundColour(), 0x5d7fb3u);
    EXPECT_EQ(sample(ids::paragraphSample)->textColour(), 0x000000u);
    for (const char* text :
         {ids::headline1Sample, ids::headline2Sample, ids::paragraphSample, ids::linkSample}) {
        // All four text samples share the one malformed key; the streamed id tells which of them
        // failed.
        EXPECT_EQ(sample(text)->backgroundColour(), 0xffffffu) << text;
    }
    EXPECT_EQ(sample(ids::linkSample)->textColour(), 0xc0392bu);
    // The painted sample really shows the colours.
    QImage painted = sample(ids::headerSample)->grab().toImage();
    // Pixel (3, 3) lies inside the frame and away from the centred word, so it shows the plain
    // background.
    EXPECT_EQ(painted.pixelColor(3, 3), QColor(0x1f, 0x3b, 0x66));
    EXPECT_FALSE(control<QPushButton>(ids::headerText)->isVisible());
    twk::testing::saveScreenshot(page, QStringLiteral("page2_colors_fonts"));
    expectEveryControlNamed(page);
}

TEST_F(ColorsPage, AChosenColourIsStoredAsSixHexDigitsAndTheCustomColoursKept) {
    show();
    CustomColourTable custom = services.store.customColours();
    CustomColourTable changed = custom;
    // Changing the last slot shows that the whole table returned by the dialog is taken over.
    changed[15] = 0x123456;
    // The request must carry the colour headline 1 has in the store and the current custom table;
    // a different starting colour would not match.
    services.scriptedPrompter.expectColour({0x1f3b66, custom}, {true, 0xff8000, changed});
    click(ids::headline1Text);
    EXPECT_EQ(setting("color", "tfgh1"), "ff8000");
    EXPECT_EQ(sample(ids::headline1Sample)->textColour(), 0xff8000u);
    EXPECT_EQ(services.store.customColours()[15], 0x123456u);

    // Cancel leaves the colour.
    services.scriptedPrompter.expectColour({0xff8000, changed}, {false, 0, changed});
    // This second request expects 0xff8000 and the changed table, so it also proves that the first
    // answer became the new starting point. The cancelled answer carries colour 0, which would be
    // stored as "000000" if the refusal were ignored.
    click(ids::headline1Text);
    EXPECT_EQ(setting("color", "tfgh1"), "ff8000");
}

TEST_F(ColorsPage, TheTextBackgroundRecoloursTheFourTextSamples) {
    show();
    services.scriptedPrompter.expectColour({0xffffff, services.store.customColours()},
                                           {true, 0x0a0b0c, services.store.customColours()});
    click(ids::textBackground);
    // Each channel here is below 0x10, so the value is right only if leading zeros are kept.
    EXPECT_EQ(setting("color", "tbg"), "0a0b0c");
    for (const char* text :
         {ids::headline1Sample, ids::headline2Sample, ids::paragraphSample, ids::linkSample}) {
        EXPECT_EQ(sample(text)->backgroundColour(), 0x0a0b0cu) << text;
    }
    // A menu sample has its own background key and must not follow the text background.
    EXPECT_EQ(sample(ids::menu1Sample)->backgroundColour(), 0xd7e3f4u);
}

TEST_F(ColorsPage, FontsStoreFaceSizeAndFamilyDigit) {
    show();
    struct Case {
        const char* button;
        const char* face;
        const char* prefix;
        const char* family;
    };
    // The three faces are picked to give the three possible family digits: fixed pitch "2", roman
    // "1" and swiss "0".
    const Case cases[] = {{ids::headline1Font, "Courier New", "h1", "2"},
                          {ids::headline2Font, "Times New Roman", "h2", "1"},
                          {ids::paragraphFont, "Arial", "tp", "0"}};
    for (const Case& c : cases) {
        std::string prefix = c.prefix;
        // The expected preset is read from the store before the click, so the test does not repeat
        // the fixture's fonts.
        FontChoice initial{setting("font", (prefix + "name").c_str()),
                           std::stoi(setting("font", (prefix + "size").c_str()))};
        // The traits come from classifyFont(), so the digit checked below depends on that
        // classification as well as on fontFamilyDigit().
        FontTraits traits = classifyFont(QString::fromLatin1(c.face));
        services.scriptedPrompter.expectFont(
            initial, {true, {c.face, 15, traits.family, traits.fixedPitch}});
        click(c.button);
        EXPECT_EQ(setting("font", (prefix + "name").c_str()), c.face);
        EXPECT_EQ(setting("font", (prefix + "size").c_str()), "15");
        EXPECT_EQ(setting("font", (prefix + "fam").c_str()), c.family) << c.face;
    }
}

TEST_F(ColorsPage, TheBackgroundImageControlsFollowTheirCheckBox) {
    show();
    auto* use = control<QCheckBox>(ids::useBackgroundImage);
    EXPECT_FALSE(use->isChecked());
    EXPECT_FALSE(control<QLineEdit>(ids::backgroundImage)->isEnabled());
    EXPECT_EQ(control<QLineEdit>(ids::backgroundImage)->text(), QStringLiteral("defaultbg.jpg"));
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_EQ(setting("color", "tbghasimage"), "1");
    EXPECT_TRUE(control<QPushButton>(ids::chooseBackgroundImage)->isEnabled());
    ImageToolRequest asked;
    // Stands in for the image tool: it records the request and returns a fixed result, so no
    // window opens. asked is captured by reference and must outlive the click.
    page.setImageTool([&](const ImageToolRequest& request, QWidget*) {
        asked = request;
        return std::optional<ImageToolResult>({"paper.jpg", 300, 300, false});
    });
    click(ids::chooseBackgroundImage);
    // The stored bare file name has to reach the tool as a path below html/userfiles.
    EXPECT_EQ(asked.inputPath, inSite("html/userfiles/defaultbg.jpg"));
    EXPECT_EQ(setting("color", "tbgimage"), "paper.jpg");
    EXPECT_EQ(control<QLineEdit>(ids::backgroundImage)->text(), QStringLiteral("paper.jpg"));

    // A screen reader toggles without clicking.
    ASSERT_TRUE(twk::testing::toggleAsAssistiveTool(*use));
    // The page listens to toggled, so the setting and the button must follow this change as they
    // follow a mouse click.
    EXPECT_EQ(setting("color", "tbghasimage"), "0");
    EXPECT_FALSE(control<QPushButton>(ids::chooseBackgroundImage)->isEnabled());
}

TEST_F(ColorsPage, LoadingATemplateRefreshesThePages) {
    show();
    // The whole file dialog request is compared, including title, folder, filter and suggested
    // name.
    services.scriptedPrompter.expectFileDialog({FileDialogRequest::Kind::open,
                                                "TWK - Select Template to load", "templates",
                                                "Template Files (*.ttp)|*.ttp||", "unnamed.ttp"},
                                               {true, {inSite("templates/ocean.ttp")}});
    click(ids::loadTemplate);
    // The page asks the services for a refresh exactly once.
    EXPECT_EQ(services.refreshes, 1);
    CCfgContainter ocean(inSite("templates/ocean.ttp"));
    // Has to stop the test on failure, because the next line dereferences a value from this file.
    // Reading the expected colour from the template keeps the test valid if the template's colours
    // change.
    ASSERT_TRUE(ocean.Load());
    EXPECT_EQ(setting("color", "tbg"), *ocean.Get("color", "tbg"));
}

} // namespace
} // namespace twk
