#include "designer/wizard/colors_fonts_page_qt.h"

#include "designer/shell/font_dialog_qt.h"
#include "designer/shell/widget_test_support_qt.h"
#include "designer/wizard/look_pages_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace twk {
namespace {

class ColorsPage : public LookPageTest<CMyPropertyPage2> {
  protected:
    CColourSample* sample(int id) { return control<CColourSample>(id); }
    void click(int id) { QTest::mouseClick(control<QPushButton>(id), Qt::LeftButton); }
    std::string setting(const char* section, const char* key) {
        const std::string* value = services.store.Get(section, key);
        return value ? *value : "<missing>";
    }
};

TEST_F(ColorsPage, SamplesShowTheStoredColoursAndMalformedOnesBlackOnWhite) {
    services.store.Set("color", "tfgp", "zz12");
    services.store.Set("color", "tbg", "nothing");
    show();
    EXPECT_EQ(sample(1051)->textColour(), 0xffffffu);
    EXPECT_EQ(sample(1051)->backgroundColour(), 0x1f3b66u);
    EXPECT_EQ(sample(1079)->backgroundColour(), 0x5d7fb3u);
    EXPECT_EQ(sample(1121)->textColour(), 0x000000u);
    for (int text : {1110, 1117, 1121, 1125}) {
        EXPECT_EQ(sample(text)->backgroundColour(), 0xffffffu) << text;
    }
    EXPECT_EQ(sample(1125)->textColour(), 0xc0392bu);
    // The painted sample really shows the colours.
    QImage painted = sample(1051)->grab().toImage();
    EXPECT_EQ(painted.pixelColor(3, 3), QColor(0x1f, 0x3b, 0x66));
    EXPECT_FALSE(control<QPushButton>(1052)->isVisible());
    twk::testing::saveScreenshot(page, QStringLiteral("page2_colors_fonts"));
    expectEveryControlNamed(page);
}

TEST_F(ColorsPage, AChosenColourIsStoredAsSixHexDigitsAndTheCustomColoursKept) {
    show();
    CustomColourTable custom = services.store.customColours();
    CustomColourTable changed = custom;
    changed[15] = 0x123456;
    services.scriptedPrompter.expectColour({0x1f3b66, custom}, {true, 0xff8000, changed});
    click(1113);
    EXPECT_EQ(setting("color", "tfgh1"), "ff8000");
    EXPECT_EQ(sample(1110)->textColour(), 0xff8000u);
    EXPECT_EQ(services.store.customColours()[15], 0x123456u);

    // Cancel leaves the colour.
    services.scriptedPrompter.expectColour({0xff8000, changed}, {false, 0, changed});
    click(1113);
    EXPECT_EQ(setting("color", "tfgh1"), "ff8000");
}

TEST_F(ColorsPage, TheTextBackgroundRecoloursTheFourTextSamples) {
    show();
    services.scriptedPrompter.expectColour({0xffffff, services.store.customColours()},
                                           {true, 0x0a0b0c, services.store.customColours()});
    click(1115);
    EXPECT_EQ(setting("color", "tbg"), "0a0b0c");
    for (int text : {1110, 1117, 1121, 1125}) {
        EXPECT_EQ(sample(text)->backgroundColour(), 0x0a0b0cu) << text;
    }
    EXPECT_EQ(sample(1055)->backgroundColour(), 0xd7e3f4u);
}

TEST_F(ColorsPage, FontsStoreFaceSizeAndFamilyDigit) {
    show();
    struct Case {
        int button;
        const char* face;
        const char* prefix;
        const char* family;
    };
    const Case cases[] = {{1201, "Courier New", "h1", "2"},
                          {1196, "Times New Roman", "h2", "1"},
                          {1192, "Arial", "tp", "0"}};
    for (const Case& c : cases) {
        std::string prefix = c.prefix;
        FontChoice initial{setting("font", (prefix + "name").c_str()),
                           std::stoi(setting("font", (prefix + "size").c_str()))};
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
    auto* use = control<QCheckBox>(1150);
    EXPECT_FALSE(use->isChecked());
    EXPECT_FALSE(control<QLineEdit>(1180)->isEnabled());
    EXPECT_EQ(control<QLineEdit>(1180)->text(), QStringLiteral("defaultbg.jpg"));
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_EQ(setting("color", "tbghasimage"), "1");
    EXPECT_TRUE(control<QPushButton>(1182)->isEnabled());
    ImageToolRequest asked;
    page.setImageTool([&](const ImageToolRequest& request, QWidget*) {
        asked = request;
        return std::optional<ImageToolResult>({"paper.jpg", 300, 300, false});
    });
    click(1182);
    EXPECT_EQ(asked.inputPath, inSite("html/userfiles/defaultbg.jpg"));
    EXPECT_EQ(setting("color", "tbgimage"), "paper.jpg");
    EXPECT_EQ(control<QLineEdit>(1180)->text(), QStringLiteral("paper.jpg"));
}

TEST_F(ColorsPage, LoadingATemplateRefreshesThePages) {
    show();
    services.scriptedPrompter.expectFileDialog({FileDialogRequest::Kind::open,
                                                "TWK - Select Template to load", "templates",
                                                "Template Files (*.ttp)|*.ttp||", "unnamed.ttp"},
                                               {true, {inSite("templates/ocean.ttp")}});
    click(1187);
    EXPECT_EQ(services.refreshes, 1);
    CCfgContainter ocean(inSite("templates/ocean.ttp"));
    ASSERT_TRUE(ocean.Load());
    EXPECT_EQ(setting("color", "tbg"), *ocean.Get("color", "tbg"));
}

} // namespace
} // namespace twk
