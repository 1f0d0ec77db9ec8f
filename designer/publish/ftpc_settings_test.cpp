/*
 * Checks how the ftpc section becomes upload settings: plain values, flags with their defaults,
 * and the password in protected, clear and unreadable form. Each test keeps its stores under a
 * temporary folder of its own.
 */
#include "designer/publish/ftpc_settings.h"

#include "common/folder_test_support.h"
#include "designer/settings/cfg_container.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

TEST(FtpcSettings, ReadsTheSectionAndRevealsTheProtectedPassword) {
    TestDir keys;
    CCfgContainter store = CCfgContainter::settingsStore(keys.path().string());
    store.Set("ftpc", "server", "ftp.example.com");
    store.Set("ftpc", "user", "anna");
    store.Set("ftpc", "root", "htdocs\\site");
    store.Set("ftpc", "passiveMode", "0");
    ASSERT_TRUE(storeFtpPassword(store, "s3cret pass"));
    // Makes sure that the store holds a protected form; otherwise the comparison further down
    // would prove nothing about revealing it.
    ASSERT_NE(*store.Get("ftpc", "pwd"), "s3cret pass");

    Result<UploadSettings> settings = readFtpSettings(store, "/site/html");
    ASSERT_TRUE(settings) << settings.error();
    EXPECT_EQ(settings.value().server, "ftp.example.com");
    EXPECT_EQ(settings.value().user, "anna");
    EXPECT_EQ(settings.value().password, "s3cret pass");
    EXPECT_EQ(settings.value().root, "htdocs\\site");
    EXPECT_FALSE(settings.value().passive);
    EXPECT_TRUE(settings.value().onlyNewer); // missing means on
    EXPECT_EQ(settings.value().localFolder, "/site/html");
}

// One store goes through three states: a clear password, a protected one that belongs to another
// store, and the latter with a password given by the caller.
TEST(FtpcSettings, AcceptsAClearPasswordAndRefusesOneThatCannotBeOpened) {
    TestDir keys;
    CCfgContainter store = CCfgContainter::settingsStore(keys.file("mine"));
    store.Set("ftpc", "pwd", "from an old file");
    store.Set("ftpc", "onlynewer", "0");
    Result<UploadSettings> settings = readFtpSettings(store, "html");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings.value().password, "from an old file");
    EXPECT_FALSE(settings.value().onlyNewer);

    CCfgContainter other = CCfgContainter::settingsStore(keys.file("other"));
    ASSERT_TRUE(storeFtpPassword(other, "pw"));
    // Moves the protected text into a store opened on a different path, where it cannot be
    // revealed. Reading must then fail rather than pass the protected text on as the password.
    store.Set("ftpc", "pwd", *other.Get("ftpc", "pwd"));
    EXPECT_FALSE(readFtpSettings(store, "html"));
    // A password given instead is used without opening the stored one.
    Result<UploadSettings> given = readFtpSettings(store, "html", "given");
    ASSERT_TRUE(given);
    EXPECT_EQ(given.value().password, "given");
}

} // namespace
} // namespace twk
