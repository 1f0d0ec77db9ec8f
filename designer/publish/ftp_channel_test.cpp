/*
 * Drives a channel against a fake client and a scripted prompter, with no network or user. The
 * fake plans failures per kind of action and records what reaches it, so tests compare its calls
 * line by line to see when the channel reconnects, walks back to its folder or leaves the
 * connection alone. The expected message and the abort flag show how a failure ended. Two table
 * tests check the path functions alone.
 */
#include "designer/publish/ftp_channel.h"

#include "designer/publish/fake_ftp_client_test_support.h"
#include "designer/shell/prompter_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace twk {
namespace {

using ::testing::ElementsAre;

// The form of report(): an error title and the information icon.
MessageRequest ftpError(std::string text) {
    return {std::move(text), "FTP Error", MessageIcon::information, MessageButtons::ok};
}

// The form of showPlain(), which connect() uses when it gives up: no icon, and the application's
// title.
MessageRequest plain(std::string text) {
    return {std::move(text), "Korvala Tarnwick", MessageIcon::none, MessageButtons::ok};
}

class FtpChannelTest : public ::testing::Test {
  protected:
    FtpChannelTest() { channel_.setLogin("ftp.example.com", "www", "anna", "s3cret", true); }

    FakeFtpClient client_;
    ScriptedPrompter prompter_;
    std::atomic<int> abort_{0};
    // Declared last because it holds references to the three members above.
    FtpChannel channel_{client_, prompter_, abort_};
};

// The rows include ".." in the log-in folder, which must leave the path empty.
TEST(FtpChannelTracking, FollowsFolderChanges) {
    const struct {
        std::string before, component, after;
    } cases[] = {
        {"", "www", "/www"},
        {"/www", "_twg", "/www/_twg"},
        {"/www/_twg", "..", "/www"},
        {"/www", "..", ""},
        {"", "..", ""},
        {"/www", ".", "/www"},
        {"/www", "", "/www"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trackedFolderAfter(c.before, c.component), c.after)
            << c.before << " + " << c.component;
    }
}

// Equal paths must give no steps; moving to the current folder then sends no folder change.
TEST(FtpChannelTracking, StepsLeadUpToTheCommonPartThenDown) {
    using Steps = std::vector<std::string>;
    const struct {
        std::string from, to;
        Steps steps;
    } cases[] = {
        {"", "/www/_twg", {"www", "_twg"}},
        {"/www/_twg", "/www/_twt", {"..", "_twt"}},
        {"/www/userfiles/a/b", "/www", {"..", "..", ".."}},
        {"/www", "/www", {}},
        // A shared beginning of a name is no shared folder.
        {"/www/user", "/www/userfiles", {"..", "userfiles"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stepsBetween(c.from, c.to), c.steps) << c.from << " -> " << c.to;
    }
}

// The failed list keeps the connection and the folder, so the second call goes on from "/www/_twg"
// with "cd .." and "cd _twt", without a second connect.
TEST_F(FtpChannelTest, ListingAtAFolderThatFailsAsksNothingAndLeavesTheRunGoing) {
    client_.failNext("list", 1);
    EXPECT_FALSE(channel_.tryListAt("/www/_twg"));
    EXPECT_EQ(abort_.load(), 0);
    EXPECT_EQ(channel_.trackedFolder(), "/www/_twg");
    client_.listings["/www/_twt"] = {{"a.htm", false, 3}};
    std::optional<std::vector<RemoteEntry>> listed = channel_.tryListAt("/www/_twt");
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0].name, "a.htm");
    EXPECT_THAT(client_.calls,
                ElementsAre("session KV FTP Client 30000",
                            "connect ftp.example.com:0 anna s3cret passive", "cd www", "cd _twg",
                            "list /www/_twg", "cd ..", "cd _twt", "list /www/_twt"));
}

// connect(), changeFolder() and putFile() all ask for a connection, yet the log has a single
// connect line.
TEST_F(FtpChannelTest, ConnectsOnceWithTheLoginAndKeepsTheConnection) {
    ASSERT_TRUE(channel_.connect());
    ASSERT_TRUE(channel_.changeFolder("www/_twg"));
    ASSERT_TRUE(channel_.putFile("/site/a.htm", "a.htm", TransferType::ascii));
    EXPECT_EQ(channel_.trackedFolder(), "/www/_twg");
    EXPECT_THAT(client_.calls, ElementsAre("session KV FTP Client 30000",
                                           "connect ftp.example.com:0 anna s3cret passive",
                                           "cd www", "cd _twg", "put a.htm ascii"));
}

TEST_F(FtpChannelTest, RetriesOnAFreshConnectionInTheTrackedFolder) {
    ASSERT_TRUE(channel_.changeFolder("www"));
    ASSERT_TRUE(channel_.changeFolder("_twt"));
    client_.calls.clear();
    // Two failures stay one below the limit of three, so the third put succeeds and the run goes
    // on.
    client_.failNext("put", 2, "426 lost");
    EXPECT_TRUE(channel_.putFile("/site/p.jpg", "p.jpg", TransferType::binary));
    // After each disconnect the whole path is walked again, "cd www" and "cd _twt", before the
    // put. No session line appears, because the session stays open.
    EXPECT_THAT(client_.calls, ElementsAre("put p.jpg binary", "disconnect",
                                           "connect ftp.example.com:0 anna s3cret passive",
                                           "cd www", "cd _twt", "put p.jpg binary", "disconnect",
                                           "connect ftp.example.com:0 anna s3cret passive",
                                           "cd www", "cd _twt", "put p.jpg binary"));
    EXPECT_EQ(abort_.load(), 0);
}

TEST_F(FtpChannelTest, ThirdFailureIsReportedOnceAndAborts) {
    const struct {
        std::string verb;
        std::function<bool(FtpChannel&)> operation;
        std::string systemText;
        std::string message;
    } cases[] = {
        {"put", [](FtpChannel& c) { return c.putFile("/l/x.htm", "x.htm", TransferType::ascii); },
         "553 no room", "Error while sending file 'x.htm'\n553 no room"},
        {"delete", [](FtpChannel& c) { return c.deleteFile("old.htm"); }, "",
         "Fatal: access denied or connection lost.\nError while removing file 'old.htm'"},
        {"list", [](FtpChannel& c) { return c.list().has_value(); }, "451 busy",
         "Error while FtpFindFile '/www'\n451 busy"},
        // Each retry first returns to /www, so this case starts in the log-in folder.
        {"cd", [](FtpChannel& c) { return c.changeFolder("gone"); }, "550 no",
         "Error while changing to folder ''\n550 no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb);
        FakeFtpClient client;
        ScriptedPrompter prompter;
        std::atomic<int> abort{0};
        FtpChannel channel(client, prompter, abort);
        // An empty root and no port make the connect line "connect h:0 u p passive", which is
        // counted below.
        channel.setLogin("h", "", "u", "p", true);
        if (c.verb != "cd") {
            ASSERT_TRUE(channel.changeFolder("www"));
        }
        // Planned after the folder change, so that the three failures fall on the three attempts
        // of the operation itself.
        client.failNext(c.verb, 3, c.systemText);
        prompter.expectMessage(ftpError(c.message), Answer::ok);
        EXPECT_FALSE(c.operation(channel));
        EXPECT_EQ(abort.load(), 1);
        EXPECT_FALSE(client.isConnected());
        // One connect serves the first attempt and two follow failed ones; after the third failure
        // the abort flag prevents a fourth.
        EXPECT_EQ(std::count(client.calls.begin(), client.calls.end(), "connect h:0 u p passive"),
                  3);
        // Once aborted, nothing reaches the server any more.
        std::size_t callsBefore = client.calls.size();
        EXPECT_FALSE(channel.putFile("/l/y", "y", TransferType::binary));
        EXPECT_FALSE(channel.tryChangeFolder("z"));
        EXPECT_FALSE(channel.createFolder("z"));
        EXPECT_EQ(client.calls.size(), callsBefore);
    }
}

// The rows fail at different stages: the connect with and without a system text, the session
// before it, and the address, for which "none" plans no failure of an action.
TEST_F(FtpChannelTest, ConnectGivesUpAfterThreeAttemptsWithItsOwnMessage) {
    const struct {
        std::string verb;
        std::string systemText;
        std::string server;
        std::string message;
    } cases[] = {
        {"connect", "Failed to connect to host", "ftp.example.com",
         "Failed to connect to host\r\nAlso: make sure your modem is turn on and there is an "
         "active line available."},
        {"connect", "", "ftp.example.com",
         "An exception occurred when attempting to create an FTP connection.\r\n  Please check "
         "your internet configuration and make sure your environment\r\n is set up with "
         "WININET.DLL in the path."},
        {"session", "", "ftp.example.com",
         "Cannot open an Internet Session.  Please check your internet configuration."},
        {"none", "", "http://example.com", "Please enter a valid FTP URL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        FakeFtpClient client;
        ScriptedPrompter prompter;
        std::atomic<int> abort{0};
        FtpChannel channel(client, prompter, abort);
        channel.setLogin(c.server, "", "u", "p", true);
        client.failNext(c.verb, 3, c.systemText);
        // One message is expected for three failures.
        prompter.expectMessage(plain(c.message), Answer::ok);
        EXPECT_FALSE(channel.connect());
        EXPECT_EQ(abort.load(), 1);
        // Giving up closes the session too, not just the connection.
        EXPECT_FALSE(client.hasSession());
    }
}

TEST_F(FtpChannelTest, ReconnectThatCannotReturnToTheTrackedFolderFails) {
    ASSERT_TRUE(channel_.changeFolder("www/_twg"));
    // Dropped behind the channel's back: it still tracks "/www/_twg" and has to return there.
    client_.disconnect();
    // One failure per attempt, since the walk back stops at its first component, "www".
    client_.failNext("cd", 3);
    prompter_.expectMessage(plain("Error while changing to folder '/www/_twg'"), Answer::ok);
    EXPECT_FALSE(channel_.connect());
    EXPECT_EQ(abort_.load(), 1);
}

TEST_F(FtpChannelTest, TryChangeFolderStopsAtTheFirstMissingComponentWithoutMessage) {
    ASSERT_TRUE(channel_.changeFolder("www"));
    client_.calls.clear();
    client_.failNext("cd", 1, "550 missing");
    EXPECT_FALSE(channel_.tryChangeFolder("new"));
    EXPECT_EQ(channel_.lastError(), "550 missing");
    EXPECT_EQ(channel_.trackedFolder(), "/www");
    // No disconnect and no second try: the connection stays open in "/www".
    EXPECT_THAT(client_.calls, ElementsAre("cd new"));
    EXPECT_EQ(abort_.load(), 0);
}

TEST_F(FtpChannelTest, RootTakesSlashesForBackslashes) {
    channel_.setLogin("h", "htdocs\\my site\\", "u", "p", false);
    // The slash at the end is kept; only the character is exchanged.
    EXPECT_EQ(channel_.root(), "htdocs/my site/");
}

} // namespace
} // namespace twk
