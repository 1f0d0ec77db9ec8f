/*
 * Runs whole uploads of a small site to a test FTP server and checks three things: the files on
 * the server's disk, its command log, and the texts and messages the run showed. The fixture
 * writes the local site, and each upload makes a new client and session, since a session makes one
 * run. The progress record starts afresh with each run, but the command log keeps growing, so a
 * test that looks at a later run notes the log's size first and reads from there. File dates and
 * the marker are set by hand to decide what counts as changed. The last test uses a fake client
 * with prepared listings instead of the server.
 */
#include "designer/publish/kv_inet_session.h"

#include "common/atomic_file.h"
#include "designer/publish/curl_ftp_client.h"
#include "designer/publish/fake_ftp_client_test_support.h"
#include "designer/publish/ftp_test_server_test_support.h"
#include "designer/publish/sync_rules.h"
#include "designer/settings/password_protection.h"
#include "designer/shell/prompter_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace twk {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Keeps the texts a run shows, in order. It has no lock of its own: in a parallel run it relies on
// the session making its progress calls one at a time, under progressLock_.
class RecordingProgress : public TransferProgress {
  public:
    void showStatus(const std::string& text) override {
        statuses.push_back(text);
        // The text is stored before the hook runs, so when the hook asks for an abort, the text
        // that triggered it is already the last status.
        if (onStatus) {
            onStatus(text);
        }
    }
    void showCounter(TransferCounter counter, const std::string& text) override {
        counters[counter].push_back(text);
    }
    // Looks the counter up with find because operator[] would add an empty list, and back() needs
    // an element. A counter that was never shown gives an empty string, which differs from a shown
    // "0".
    std::string last(TransferCounter counter) const {
        auto found = counters.find(counter);
        return found == counters.end() ? "" : found->second.back();
    }
    int countStatuses(const std::string& prefix) const {
        return static_cast<int>(std::count_if(statuses.begin(), statuses.end(),
                                              [&](auto& s) { return s.starts_with(prefix); }));
    }

    std::vector<std::string> statuses;
    std::map<TransferCounter, std::vector<std::string>> counters;
    std::function<void(const std::string&)> onStatus;
};

// Keeps every message and answers OK, for messages that hold details of the moment (a
// connection error names the milliseconds it took).
class RecordingPrompter : public Prompter {
  public:
    Answer message(const MessageRequest& request) override {
        messages.push_back(request);
        return Answer::ok;
    }
    FileDialogAnswer fileDialog(const FileDialogRequest&) override { return {}; }
    ColourAnswer chooseColour(const ColourRequest& request) override {
        return {false, request.initial, request.customColours};
    }
    FontAnswer chooseFont(const FontChoice& initial) override { return {false, initial}; }

    std::vector<MessageRequest> messages;
};

// A file that is missing or cannot be opened reads as an empty string, with no error. Binary mode
// keeps \r\n as it is, which the line-end checks depend on.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Removes each \r, whether or not a \n follows: "a\r\nb" becomes "a\nb", the form in which the
// test server stores an ASCII transfer.
std::string withoutCr(std::string text) {
    std::erase(text, '\r');
    return text;
}

// Every file below folder, by its path relative to folder, and every folder with a "/".
std::set<std::string> treeOf(const fs::path& folder) {
    std::set<std::string> names;
    // The recursive iterator throws on a missing folder, so that case gives an empty set. Two
    // missing folders therefore compare equal.
    if (!fs::exists(folder)) {
        return names;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // The "/" after a folder makes empty folders count in a comparison, and keeps a folder
        // apart from a file of the same name.
        names.insert(fs::relative(entry.path(), folder).string() +
                     (entry.is_directory() ? "/" : ""));
    }
    return names;
}

// Looks at the direct files of the folder and leaves subfolders out. Unlike treeOf, it throws when
// the folder does not exist.
std::set<std::string> filesOf(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

// Ten files to publish and one, under other/, that must stay behind. The binary samples hold
// line-end bytes that a text conversion would change. The GIF gives its length, 12, because the
// literal contains a zero byte at which a plain C string would end.
const std::map<std::string, std::string> siteFiles = {
    {"default.htm", "<html>\r\nentry\r\n</html>\r\n"},
    {"index.htm", "<html>\r\nindex\r\n</html>\r\n"},
    {"_twg/f10000.htm", "<html>\r\nplain home\r\n</html>\r\n"},
    {"_twg/gen.css", "body { margin: 0 }\r\n"},
    {"_twt/f10000.htm", "<html>\r\nscripted home\r\n</html>\r\n"},
    {"_twt/gen.css", "body { margin: 0 }\r\n"},
    {"_twt/menu.js", "var menu = 1;\r\n"},
    {"userfiles/logo.gif", std::string("GIF89a\r\n\x00\x01\r\n", 12)},
    {"userfiles/pics/p1.jpg", std::string("\xff\xd8\r\n\xff\xd9", 6)},
    {"userfiles/pics/thumbs/t1.jpg", std::string("\xff\xd8\n\xff\xd9", 5)},
    {"other/notes.txt", "a folder the upload leaves alone"},
};

// GoogleTest builds a new fixture for each test, so no files, log entries or markers pass from one
// test to another.
class KvInetSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // server.
        ASSERT_TRUE(server_.running());
        for (const auto& [name, bytes] : siteFiles) {
            // An hour in the past puts the site files before the markers the tests write, the
            // oldest of which is 100 seconds old. A file counts as changed only after a test gives
            // it a later date.
            writeLocal(name, bytes, -3600);
        }
    }

    // Writes a local site file dated secondsFromNow.
    void writeLocal(const std::string& name, const std::string& bytes, int secondsFromNow) {
        fs::path path = html() / name;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(writeFileAtomically(path.string(), bytes));
        // The date has to be set after the write, because writing gives the file the current time.
        fs::last_write_time(path, fs::file_time_type::clock::now() +
                                      std::chrono::seconds(secondsFromNow));
    }

    // Writes straight into the folder the server serves, not over FTP, so the file leaves no STOR
    // in the command log and does not upset storedSince.
    void writeRemote(const std::string& name, const std::string& bytes) {
        fs::path path = server_.root() / name;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(writeFileAtomically(path.string(), bytes));
    }

    fs::path html() const { return site_.path() / "html"; }

    UploadSettings settings(const std::string& root = "") const {
        // The inner braces fill the FtpFields base up to passive and onlyNewer, both true. The
        // connection kind and the number of connections keep their defaults.
        return {{server_.address(), server_.user(), server_.password(), root, true, true}, html()};
    }

    // One run as the transfer dialog makes it (parallel: over settings.connections
    // connections); true when it failed.
    bool upload(Prompter& prompter, const UploadSettings& settings, bool parallel = false) {
        // Drops the statuses and counters of the run before, so checks after a second upload see
        // that upload alone. It also drops the old onStatus hook, which refers to a session that
        // no longer exists.
        progress_ = RecordingProgress();
        CurlFtpClient client{ServerTrust(defaultKeyFolder())};
        ParallelSender::MakeClient makeClient;
        // Left empty, makeClient gives a run without connections of their own for the files. When
        // set, each call hands over a separate client, as two connections cannot share one.
        if (parallel) {
            makeClient = [] {
                return std::make_unique<CurlFtpClient>(ServerTrust(defaultKeyFolder()));
            };
        }
        KvInetSession session(client, prompter, progress_, makeClient);
        // The hook holds a reference to the local session, so it may run only while this call
        // lasts. It must be set before session.upload, or an abort text shown early in the run
        // would be missed.
        progress_.onStatus = [&](const std::string& text) {
            if (abortAt_ && text == *abortAt_) {
                session.requestAbort();
            }
        };
        bool failed = session.upload(settings);
        session.close();
        return failed;
    }
    // The plain run: remote root as the log-in gives it, newer files only, one connection, and a
    // prompter for which no message was announced.
    bool upload() {
        ScriptedPrompter noPrompts;
        return upload(noPrompts, settings());
    }

    // The names of the files stored since command number `from` of the server's log.
    std::vector<std::string> storedSince(std::size_t from) const {
        std::vector<std::string> stored;
        std::vector<std::string> commands = server_.commands();
        for (std::size_t i = from; i < commands.size(); ++i) {
            if (commands[i].starts_with("STOR ")) {
                // Cuts off the five characters of "STOR ", so "STOR gen.css" gives "gen.css". The
                // client enters the folder first and stores by bare name, so the f10000.htm of
                // _twg and that of _twt look the same here. Tests that must tell them apart read
                // the files.
                stored.push_back(commands[i].substr(5));
            }
        }
        return stored;
    }

    std::optional<std::int64_t> remoteMarker(const fs::path& root) const {
        std::string bytes = readFile(root / "_kvb.ini");
        // The marker is four bytes, or reads as empty when the file is absent. EXPECT is used
        // because ASSERT returns without a value, which this return type does not allow.
        EXPECT_TRUE(bytes.empty() || bytes.size() == 4);
        return decodeUploadMarker(bytes);
    }

    // The remote tree below root equals the local site: the same names (in lower case) and
    // bytes (ASCII files with the server's line ends) in _twg, _twt and userfiles; every
    // local file of the root folder is there too.
    void expectRemoteMirrorsLocal(const fs::path& root) const {
        for (const char* folder : {"_twg", "_twt", "userfiles"}) {
            // Comparing whole trees catches stale remote files and folders as well as missing
            // ones.
            EXPECT_EQ(treeOf(root / folder), treeOf(html() / folder)) << folder;
        }
        // The expected bytes come from siteFiles, not from the local disk. A test that rewrites
        // one of these files has to check the contents itself, as this comparison would fail.
        for (const auto& [name, bytes] : siteFiles) {
            if (name.starts_with("other/")) {
                continue;
            }
            std::string expected =
                transferTypeFor(name) == TransferType::ascii ? withoutCr(bytes) : bytes;
            EXPECT_EQ(readFile(root / name), expected) << name;
        }
        EXPECT_FALSE(fs::exists(root / "other"));
    }

    FtpTestServer server_;
    TestDir site_;
    RecordingProgress progress_;
    // The exact status text at which upload asks for an abort; unset, the run is left alone.
    std::optional<std::string> abortAt_;
};

TEST_F(KvInetSessionTest, FirstUploadSendsEverythingAndWritesTheMarkerLast) {
    std::time_t before = std::time(nullptr);
    EXPECT_FALSE(upload());
    expectRemoteMirrorsLocal(server_.root());
    std::vector<std::string> stored = storedSince(0);
    EXPECT_EQ(stored.size(), 11u); // ten site files and the marker
    EXPECT_EQ(stored.back(), "_kvb.ini");
    std::optional<std::int64_t> marker = remoteMarker(server_.root());
    ASSERT_TRUE(marker);
    // The second before the run began.
    EXPECT_GE(*marker, before - 1);
    // The session dates the marker one second before its start. A run begun at second 1000 writes
    // 999, which is at least before - 1 and still below the current time, even if the run ends
    // within that same second.
    EXPECT_LT(*marker, std::time(nullptr));

    EXPECT_EQ(progress_.statuses.front(), "connecting...");
    EXPECT_EQ(progress_.statuses[1], "connected");
    EXPECT_EQ(progress_.countStatuses("sending file "), 10);
    // The files of the root folder come first, before those of _twg, _twt and userfiles.
    EXPECT_EQ(progress_.statuses[2], "sending file default.htm ...");
    // The counters add up local sizes, \r included, although the server stores the ASCII files
    // shorter. So the sum is taken from the contents as written here.
    std::int64_t bytes = 0;
    for (const auto& [name, content] : siteFiles) {
        bytes += name.starts_with("other/") ? 0 : static_cast<std::int64_t>(content.size());
    }
    EXPECT_EQ(progress_.last(TransferCounter::sent), groupedNumber(bytes));
    EXPECT_EQ(progress_.last(TransferCounter::total), groupedNumber(bytes));
    EXPECT_EQ(progress_.last(TransferCounter::skipped), "0");
    EXPECT_EQ(progress_.last(TransferCounter::removed), "0");
}

TEST_F(KvInetSessionTest, SecondUploadWithoutChangesSendsOnlyTheMarker) {
    ASSERT_FALSE(upload());
    // A marker one minute old is later than the files, which are an hour old, so they are skipped.
    // It is also old enough for the check against now - 5 to show that the marker was written
    // again.
    writeRemote("_kvb.ini", encodeUploadMarker(std::time(nullptr) - 60));
    std::size_t commandsBefore = server_.commands().size();
    EXPECT_FALSE(upload());
    EXPECT_THAT(storedSince(commandsBefore), ElementsAre("_kvb.ini"));
    EXPECT_GE(remoteMarker(server_.root()).value_or(0), std::time(nullptr) - 5);
    EXPECT_EQ(progress_.countStatuses("skipping file "), 10);
    EXPECT_EQ(progress_.countStatuses("sending file "), 0);
    EXPECT_THAT(progress_.statuses, ::testing::Contains("skipping file menu.js (up to date)"));
    EXPECT_EQ(progress_.last(TransferCounter::sent), "0");
    // Total is sent plus skipped, so with nothing sent the two texts must be equal.
    EXPECT_EQ(progress_.last(TransferCounter::total), progress_.last(TransferCounter::skipped));
    expectRemoteMirrorsLocal(server_.root());
}

// The conversation of a run with nothing to send: the marker is read before any folder is
// looked at, each folder is entered and listed once, a parent folder costs no command of its
// own, and the new marker is the only file stored, last.
TEST_F(KvInetSessionTest, SecondUploadWithoutChangesListsEachFolderOnceAndRewritesTheMarker) {
    ASSERT_FALSE(upload());
    writeRemote("_kvb.ini", encodeUploadMarker(std::time(nullptr) - 60));
    const std::size_t before = server_.commands().size();
    EXPECT_FALSE(upload());
    std::vector<std::string> run = server_.commands();
    // The log still holds the first run, and the list below has to match exactly, so those
    // commands are cut off first.
    run.erase(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(before));
    // Log-in and the set-up of each data connection are left out.
    std::erase_if(run, [](const std::string& command) {
        for (const char* verb : {"USER", "PASS", "PWD", "OPTS", "EPSV", "PASV", "TYPE", "QUIT"}) {
            if (command.starts_with(verb)) {
                return true;
            }
        }
        return false;
    });
    // The client names folders by absolute path once the log-in folder ("/") is known.
    EXPECT_THAT(run, ElementsAre("CWD /", "RETR _kvb.ini", "MLSD", "CWD /_twg", "MLSD", "CWD /_twt",
                                 "MLSD", "CWD /userfiles", "MLSD", "CWD /userfiles/pics", "MLSD",
                                 "CWD /userfiles/pics/thumbs", "MLSD", "CWD /", "STOR _kvb.ini"));
    EXPECT_EQ(server_.commandCount("USER"), 2); // one log-in per run
    EXPECT_GE(remoteMarker(server_.root()).value_or(0), std::time(nullptr) - 5);
}

TEST_F(KvInetSessionTest, OnlyTheChangedPageIsSentAndAllWhenNewerOnlyIsOff) {
    ASSERT_FALSE(upload());
    // A marker from 100 seconds ago; the page changed after it.
    writeRemote("_kvb.ini", encodeUploadMarker(std::time(nullptr) - 100));
    // Now - 50 lies after the marker at now - 100, and the other files lie at now - 3600, so this
    // page alone counts as changed.
    writeLocal("_twt/f10000.htm", "<html>\r\nchanged\r\n</html>\r\n", -50);
    std::size_t commandsBefore = server_.commands().size();
    EXPECT_FALSE(upload());
    EXPECT_THAT(storedSince(commandsBefore), ElementsAre("f10000.htm", "_kvb.ini"));
    // The log shows just "f10000.htm", a name that two folders have. The contents prove that the
    // _twt page was replaced and the _twg page left as it was.
    EXPECT_EQ(readFile(server_.root() / "_twt" / "f10000.htm"), "<html>\nchanged\n</html>\n");
    EXPECT_EQ(readFile(server_.root() / "_twg" / "f10000.htm"), "<html>\nplain home\n</html>\n");

    // A change in the very second the last run ended still counts as newer.
    writeLocal("_twg/gen.css", "p { margin: 1px }\r\n", 0);
    commandsBefore = server_.commands().size();
    // The marker of the last run lies one second before that run's start. If it began at second
    // 500, the marker says 499, and a file dated 500 is newer. The page sent in that run is dated
    // well before 499 and stays.
    EXPECT_FALSE(upload());
    EXPECT_THAT(storedSince(commandsBefore), ElementsAre("gen.css", "_kvb.ini"));

    UploadSettings everything = settings();
    everything.onlyNewer = false;
    commandsBefore = server_.commands().size();
    ScriptedPrompter noPrompts;
    EXPECT_FALSE(upload(noPrompts, everything));
    // With onlyNewer off the dates no longer matter: ten site files and the marker.
    EXPECT_EQ(storedSince(commandsBefore).size(), 11u);
}

TEST_F(KvInetSessionTest, StaleRemoteFilesGoExceptInTheRootFolder) {
    // Files directly in the root and in folders the upload does not walk are kept, because the
    // user may have put other things there. In _twg, _twt and userfiles, whatever has no local
    // counterpart goes.
    writeRemote("old.htm", "root keeps this");
    writeRemote("_twt/old.htm", "12345");
    writeRemote("_twg/old.htm", "123");
    writeRemote("userfiles/gone/deeper/x.gif", "1234567");
    writeRemote("userfiles/gone/y.gif", "12");
    writeRemote("elsewhere/untouched.txt", "not ours");
    EXPECT_FALSE(upload());
    EXPECT_EQ(readFile(server_.root() / "old.htm"), "root keeps this");
    EXPECT_FALSE(fs::exists(server_.root() / "_twt" / "old.htm"));
    EXPECT_FALSE(fs::exists(server_.root() / "_twg" / "old.htm"));
    EXPECT_FALSE(fs::exists(server_.root() / "userfiles" / "gone"));
    EXPECT_TRUE(fs::exists(server_.root() / "elsewhere" / "untouched.txt"));
    expectRemoteMirrorsLocal(server_.root());
    // 5 + 3 + 7 + 2 bytes, from the two old pages and the two files under userfiles/gone. The
    // files that stay, old.htm in the root and untouched.txt, add nothing.
    EXPECT_EQ(progress_.last(TransferCounter::removed), "17");
}

// Removals go over the parallel connections as sends do (in a run that sends nothing, those
// log in only to remove): the counter sums each once, a stale folder goes only after every
// file in it, and the marker is still stored last.
TEST_F(KvInetSessionTest, StaleFilesAreRemovedOverSeveralConnections) {
    ScriptedPrompter noPrompts;
    // This first run brings the server up to date, so the second one has nothing but removals and
    // the marker to do.
    ASSERT_FALSE(upload(noPrompts, settings(), true));
    const std::size_t before = server_.commands().size();
    std::int64_t stale = 0;
    for (int i = 1; i <= 12; ++i) {
        const std::string bytes(static_cast<std::size_t>(i), 'x');
        writeRemote("_twg/old" + std::to_string(i) + ".htm", bytes);
        writeRemote("userfiles/gone/g" + std::to_string(i) + ".gif", bytes);
        // Two files of i bytes each round, so 2 * (1 + 2 + ... + 12) = 156 bytes in all. Different
        // sizes make a file counted twice or left out show in the sum.
        stale += 2 * i;
    }
    EXPECT_FALSE(upload(noPrompts, settings(), true));
    expectRemoteMirrorsLocal(server_.root());
    EXPECT_FALSE(fs::exists(server_.root() / "userfiles" / "gone"));
    EXPECT_EQ(progress_.last(TransferCounter::removed), groupedNumber(stale));
    EXPECT_THAT(storedSince(before), ElementsAre("_kvb.ini"));

    const std::vector<std::string> commands = server_.commands();
    std::size_t lastDelete = 0;
    std::size_t removedFolder = 0;
    std::size_t marker = 0;
    int deletes = 0;
    int logins = 0;
    for (std::size_t i = before; i < commands.size(); ++i) {
        logins += commands[i].starts_with("USER ") ? 1 : 0;
        if (commands[i].starts_with("DELE ")) {
            lastDelete = i;
            ++deletes;
        }
        // Keeps the position of the last match. If the folder is never removed, this stays 0 and
        // the comparison with lastDelete below fails.
        removedFolder = commands[i] == "RMD gone" ? i : removedFolder;
        marker = commands[i] == "STOR _kvb.ini" ? i : marker;
    }
    // Twelve files in _twg and twelve in userfiles/gone.
    EXPECT_EQ(deletes, 24);
    // One log-in belongs to the walk itself, so more than one means that the parallel connections
    // were used.
    EXPECT_GT(logins, 1);
    EXPECT_GT(removedFolder, lastDelete);
    EXPECT_GT(marker, removedFolder);
    // Once the marker is stored, the connections may do no more than log out. A removal after it
    // would mean that the marker vouched for unfinished work.
    for (std::size_t i = marker + 1; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i], "QUIT");
    }
}

TEST_F(KvInetSessionTest, TemporaryFilesAndFoldersOfTheProgramsAreNeverPublished) {
    // The temporary names here are a dot, the file name, a dot and 16 hex digits, or lie in a
    // folder named .kvtwg- plus six characters.
    writeLocal(".index.htm.0123456789abcdef", "half-written page", -3600);
    writeLocal("_twt/.f10000.htm.fedcba9876543210", "half-written page", -3600);
    writeLocal("userfiles/.kvtwg-Ab12cD/f10000.htm.0123456789abcdef", "temporary", -3600);
    writeLocal("userfiles/pics/.kvtwg-xyz789/page.htm", "temporary", -3600);
    // Names of the same look that are not ours go up as usual.
    writeLocal("_twt/.htaccess", "deny", -3600);
    // Eight characters follow the dash here, not six, so this folder is an ordinary one and goes
    // up with its page.
    writeLocal("userfiles/.kvtwg-too-long/page.htm", "page", -3600);
    EXPECT_FALSE(upload());
    EXPECT_EQ(treeOf(server_.root() / "_twt"),
              (std::set<std::string>{".htaccess", "f10000.htm", "gen.css", "menu.js"}));
    // The full tree is compared so that a temporary folder created empty on the server would show
    // too.
    EXPECT_EQ(
        treeOf(server_.root() / "userfiles"),
        (std::set<std::string>{".kvtwg-too-long/", ".kvtwg-too-long/page.htm", "logo.gif", "pics/",
                               "pics/p1.jpg", "pics/thumbs/", "pics/thumbs/t1.jpg"}));
    EXPECT_FALSE(fs::exists(server_.root() / ".index.htm.0123456789abcdef"));
}

TEST_F(KvInetSessionTest, ANameDifferingOnlyInCaseIsNotTheSameFile) {
    ASSERT_FALSE(upload());
    // Names go up in lower case, so Extra.HTM is stored as extra.htm. The remote Extra.HTM is then
    // a different, stale file: it is removed from _twt and userfiles but kept in the root, where
    // nothing is removed.
    writeLocal("Extra.HTM", "root\r\n", -3600);
    writeLocal("_twt/Extra.HTM", "twt\r\n", -3600);
    writeLocal("userfiles/Photo.JPG", "jpg", -3600);
    writeRemote("Extra.HTM", "old root");
    writeRemote("_twt/Extra.HTM", "old twt");
    writeRemote("userfiles/Photo.JPG", "old jpg");
    // Even with a marker newer than every local file, the lower-case names are not there yet.
    writeRemote("_kvb.ini", encodeUploadMarker(std::time(nullptr)));
    EXPECT_FALSE(upload());
    EXPECT_EQ(filesOf(server_.root() / "_twt"),
              (std::set<std::string>{"extra.htm", "f10000.htm", "gen.css", "menu.js"}));
    EXPECT_EQ(readFile(server_.root() / "_twt" / "extra.htm"), "twt\n");
    EXPECT_EQ(readFile(server_.root() / "Extra.HTM"), "old root");
    EXPECT_EQ(readFile(server_.root() / "extra.htm"), "root\n");
    EXPECT_EQ(filesOf(server_.root() / "userfiles"),
              (std::set<std::string>{"logo.gif", "photo.jpg"}));
    // The three lower-case names are missing on the server and are sent although their dates are
    // older than the marker. The ten site files are skipped.
    EXPECT_EQ(progress_.countStatuses("sending file "), 3);
}

TEST_F(KvInetSessionTest, AMissingRootComponentIsCreatedOnlyWhenTheUserSaysYes) {
    // The root "site\www" is entered one component at a time. After a "no" to the first, the run
    // fails without asking about www and without creating or storing anything.
    ScriptedPrompter declining;
    declining.expectMessage({"Directory site does no exist. Create?", "directory not found",
                             MessageIcon::question, MessageButtons::yesNo},
                            Answer::no);
    EXPECT_TRUE(upload(declining, settings("site\\www")));
    EXPECT_TRUE(treeOf(server_.root()).empty());
    EXPECT_THAT(progress_.statuses, ElementsAre("connecting...", "connected"));

    ScriptedPrompter accepting;
    // One question for each missing component, outermost first, since www can only be created
    // inside site.
    for (const char* name : {"site", "www"}) {
        accepting.expectMessage({std::string("Directory ") + name + " does no exist. Create?",
                                 "directory not found", MessageIcon::question,
                                 MessageButtons::yesNo},
                                Answer::yes);
    }
    EXPECT_FALSE(upload(accepting, settings("site\\www")));
    expectRemoteMirrorsLocal(server_.root() / "site" / "www");
    EXPECT_TRUE(remoteMarker(server_.root() / "site" / "www"));
}

TEST_F(KvInetSessionTest, ARunCutOffByTheServerLeavesNoMarkerAndTheNextRunCompletes) {
    ASSERT_FALSE(upload());
    std::optional<std::int64_t> completeMarker = remoteMarker(server_.root());
    // A date 30 seconds ahead keeps these files newer than the first run's marker, even though
    // that run ended only a moment ago.
    writeLocal("default.htm", "<html>\r\nnew entry\r\n</html>\r\n", 30);
    writeLocal("index.htm", "<html>\r\nnew index\r\n</html>\r\n", 30);
    writeLocal("_twt/menu.js", "var menu = 2;\r\n", 30);

    // The server goes down once the first changed page has arrived.
    ASSERT_TRUE(server_.restart({"--exit-after-stor", "1"}));
    RecordingPrompter prompter;
    EXPECT_TRUE(upload(prompter, settings()));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Korvala Tarnwick");
    EXPECT_THAT(prompter.messages[0].text,
                ::testing::EndsWith("\r\nAlso: make sure your modem is turn on and there is an "
                                    "active line available."));
    // The cut-off run must leave the old marker in place. A new one would make the next run take
    // the files that never arrived for up to date.
    EXPECT_EQ(remoteMarker(server_.root()), completeMarker);

    ASSERT_TRUE(server_.restart());
    std::size_t commandsBefore = server_.commands().size();
    EXPECT_FALSE(upload());
    // default.htm goes up a second time although it had arrived before the cut, because it is
    // still newer than the old marker.
    EXPECT_THAT(storedSince(commandsBefore),
                ElementsAre("default.htm", "index.htm", "menu.js", "_kvb.ini"));
    EXPECT_EQ(readFile(server_.root() / "_twt" / "menu.js"), "var menu = 2;\n");
    // An empty optional compares less than any value, so a missing marker fails here as well.
    // Equality is allowed because runs may start within the same second.
    EXPECT_GE(remoteMarker(server_.root()), completeMarker);
}

TEST_F(KvInetSessionTest, ADroppedConnectionIsTakenUpAgain) {
    ASSERT_TRUE(server_.restart({"--drop-after-stor", "2"}));
    EXPECT_FALSE(upload());
    expectRemoteMirrorsLocal(server_.root());
    EXPECT_TRUE(remoteMarker(server_.root()));
    // One log-in at the start and one after the drop. The run carries on from there and still ends
    // with its marker.
    EXPECT_EQ(server_.commandCount("USER"), 2);
}

TEST_F(KvInetSessionTest, AnAbortStopsAfterTheCurrentOperationWithoutMarker) {
    // The abort comes while this status is shown, before the file is stored. So gen.css of _twg is
    // not sent, and the three files before it stay on the server.
    abortAt_ = "sending file gen.css ...";
    ScriptedPrompter noPrompts;
    EXPECT_TRUE(upload(noPrompts, settings()));
    EXPECT_THAT(storedSince(0), ElementsAre("default.htm", "index.htm", "f10000.htm"));
    EXPECT_EQ(progress_.statuses.back(), "sending file gen.css ...");
    EXPECT_FALSE(fs::exists(server_.root() / "_kvb.ini"));
}

TEST_F(KvInetSessionTest, AnUnreadableLocalFolderRemovesNothing) {
    ASSERT_FALSE(upload());
    std::optional<std::int64_t> completeMarker = remoteMarker(server_.root());
    // A local folder that cannot be read must not pass for an empty one: the whole remote _twt
    // would then look stale and be deleted. The run reports the error, fails and keeps the old
    // marker.
    fs::remove_all(html() / "_twt");
    ScriptedPrompter prompter;
    prompter.expectMessage({"Error while reading local folder '" + (html() / "_twt").string() +
                                "'\nNo such file or directory",
                            "FTP Error (KvInetSession)", MessageIcon::information,
                            MessageButtons::ok},
                           Answer::ok);
    EXPECT_TRUE(upload(prompter, settings()));
    EXPECT_EQ(filesOf(server_.root() / "_twt"),
              (std::set<std::string>{"f10000.htm", "gen.css", "menu.js"}));
    EXPECT_EQ(remoteMarker(server_.root()), completeMarker);
}

TEST_F(KvInetSessionTest, CountersGroupTheirDigits) {
    // Clears the site from SetUp so that three files of known size remain: 999, then 999 + 1 =
    // 1000, then 1000 + 999005 = 1000005. The steps cross from three digits to one separator and
    // then to two.
    fs::remove_all(html());
    writeLocal("a.htm", std::string(999, 'a'), -3600);
    writeLocal("_twg/b.css", "b", -3600);
    writeLocal("userfiles/big.bin", std::string(999005, 'c'), -3600);
    // This folder has no files but must exist, since a missing one counts as a read error and
    // fails the run.
    fs::create_directories(html() / "_twt");
    EXPECT_FALSE(upload());
    EXPECT_THAT(progress_.counters[TransferCounter::sent],
                ElementsAre("0", "999", "1'000", "1'000'005"));
    // The same sums now appear under skipped, because the marker of the first run is later than
    // these files.
    EXPECT_FALSE(upload());
    EXPECT_THAT(progress_.counters[TransferCounter::skipped],
                ElementsAre("0", "999", "1'000", "1'000'005"));
    EXPECT_EQ(progress_.last(TransferCounter::total), "1'000'005");
}

TEST_F(KvInetSessionTest, AnInvalidAddressEndsTheRunAtOnce) {
    ScriptedPrompter prompter;
    prompter.expectMessage(
        {"Please enter a valid FTP URL", "Korvala Tarnwick", MessageIcon::none, MessageButtons::ok},
        Answer::ok);
    UploadSettings wrong = settings();
    wrong.server = "http://" + server_.address();
    EXPECT_TRUE(upload(prompter, wrong));
    // The address is refused before any connection is made, so the server sees no log-in.
    EXPECT_EQ(server_.commandCount("USER"), 0);
}

// A hostile server lists names that point outside the folder being synchronised.
TEST(KvInetSessionListing, NamesLeadingOutOfTheFolderAreIgnored) {
    // The local folders are empty, so each remote entry would count as stale and be removed. That
    // makes the deletions show which names the session accepts.
    TestDir site;
    for (const char* folder : {"html/_twg", "html/_twt", "html/userfiles"}) {
        fs::create_directories(site.path() / folder);
    }
    FakeFtpClient client;
    const std::vector<RemoteEntry> hostile = {
        {"..", true, 0},     {".", true, 0},         {"../kvb.cfg", false, 9},
        {"a/b", false, 1},   {"..\\up", false, 1},   {"stale.htm", false, 4},
        {"sub/..", true, 0}, {"ok-folder", true, 0},
    };
    for (const char* folder : {"/_twg", "/_twt", "/userfiles"}) {
        client.listings[folder] = hostile;
    }
    ScriptedPrompter prompter;
    RecordingProgress progress;
    KvInetSession session(client, prompter, progress);
    EXPECT_FALSE(
        session.upload({{"ftp.example.com", "u", "p", "", true, true}, site.path() / "html"}));
    std::vector<std::string> removals;
    for (const std::string& call : client.calls) {
        // The walk's own moves, into its folders and back up with "cd ..", are left out, so what
        // remains are removals and steps into other folders.
        bool ownFolder =
            call == "cd _twg" || call == "cd _twt" || call == "cd userfiles" || call == "cd ..";
        if (call.starts_with("delete ") || call.starts_with("rmdir ") ||
            (call.starts_with("cd ") && !ownFolder)) {
            removals.push_back(call);
        }
    }
    // stale.htm goes from each of the three folders, but ok-folder only from userfiles, the last
    // one, because subfolders are followed there and not in _twg and _twt. The session enters the
    // folder, finds it empty and then removes it. Names that are dots or contain a slash or
    // backslash lead to no command.
    EXPECT_THAT(removals, ElementsAre("delete stale.htm", "delete stale.htm", "delete stale.htm",
                                      "cd ok-folder", "rmdir ok-folder"));
}

} // namespace
} // namespace twk
