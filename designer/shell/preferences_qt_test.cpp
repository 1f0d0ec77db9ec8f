// The preferences file in the configuration folder and the move from the places older
// versions used, each test under a configuration home of its own.

#include "designer/shell/preferences_qt.h"

#include "common/folder_test_support.h"
#include "designer/shell/config_folder.h"

#include <QSettings>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

// The constructor points XDG_CONFIG_HOME at home_ before the test body runs, so the code under
// test finds both the old and the new folder there. The variable belongs to the whole process, so
// these tests must not run side by side in threads.
class PreferencesTest : public ::testing::Test {
  protected:
    PreferencesTest() : saved_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", home_.path().c_str());
    }
    // This body runs before the members are destroyed, so the variable stops naming home_ before
    // that object goes.
    ~PreferencesTest() override { qputenv("XDG_CONFIG_HOME", saved_); }

    // A file as Qt's native format wrote it under ~/.config/Tarnwick/.
    void writeOld(const std::string& name, const std::string& text) {
        // The capital T makes this the old folder; the new one is "tarnwick". OldFilesMoveInAndGo
        // needs a file system that tells the two apart.
        fs::create_directories(home_.path() / "Tarnwick");
        std::ofstream(home_.path() / "Tarnwick" / name) << text;
    }
    bool oldExists(const std::string& name) const {
        return fs::exists(home_.path() / "Tarnwick" / name);
    }
    // A missing key gives an invalid QVariant, whose toString() is empty, so the comparison fails
    // plainly.
    QVariant stored(const QString& key) const {
        return QSettings(preferencesFile(), QSettings::IniFormat).value(key);
    }

    TestDir home_;
    QByteArray saved_;
};

TEST_F(PreferencesTest, LiveInTheOneConfigurationFolder) {
    EXPECT_EQ(configFolder(), home_.file("tarnwick"));
    EXPECT_EQ(preferencesFile().toStdString(), home_.file("tarnwick/tarnwick.conf"));
    // A relative path does not count as a configuration home; the folder below the home folder is
    // used instead.
    qputenv("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(configFolder(), homeFolder() + "/.config/tarnwick");
}

TEST_F(PreferencesTest, NothingToMoveLeavesNoFile) {
    EXPECT_TRUE(movePreferencesFromOldPlaces());
    // Not even the folder may appear, which holds because the move returns before making it.
    EXPECT_FALSE(fs::exists(home_.path() / "tarnwick"));
}

TEST_F(PreferencesTest, OldFilesMoveInAndGo) {
    // [General] is where QSettings keeps keys without a group, so this key is read back below as
    // plain "lastSiteFolder".
    writeOld("tarnwick.conf", "[General]\nlastSiteFolder=/home/ann/site\n");
    // "%20" is how the INI format escapes a space in a group name; the group reads "Recent File
    // List".
    writeOld("Tarnwick.conf", "[Recent%20File%20List]\nFile1=/home/ann/site/twp/m1.twp\n"
                              "File2=/home/ann/site/twp/m2.twp\n");
    ASSERT_TRUE(movePreferencesFromOldPlaces());
    EXPECT_EQ(stored("lastSiteFolder").toString(), "/home/ann/site");
    // Yields "Tarnwick/Recent File List/File", to which the number is added: the old group now
    // sits inside "Tarnwick".
    const QString recent = QLatin1String(recentFilesGroup) + QStringLiteral("/File");
    EXPECT_EQ(stored(recent + "1").toString(), "/home/ann/site/twp/m1.twp");
    EXPECT_EQ(stored(recent + "2").toString(), "/home/ann/site/twp/m2.twp");
    EXPECT_FALSE(fs::exists(home_.path() / "Tarnwick"));
    // The mask leaves out special bits such as set-group-ID, which a folder may inherit; the rest
    // must be 0700.
    EXPECT_EQ(fs::status(home_.path() / "tarnwick").permissions() & fs::perms::all,
              fs::perms::owner_all);
    // Once moved, there is nothing left to move.
    EXPECT_TRUE(movePreferencesFromOldPlaces());
    EXPECT_EQ(stored("lastSiteFolder").toString(), "/home/ann/site");
}

TEST_F(PreferencesTest, ValuesAlreadyInTheNewFileWin) {
    {
        // The inner block ends this object's life, and its destructor writes the value out before
        // the move starts.
        QSettings current(preferencesFile(), QSettings::IniFormat);
        current.setValue("lastSiteFolder", "/new/site");
    }
    writeOld("tarnwick.conf", "[General]\nlastSiteFolder=/old/site\n");
    ASSERT_TRUE(movePreferencesFromOldPlaces());
    EXPECT_EQ(stored("lastSiteFolder").toString(), "/new/site");
    // The old file goes even though its one value was not taken over.
    EXPECT_FALSE(oldExists("tarnwick.conf"));
}

TEST_F(PreferencesTest, OldFilesStayWhenTheNewFileCannotBeWritten) {
    // A plain file of that name keeps the folder, and so the preferences file in it, from being
    // made. The move has to report failure before it removes anything.
    std::ofstream(home_.path() / "tarnwick") << "a file where the folder belongs";
    writeOld("Tarnwick.conf", "[Recent%20File%20List]\nFile1=/p.twp\n");
    EXPECT_FALSE(movePreferencesFromOldPlaces());
    EXPECT_TRUE(oldExists("Tarnwick.conf"));
}

} // namespace
} // namespace twk
