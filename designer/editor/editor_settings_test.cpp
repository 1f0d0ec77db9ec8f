/*
 * Checks which lines of the settings text give entries and how far into a scrambled file load
 * reads.
 */
#include "designer/editor/editor_settings.h"

#include "common/scrambled_file.h"
#include "common/test_dir.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

TEST(EditorSettings, ReadsLinesByTheSettingsRules) {
    const EditorSettings s =
        EditorSettings::parse("a.b=c=d\r\na.b.c=d\r\nfile.name=News\r\nfile.name=Old\r\n"
                              "nodot\r\n.x=y\r\nsec.=v\r\nsec.noequals\n");
    EXPECT_EQ(s.get("a", "b"), "c=d");
    EXPECT_EQ(s.get("a", "b.c"), "d");
    EXPECT_EQ(s.get("file", "name"), "News");
    EXPECT_EQ(s.get("sec", "noequals"), "");
    // Lines with an empty section or an empty name give no entry; section and name are compared by
    // exact case.
    EXPECT_EQ(s.get("", "x"), std::nullopt);
    EXPECT_EQ(s.get("nodot", ""), std::nullopt);
    EXPECT_EQ(s.get("File", "name"), std::nullopt);
}

TEST(EditorSettings, LoadsTheScrambledFileUpToItsLimit) {
    TestDir dir;
    std::string text = "font.tpname=Verdana\r\n";
    // 6 is the length of "x.pad=", and 4 stands for the CR LF of this line plus two bytes to
    // spare: 21 + 6 + 47969 + 2 = 47998 of 48000.
    text +=
        "x.pad=" + std::string(EditorSettings::maxFileBytes - text.size() - 6 - 4, 'p') + "\r\n";
    text += "font.h1name=Cut\r\n";
    ScrambledFile file;
    ASSERT_TRUE(file.open(dir.file("twed.cfg"), ScrambledFile::Mode::create));
    ASSERT_TRUE(file.write(text));
    ASSERT_TRUE(file.close());

    const EditorSettings s = EditorSettings::load(dir.file("twed.cfg"));
    EXPECT_EQ(s.get("font", "tpname"), "Verdana");
    // The last line starts 2 bytes before the limit: only "fo" of it is read.
    EXPECT_EQ(s.get("font", "h1name"), std::nullopt);
    EXPECT_EQ(EditorSettings::load(dir.file("missing.cfg")).get("font", "tpname"), std::nullopt);
}

} // namespace
} // namespace twk
