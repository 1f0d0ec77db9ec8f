#include "designer/publish/curl_ftp_client.h"
#include "designer/settings/password_protection.h"

#include "common/atomic_file.h"
#include "designer/publish/ftp_test_server_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace twk {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF as it is, which the line-end checks rely on. A file that can't be opened
// reads as an empty string, so comparing with non-empty text also proves the file exists.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

class CurlFtpClientTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server_.running()); }

    FtpLogin login(const std::string& password) const {
        return FtpLogin{
            "127.0.0.1", server_.port(), server_.user(), password, true, ConnectionKind::ftp, ""};
    }

    // Options restart the server first, and the login is built only afterwards, so it takes the
    // port and password the server has then.
    void connect(const std::vector<std::string>& options = {}) {
        if (!options.empty()) {
            ASSERT_TRUE(server_.restart(options));
        }
        ASSERT_TRUE(client_.openSession({"KV FTP Client", 30000}));
        Status connected = client_.connect(login(server_.password()));
        ASSERT_TRUE(connected) << connected.error();
    }

    // Folders get a trailing slash and the names are sorted, so tests don't depend on the server's
    // listing order. A failed listing is recorded as a test failure and gives an empty result.
    std::vector<std::string> names() {
        Result<std::vector<RemoteEntry>> entries = client_.list();
        EXPECT_TRUE(entries) << (entries ? "" : entries.error());
        std::vector<std::string> result;
        for (const RemoteEntry& entry : entries ? entries.value() : std::vector<RemoteEntry>{}) {
            result.push_back(entry.name + (entry.isFolder ? "/" : ""));
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    // The server is declared before the client, so it is destroyed after it and is still there
    // while the client closes its connection.
    FtpTestServer server_;
    TestDir local_;
    CurlFtpClient client_{ServerTrust(defaultKeyFolder())};
};

// The names are chosen for URL building: a space, and a '#' that would start a fragment if it were
// not escaped.
TEST_F(CurlFtpClientTest, WorksInFoldersOnOneControlConnection) {
    connect();
    ASSERT_TRUE(client_.createFolder("my site"));
    ASSERT_TRUE(client_.changeFolder("my site"));
    ASSERT_TRUE(client_.createFolder("sub"));
    ASSERT_TRUE(client_.changeFolder("sub"));
    ASSERT_TRUE(client_.putBytes("deep", "d#1.txt"));
    // Going up from sub and then to "." must leave the client in "my site", so page.htm has to
    // land beside sub and not inside it.
    ASSERT_TRUE(client_.changeFolder(".."));
    ASSERT_TRUE(client_.changeFolder("."));
    ASSERT_TRUE(writeFileAtomically(local_.file("page.htm"), "<p>\r\nx\r\n"));
    ASSERT_TRUE(client_.putFile(local_.file("page.htm"), "page.htm", TransferType::binary));
    EXPECT_EQ(names(), (std::vector<std::string>{"page.htm", "sub/"}));
    EXPECT_EQ(readFile(server_.root() / "my site" / "sub" / "d#1.txt"), "deep");
    EXPECT_EQ(readFile(server_.root() / "my site" / "page.htm"), "<p>\r\nx\r\n");

    ASSERT_TRUE(client_.changeFolder("sub"));
    ASSERT_TRUE(client_.deleteFile("d#1.txt"));
    ASSERT_TRUE(client_.changeFolder(".."));
    ASSERT_TRUE(client_.removeFolder("sub"));
    EXPECT_EQ(names(), (std::vector<std::string>{"page.htm"}));
    // One USER for the whole run shows that folder changes, transfers and listings all shared a
    // single log-in.
    EXPECT_EQ(server_.commandCount("USER"), 1);

    // The file has 8 bytes and the limit is 4, so the call succeeds with the first four. A limit
    // on a file cuts it, while a listing past its limit fails.
    Result<std::string> fetched = client_.getFile("page.htm", 4);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched.value(), "<p>\r");
}

// The server stores an ASCII file with its own line ends (LF), so what it stored shows that
// each line end crossed the wire as exactly one CR LF.
TEST_F(CurlFtpClientTest, AsciiTransfersSendOneCrLfPerLineEnd) {
    connect();
    // Many lines cross the reader's buffer boundaries, with a CR LF split between two reads.
    const std::pair<std::string, std::string> cases[] = {
        {"<p>\r\nx\r\n", "<p>\nx\n"},
        {"a\nb", "a\nb"},
        {"cr\ronly\rx", "cr\ronly\rx"},
        {repeat("line\r\n", 50000), repeat("line\n", 50000)},
    };
    // A bare LF must gain a CR, an existing CR LF must not gain a second one, and a lone CR must
    // pass unchanged. The last case sends 300000 local bytes and is stored as 250000. The trace
    // shows 12 characters at most, to keep that case's messages short.
    for (const auto& [local, stored] : cases) {
        SCOPED_TRACE(local.substr(0, 12));
        ASSERT_TRUE(writeFileAtomically(local_.file("t.css"), local));
        ASSERT_TRUE(client_.putFile(local_.file("t.css"), "t.css", TransferType::ascii));
        EXPECT_EQ(readFile(server_.root() / "t.css"), stored);
    }
}

TEST_F(CurlFtpClientTest, FailuresCarryTheServerReplyAndChangeNothing) {
    connect();
    ASSERT_TRUE(client_.createFolder("a"));
    ASSERT_TRUE(client_.changeFolder("a"));
    Status missing = client_.changeFolder("missing");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("550"), std::string::npos) << missing.error();
    // The failed change must leave the current folder as it was, so this upload still goes into
    // "a".
    ASSERT_TRUE(client_.putBytes("x", "still-in-a"));
    EXPECT_TRUE(fs::exists(server_.root() / "a" / "still-in-a"));

    EXPECT_FALSE(client_.deleteFile("nothing-here"));
    EXPECT_FALSE(client_.getFile("nothing-here", 4));
    EXPECT_FALSE(client_.putFile(local_.file("no-such-file"), "x", TransferType::binary));
    EXPECT_FALSE(client_.removeFolder("nothing-here"));
}

TEST_F(CurlFtpClientTest, RefusesNamesThatWouldSplitACommand) {
    connect();
    ASSERT_TRUE(client_.putBytes("keep", "keep.htm"));
    // The first name would end its command early and start a DELE of its own. The others are a
    // path, the parent folder and nothing at all; ".." is valid for changeFolder but not as a name
    // to delete, create or upload.
    for (const std::string name : {"x\r\nDELE keep.htm", "a/b", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(client_.deleteFile(name));
        EXPECT_FALSE(client_.createFolder(name));
        EXPECT_FALSE(client_.putBytes("y", name));
    }
    EXPECT_FALSE(client_.changeFolder("x\nRMD y"));
    EXPECT_TRUE(fs::exists(server_.root() / "keep.htm"));
    // A count of zero shows that the names were refused before anything was sent, even by
    // deleteFile.
    EXPECT_EQ(server_.commandCount("DELE"), 0);
}

// The error must carry the server's 530 reply but not the password, and a refused log-in must
// leave the client unconnected.
TEST_F(CurlFtpClientTest, WrongPasswordIsRefusedWithoutShowingIt) {
    ASSERT_TRUE(client_.openSession({"KV FTP Client", 30000}));
    Status refused = client_.connect(login("not the password"));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("530"), std::string::npos) << refused.error();
    EXPECT_EQ(refused.error().find("not the password"), std::string::npos);
    EXPECT_FALSE(client_.isConnected());
}

// Without MLSD the client has to read LIST's text lines, where a name containing a space must
// still come out whole.
TEST_F(CurlFtpClientTest, ListsWithListWhenTheServerHasNoMlsd) {
    connect({"--no-mlsd"});
    ASSERT_TRUE(client_.createFolder("dir one"));
    ASSERT_TRUE(client_.putBytes("12345", "file two.htm"));
    Result<std::vector<RemoteEntry>> entries = client_.list();
    ASSERT_TRUE(entries) << entries.error();
    ASSERT_EQ(entries.value().size(), 2u);
    for (const RemoteEntry& entry : entries.value()) {
        EXPECT_EQ(entry.isFolder, entry.name == "dir one") << entry.name;
        if (!entry.isFolder) {
            EXPECT_EQ(entry.name, "file two.htm");
            EXPECT_EQ(entry.size, 5);
        }
    }
}

TEST(CurlFtpClientListing, AListingPastTheBoundFails) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--no-mlsd"}}) {
        SCOPED_TRACE(options.empty() ? "MLSD" : "LIST");
        FtpTestServer server;
        ASSERT_TRUE(server.running());
        if (!options.empty()) {
            ASSERT_TRUE(server.restart(options));
        }
        // The names alone take 1110 bytes (10 of 27 and 30 of 28), so either listing format passes
        // the 1000 byte bound and stays far below 100000.
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(writeFileAtomically(
                (server.root() / ("page-with-a-long-name-" + std::to_string(i) + ".htm")).string(),
                "x"));
        }
        const FtpLogin login{
            "127.0.0.1", server.port(), server.user(), server.password(), true, ConnectionKind::ftp,
            ""};
        CurlFtpClient roomy(ServerTrust(defaultKeyFolder()), 100000);
        ASSERT_TRUE(roomy.openSession({"KV FTP Client", 30000}));
        ASSERT_TRUE(roomy.connect(login));
        Result<std::vector<RemoteEntry>> all = roomy.list();
        ASSERT_TRUE(all) << all.error();
        EXPECT_EQ(all.value().size(), 40u);

        CurlFtpClient bounded(ServerTrust(defaultKeyFolder()), 1000);
        ASSERT_TRUE(bounded.openSession({"KV FTP Client", 30000}));
        ASSERT_TRUE(bounded.connect(login));
        // The call must fail as a whole; a shortened list would look like a folder with fewer
        // files.
        Result<std::vector<RemoteEntry>> cut = bounded.list();
        ASSERT_FALSE(cut);
        EXPECT_EQ(cut.error(), "the folder listing is longer than 1000 bytes");
    }
}

TEST_F(CurlFtpClientTest, ActiveModeTransfers) {
    ASSERT_TRUE(client_.openSession({"KV FTP Client", 30000}));
    FtpLogin active = login(server_.password());
    active.passive = false;
    ASSERT_TRUE(client_.connect(active));
    ASSERT_TRUE(client_.putBytes("active", "a.txt"));
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt"}));
    // Neither passive command may be sent, which proves that the data connections were active
    // ones.
    EXPECT_EQ(server_.commandCount("EPSV") + server_.commandCount("PASV"), 0);
}

} // namespace
} // namespace twk
