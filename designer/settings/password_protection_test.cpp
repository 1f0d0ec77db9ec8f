/*
 * Checks the sealed password form, its key file and the settings store's use of both, with real
 * files wherever a key or a store is involved. The tests go from PasswordProtector alone, over the
 * folder chosen from the environment, to stores that are saved and loaded again. Two protectors or
 * stores can read each other's sealed values only when they are given the same key folder.
 */
#include "designer/settings/password_protection.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "common/scrambled_file.h"
#include "designer/settings/cfg_container.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace twk {
namespace {

// The mask drops the file type bits, so a folder's 040700 compares equal to 0700.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::string fileText(const std::string& path) {
    // Reads the settings file unscrambled; a search of the raw bytes for a clear password would
    // prove nothing.
    Result<std::string> text = readScrambledFile(path);
    EXPECT_TRUE(text.ok());
    return text ? text.value() : std::string();
}

TEST(PasswordProtection, ProtectsWithAPrivateKeyFile) {
    TestDir dir;
    std::string keys = dir.file("config/tarnwick");
    PasswordProtector protector(keys);

    Result<std::string> sealed = protector.protect("s3cret pass");
    ASSERT_TRUE(sealed.ok()) << sealed.error();
    EXPECT_TRUE(sealed.value().starts_with(protectedPasswordPrefix));
    EXPECT_EQ(sealed.value().find("s3cret"), std::string::npos);
    EXPECT_EQ(modeOf(keys), 0700u);
    EXPECT_EQ(modeOf(keys + "/" + std::string(passwordKeyFileName)), 0600u);

    Result<std::string> clear = protector.reveal(sealed.value());
    ASSERT_TRUE(clear.ok()) << clear.error();
    EXPECT_EQ(clear.value(), "s3cret pass");

    // Each protection takes a fresh nonce.
    EXPECT_NE(protector.protect("s3cret pass").value(), sealed.value());
    // A clear value comes back as it is; an empty password stays empty.
    EXPECT_EQ(protector.reveal("plain").value(), "plain");
    EXPECT_EQ(protector.protect("").value(), "");
}

TEST(PasswordProtection, RefusesValuesItCannotOpen) {
    TestDir dir;
    PasswordProtector mine(dir.file("mine"));
    PasswordProtector other(dir.file("other"));
    std::string sealed = mine.protect("pw").value();

    EXPECT_FALSE(other.reveal(sealed).ok()); // no key at all
    // Sealing any text makes the other key, so the next check meets a wrong key and no longer a
    // missing one.
    ASSERT_TRUE(other.protect("x").ok());
    EXPECT_FALSE(other.reveal(sealed).ok()); // another key

    std::string tampered = sealed;
    // "pw" seals to 24 + 16 + 2 = 42 bytes, which base64 writes as 56 characters without padding.
    // The last character therefore carries data, and changing it alters the box.
    tampered.back() = tampered.back() == 'A' ? 'B' : 'A';
    EXPECT_FALSE(mine.reveal(tampered).ok());
    EXPECT_FALSE(mine.reveal(std::string(protectedPasswordPrefix) + "!!").ok());

    ASSERT_TRUE(writeFileAtomically(dir.file("mine/") + std::string(passwordKeyFileName), "short"));
    EXPECT_FALSE(mine.reveal(sealed).ok());
}

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    // Keeps the name pointer, so the name must outlive the object, as the literals here do. The
    // old value is copied, since setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        old_ = had_ ? old : "";
        ::setenv(name, value, 1);
    }
    // A variable that was unset is removed again and not left empty, which other code could tell
    // apart.
    ~ScopedEnv() {
        if (had_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    bool had_;
    std::string old_;
};

TEST(PasswordProtection, DefaultKeyFolderFollowsTheEnvironment) {
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(defaultKeyFolder(), "/tmp/cfg/tarnwick");
    }
    // The inner scope has restored the variable by now. A relative folder is passed over, and the
    // one under HOME is expected.
    ScopedEnv relative("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(defaultKeyFolder(), "/home/someone/.config/tarnwick");
}

TEST(PasswordProtection, SettingsStoreProtectsAClearPasswordAtSave) {
    TestDir dir;
    ASSERT_TRUE(writeFileAtomically(dir.file("kvb.cfg"),
                                    scrambleText("ftpc.pwd=old clear\r\nftpc.user=me\r\n")));
    CCfgContainter store = CCfgContainter::settingsStore(dir.file("keys"));
    ASSERT_TRUE(store.Load(dir.path().string()));
    EXPECT_EQ(ftpPasswordForTransfer(store).value(), "old clear");

    ASSERT_TRUE(store.Save());
    std::string saved = fileText(dir.file("kvb.cfg"));
    EXPECT_EQ(saved.find("old clear"), std::string::npos);
    EXPECT_NE(saved.find("ftpc.pwd=" + std::string(protectedPasswordPrefix)), std::string::npos);

    // A second store with the same key folder has to open what the first one sealed.
    CCfgContainter reread = CCfgContainter::settingsStore(dir.file("keys"));
    ASSERT_TRUE(reread.Load(dir.path().string()));
    EXPECT_EQ(ftpPasswordForTransfer(reread).value(), "old clear");

    ASSERT_TRUE(storeFtpPassword(reread, "new one"));
    // Sealed at once, without waiting for Save.
    EXPECT_TRUE(PasswordProtector::isProtected(*reread.Get("ftpc", "pwd")));
    EXPECT_EQ(ftpPasswordForTransfer(reread).value(), "new one");
}

TEST(PasswordProtection, PasswordIsLeftOutWhenItCannotBeProtected) {
    TestDir dir;
    // The key folder's place is taken by a file, so no key can be made.
    ASSERT_TRUE(writeFileAtomically(dir.file("blocked"), "x"));
    CCfgContainter store = CCfgContainter::settingsStore(dir.file("blocked/keys"));
    store.setPath(dir.file("kvb.cfg"));
    store.Set("ftpc", "pwd", "typed");
    store.Set("ftpc", "user", "me");
    // Save reports the failure yet still writes the other entries; only the password is missing
    // from the file.
    EXPECT_FALSE(store.Save());
    std::string saved = fileText(dir.file("kvb.cfg"));
    EXPECT_EQ(saved.find("typed"), std::string::npos);
    EXPECT_NE(saved.find("ftpc.user=me"), std::string::npos);
}

TEST(PasswordProtection, MissingOrEmptyPasswordIsEmpty) {
    TestDir dir;
    CCfgContainter store = CCfgContainter::settingsStore(dir.file("keys"));
    EXPECT_EQ(ftpPasswordForTransfer(store).value(), "");
    // An entry that is present but empty has to give the same result as a missing one.
    store.Set("ftpc", "pwd", "");
    EXPECT_EQ(ftpPasswordForTransfer(store).value(), "");
    store.setPath(dir.file("kvb.cfg"));
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(std::filesystem::exists(dir.file("keys"))); // no key made for nothing
}

} // namespace
} // namespace twk
