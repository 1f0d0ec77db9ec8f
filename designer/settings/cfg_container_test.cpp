/*
 * Pins down how the settings container reads, holds and writes its entries, using text parsed in
 * memory and real scrambled files in temporary folders. The in-memory tests feed text to
 * addFileText or call Set, then look at Get and fileText. The file tests write a file with the
 * helpers, Load it into a container and compare entries, sometimes after a Save and a second Load.
 * Re-reading through a stand-alone container shows what the file itself says, without what the
 * settings store does on loading.
 */
#include "designer/settings/cfg_container.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "common/scrambled_file.h"
#include "common/version.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

// Writes a scrambled settings file holding the given plain text.
void writeSettingsFile(const std::string& path, std::string_view text) {
    // A failed assertion leaves only this helper, so the calling test runs on and then fails at
    // its own Load.
    ASSERT_TRUE(writeFileAtomically(path, scrambleText(text)));
}

// Gives an empty string when reading fails, and the test is marked as failed as well. EXPECT is
// used because a fatal assertion cannot stand in a function that returns a value.
std::string readSettingsFile(const std::string& path) {
    Result<std::string> text = readScrambledFile(path);
    EXPECT_TRUE(text.ok()) << text.error();
    return text ? text.value() : std::string();
}

// Copies the value, or gives a marker for a missing entry. The marker differs from an empty
// string, so "a.b=" (present, empty) and no entry at all can be told apart.
std::string valueOr(const CCfgContainter& cfg, std::string_view section, std::string_view name,
                    const char* missing = "<none>") {
    const std::string* value = cfg.Get(section, name);
    return value ? *value : missing;
}

struct LineCase {
    const char* file;
    const char* section;
    const char* name;
    const char* expected;
};

// The section ends at the first dot and the name at the first equals sign after it, so "a.b.c=d"
// gives section a, name b.c, and "a.b=c=d" gives the value c=d. Lone or repeated CR and LF end a
// line too, and the last line needs no ending. For a repeated name the first value wins. Lines
// without a dot, or with an empty section or name, give no entry. Spaces and bytes above 127 are
// kept as they are.
TEST(CfgContainter, ReadsLinesByTheRulesOfTheFormat) {
    const LineCase cases[] = {
        {"a.b=c=d\r\n", "a", "b", "c=d"},
        {"a.b.c=d\r\n", "a", "b.c", "d"},
        {"a.b\r\n", "a", "b", ""},
        {"a.b=\r\n", "a", "b", ""},
        {"a.b=x\ny.z=1\n", "y", "z", "1"},
        {"a.b=x\r\r\n\n\ny.z=1", "y", "z", "1"},
        {"a.b=1\r\na.b=2\r\n", "a", "b", "1"},
        {"ab=1\r\n", "ab=1\r", "", "<none>"},
        {"ab=1\r\n", "ab", "", "<none>"},
        {".b=1\r\n", "", "b", "<none>"},
        {"a.=1\r\n", "a", "", "<none>"},
        {"a b.c d= e \r\n", "a b", "c d", " e "},
        {"a.b=caf\xE9\r\n", "a", "b", "caf\xE9"},
    };
    for (const LineCase& c : cases) {
        // A new container for each case keeps entries of earlier cases from winning over the ones
        // under test. Its path is never opened, as nothing is loaded or saved.
        CCfgContainter cfg{"unused"};
        cfg.addFileText(c.file);
        EXPECT_EQ(valueOr(cfg, c.section, c.name), c.expected) << c.file;
    }
}

// Overlong parts are cut, not refused: of 600 name bytes 499 stay and of 5000 value bytes 4095.
// The value "1" is still found, so the rest of the name is skipped up to the equals sign.
TEST(CfgContainter, KeepsNamesAndValuesWithinTheLimits) {
    CCfgContainter cfg{"unused"};
    std::string longName(600, 'n');
    std::string longValue(5000, 'v');
    cfg.addFileText("s." + longName + "=1\r\ns.t=" + longValue + "\r\n");
    EXPECT_EQ(valueOr(cfg, "s", longName.substr(0, 499)), "1");
    EXPECT_EQ(valueOr(cfg, "s", "t"), longValue.substr(0, 4095));
}

TEST(CfgContainter, SetGetOrCreateRemoveAndAdd) {
    CCfgContainter cfg{"unused"};
    EXPECT_EQ(cfg.Get("a", "b"), nullptr);
    EXPECT_EQ(cfg.GetOrCreate("a", "b", "dflt"), "dflt");
    // The second default is ignored because the first call already stored one.
    EXPECT_EQ(cfg.GetOrCreate("a", "b", "other"), "dflt");

    cfg.Set("a", "b", "x\r\ny");
    EXPECT_EQ(valueOr(cfg, "a", "b"), "xy");
    cfg.Set("a", "c", "line\rbreak\n");
    EXPECT_EQ(valueOr(cfg, "a", "c"), "linebreak");
    cfg.Set("a", "d", std::nullopt, "fallback");
    EXPECT_EQ(valueOr(cfg, "a", "d"), "fallback");
    cfg.Set("a", "d", std::optional<std::string_view>("given"), "fallback");
    EXPECT_EQ(valueOr(cfg, "a", "d"), "given");

    cfg.Add("a", "b", "ignored");
    EXPECT_EQ(valueOr(cfg, "a", "b"), "xy");
    cfg.Add("a", "e", "added");
    EXPECT_EQ(valueOr(cfg, "a", "e"), "added");

    // A value handed out stays valid while other entries come and go.
    const std::string* kept = cfg.Get("a", "b");
    // A hundred new entries make the name index grow, which must not move the entry that the
    // pointer refers to.
    for (int i = 0; i < 100; ++i) {
        cfg.Set("a", "n" + std::to_string(i), "v");
    }
    EXPECT_TRUE(cfg.Remove("a", "n5"));
    EXPECT_EQ(*kept, "xy");

    EXPECT_TRUE(cfg.Remove("a", "b"));
    EXPECT_FALSE(cfg.Remove("a", "b"));
    EXPECT_FALSE(cfg.Remove("nosection", "b"));
    for (const char* name : {"c", "d", "e"}) {
        cfg.Remove("a", name);
    }
    // n5 is already gone here; removing it again does nothing.
    for (int i = 0; i < 100; ++i) {
        cfg.Remove("a", "n" + std::to_string(i));
    }
    // Removing the last entry leaves the section in the list, so it is found but empty.
    ASSERT_NE(cfg.section("a"), nullptr);
    EXPECT_TRUE(cfg.section("a")->empty());
}

// Setting first.z puts z before x inside its section, but does not move the section itself:
// second, created later, stays in front.
TEST(CfgContainter, NewSectionsAndEntriesGoToTheFront) {
    CCfgContainter cfg{"unused"};
    cfg.Set("first", "x", "1");
    cfg.Set("second", "y", "2");
    cfg.Set("first", "z", "3");
    EXPECT_EQ(cfg.fileText(), "second.y=2\r\nfirst.z=3\r\nfirst.x=1\r\n");
}

// Markup characters and braces become decimal character references, while a missing entry gives
// none and not an empty title.
TEST(CfgContainter, GetTitleEscapes) {
    CCfgContainter cfg{"unused"};
    cfg.Set("item", "root", "<b>&{x}");
    EXPECT_EQ(cfg.GetTitle("item", "root"), "&#60;b&#62;&#38;&#123;x&#125;");
    EXPECT_EQ(cfg.GetTitle("item", "none"), std::nullopt);
}

// Each line read is put at the front, so one Load and Save turns both the sections and the entries
// in them round: a.x, a.y, b.z becomes b.z, a.y, a.x. The values must survive this, whatever the
// order.
TEST(CfgContainter, LoadAndSaveReverseTheOrder) {
    TestDir dir;
    std::string path = dir.file("file.tig");
    writeSettingsFile(path, "a.x=1\r\na.y=2\r\nb.z=3\r\n");

    CCfgContainter first(path);
    ASSERT_TRUE(first.Load());
    ASSERT_TRUE(first.Save());
    EXPECT_EQ(readSettingsFile(path), "b.z=3\r\na.y=2\r\na.x=1\r\n");

    CCfgContainter second(path);
    ASSERT_TRUE(second.Load());
    EXPECT_EQ(valueOr(second, "a", "x"), "1");
    EXPECT_EQ(valueOr(second, "a", "y"), "2");
    EXPECT_EQ(valueOr(second, "b", "z"), "3");
}

TEST(CfgContainter, LoadKeepsValuesAlreadyHeldAndReadsFromTheFolder) {
    TestDir dir;
    writeSettingsFile(dir.file("kvb.cfg"), "a.x=file\r\na.y=file\r\n");
    // The key folder lies inside the test folder, so that the test does not depend on the default
    // one.
    CCfgContainter store = CCfgContainter::settingsStore(dir.file("keys"));
    store.Set("a", "x", "memory");
    ASSERT_TRUE(store.Load(dir.path().string()));
    EXPECT_EQ(valueOr(store, "a", "x"), "memory");
    EXPECT_EQ(valueOr(store, "a", "y"), "file");
    // Load also redirects later saves: the path is now the folder joined with the file name.
    EXPECT_EQ(store.path(), dir.file("kvb.cfg"));
}

TEST(CfgContainter, SettingsStoreLoadTakesTheProgramVersion) {
    TestDir dir;
    writeSettingsFile(dir.file("kvb.cfg"), "general.version=1.0\r\n");
    CCfgContainter store = CCfgContainter::settingsStore(dir.file("keys"));
    ASSERT_TRUE(store.Load(dir.path().string()));
    EXPECT_EQ(valueOr(store, "general", "version"), programVersion);
    // Other containers of the same format keep what their file says.
    CCfgContainter standAlone(dir.file("kvb.cfg"));
    ASSERT_TRUE(standAlone.Load());
    EXPECT_EQ(valueOr(standAlone, "general", "version"), "1.0");
}

// Unusable content is not an error. None of the junk lines gives an entry, though a section
// without entries may be left behind.
TEST(CfgContainter, LoadFailsOnlyWhenTheFileCannotBeOpened) {
    TestDir dir;
    CCfgContainter missing(dir.file("missing.cfg"));
    EXPECT_FALSE(missing.Load());

    writeSettingsFile(dir.file("junk.cfg"), "no dots here\r\n\r\n=.=\r\n\x01\x02");
    CCfgContainter junk(dir.file("junk.cfg"));
    EXPECT_TRUE(junk.Load());
    EXPECT_TRUE(junk.sections().empty() || junk.sections().front().empty());
}

// A file of the given size that holds s.first=1, then the line at offset size - 10.
std::string fileWithLineAt(std::size_t size, std::string_view line) {
    // This line takes 11 bytes and the padding is bare LFs, which are read as empty lines and add
    // no entries. The size must be at least 21 for the tested line to start exactly at size - 10.
    std::string text = "s.first=1\r\n";
    while (text.size() < size - 10) {
        text += '\n';
    }
    text += line;
    text += "s.after=1\r\n";
    return text;
}

TEST(CfgContainter, ReadsAtMostTheFileLimit) {
    TestDir dir;
    // The line starts 10 bytes before the limit: "s.cut=" and four bytes of the value fit.
    writeSettingsFile(dir.file("kvb.cfg"), fileWithLineAt(100000, "s.cut=0123456789\r\n"));
    CCfgContainter store = CCfgContainter::settingsStore(dir.file("keys"));
    ASSERT_TRUE(store.Load(dir.path().string()));
    EXPECT_EQ(valueOr(store, "s", "first"), "1");
    EXPECT_EQ(valueOr(store, "s", "cut"), "0123");
    // The line after the cut lies wholly past the limit, so it is not read, yet Load still
    // succeeds.
    EXPECT_EQ(store.Get("s", "after"), nullptr);

    writeSettingsFile(dir.file("twed.cfg"), fileWithLineAt(48000, "s.cut=0123456789\r\n"));
    CCfgContainter editorStore = CCfgContainter::editorStore();
    ASSERT_TRUE(editorStore.Load(dir.path().string()));
    EXPECT_EQ(valueOr(editorStore, "s", "cut"), "0123");
    EXPECT_EQ(editorStore.Get("s", "after"), nullptr);

    // A stand-alone container has the limit of the settings store.
    writeSettingsFile(dir.file("big.tig"), fileWithLineAt(100000, "s.cut=0123456789\r\n"));
    CCfgContainter standAlone(dir.file("big.tig"));
    ASSERT_TRUE(standAlone.Load());
    EXPECT_EQ(valueOr(standAlone, "s", "cut"), "0123");
}

// An entry that is not six hex digits, or is missing, takes the colour before it. The bad c00 has
// none before it and becomes white; c02 and the too short c03 repeat ff8000 from c01; c05 to c15
// repeat c04. Upper and lower case digits are both read.
TEST(CfgContainter, CustomColourTableFollowsColorsEntries) {
    TestDir dir;
    writeSettingsFile(dir.file("kvb.cfg"), "colors.c00=zz0000\r\n"
                                           "colors.c01=ff8000\r\n"
                                           "colors.c02=zz0000\r\n"
                                           "colors.c03=12\r\n"
                                           "colors.c04=A0b1C2\r\n");
    CCfgContainter store = CCfgContainter::settingsStore(dir.file("keys"));
    ASSERT_TRUE(store.Load(dir.path().string()));
    const CustomColourTable& table = store.customColours();
    EXPECT_EQ(table[0], 0xFFFFFFu);
    EXPECT_EQ(table[1], 0xFF8000u);
    EXPECT_EQ(table[2], 0xFF8000u);
    EXPECT_EQ(table[3], 0xFF8000u);
    EXPECT_EQ(table[4], 0xA0B1C2u);
    EXPECT_EQ(table[5], 0xA0B1C2u); // missing entries keep the colour before them
    EXPECT_EQ(table[15], 0xA0B1C2u);

    // Only the table is changed, not the entry colors.c07, so the new colour reaches the file only
    // if Save copies the table into the entries first. All sixteen are then written in lower case,
    // including those the file never had.
    store.customColours()[7] = 0x0000FF;
    ASSERT_TRUE(store.Save());
    CCfgContainter reread(dir.file("kvb.cfg"));
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(valueOr(reread, "colors", "c00"), "ffffff");
    EXPECT_EQ(valueOr(reread, "colors", "c04"), "a0b1c2");
    EXPECT_EQ(valueOr(reread, "colors", "c07"), "0000ff");
    EXPECT_EQ(valueOr(reread, "colors", "c15"), "a0b1c2");
}

TEST(CfgContainter, SaveWritesScrambledBytesAndFailsWithoutChangingMemory) {
    TestDir dir;
    CCfgContainter cfg(dir.file("t.ttp"));
    cfg.Set("general", "predefined", "1");
    ASSERT_TRUE(cfg.Save());
    // Read without unscrambling, to compare the very bytes on disk.
    Result<std::string> raw = readPlainFile(dir.file("t.ttp"));
    ASSERT_TRUE(raw.ok());
    EXPECT_EQ(raw.value(), scrambleText("general.predefined=1\r\n"));

    // The parent folders do not exist, so the write must fail while the entry stays in memory.
    CCfgContainter unwritable(dir.file("no/such/folder/t.ttp"));
    unwritable.Set("a", "b", "c");
    EXPECT_FALSE(unwritable.Save());
    EXPECT_EQ(valueOr(unwritable, "a", "b"), "c");
}

} // namespace
} // namespace twk
