// A run over several connections, whose listings are fetched ahead of the walk and whose
// sends go on while the walk goes on, decides exactly as a run over one connection.
#include "common/folder_test_support.h"
#include "designer/publish/fake_ftp_client_test_support.h"
#include "designer/publish/kv_inet_session.h"
#include "designer/publish/sync_rules.h"
#include "designer/shell/prompter_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <mutex>
#include <tuple>

namespace twk {
namespace {

namespace fs = std::filesystem;

// What every connection of a run sees: one table of listings, one marker, and one log of the
// actions of all connections in the order they happened ("list /_twg", "put /_twg/a.htm").
struct FakeServer {
    std::map<std::string, std::vector<RemoteEntry>> listings;
    std::string marker;
    std::mutex lock;
    std::condition_variable logged;
    std::vector<std::string> log;
    // Which connection logged each line: 0 is the session's own.
    std::vector<int> connection;
    // Whether the run has other connections, which list ahead while the marker is read.
    bool parallel = false;

    // Under lock: whether another connection has listed a folder.
    bool listedAhead() const {
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (connection[i] != 0 && log[i].starts_with("list ")) {
                return true;
            }
        }
        return false;
    }
};

class LoggingClient : public FakeFtpClient {
  public:
    LoggingClient(FakeServer& server, int id) : server_(server), id_(id) {
        listings = server.listings;
    }
    Result<std::vector<RemoteEntry>> list() override {
        logged("list", "");
        return FakeFtpClient::list();
    }
    Status putFile(const std::string& localPath, const std::string& remoteName,
                   TransferType type) override {
        logged("put", remoteName);
        return FakeFtpClient::putFile(localPath, remoteName, type);
    }
    Status putBytes(std::string_view bytes, const std::string& remoteName) override {
        logged("put", remoteName);
        return FakeFtpClient::putBytes(bytes, remoteName);
    }
    Result<std::string> getFile(const std::string& remoteName, std::size_t) override {
        logged("get", remoteName);
        // A slow marker read: it ends once another connection has listed a folder ahead of
        // the walk (or after a time no machine needs for that), so the walk finds a listing
        // fetched ahead however busy the machine is.
        std::unique_lock lock(server_.lock);
        if (server_.parallel) {
            server_.logged.wait_for(lock, std::chrono::seconds(10),
                                    [this] { return server_.listedAhead(); });
        }
        return server_.marker;
    }
    Status deleteFile(const std::string& name) override {
        logged("delete", name);
        return FakeFtpClient::deleteFile(name);
    }
    Status removeFolder(const std::string& name) override {
        logged("rmdir", name);
        return FakeFtpClient::removeFolder(name);
    }

  private:
    void logged(const std::string& verb, const std::string& name) {
        {
            std::lock_guard lock(server_.lock);
            server_.log.push_back(verb + " " + folder + (name.empty() ? "" : "/" + name));
            server_.connection.push_back(id_);
        }
        server_.logged.notify_all();
    }

    FakeServer& server_;
    int id_;
};

class SilentProgress : public TransferProgress {
  public:
    void showStatus(const std::string&) override {}
    void showCounter(TransferCounter, const std::string&) override {}
};

using Change = std::tuple<PlannedChange::Action, std::string, std::int64_t>;

struct Outcome {
    std::vector<Change> changes;
    std::int64_t sent, skipped, removed;
};

class ParallelWalkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::int64_t now = std::time(nullptr);
        server_.marker = encodeUploadMarker(now - 100);
        // Older than the marker, and so up to date where the server has them, or newer.
        for (const auto& [name, old] :
             std::vector<std::pair<std::string, bool>>{{"index.htm", true},
                                                       {"new.htm", false},
                                                       {"_twg/f1.htm", true},
                                                       {"_twg/f2.htm", false},
                                                       {"_twg/f3.htm", true},
                                                       {"_twt/f1.htm", true},
                                                       {"userfiles/logo.gif", false},
                                                       {"userfiles/Pics/p1.jpg", true},
                                                       {"userfiles/Pics/thumbs/t1.jpg", true},
                                                       {"userfiles/fresh/n1.jpg", true}}) {
            const fs::path path = html() / name;
            fs::create_directories(path.parent_path());
            std::ofstream(path) << name;
            fs::last_write_time(path, fs::file_time_type::clock::now() +
                                          std::chrono::seconds(old ? -3600 : -10));
        }
        server_.listings = {
            {"", {{"index.htm", false, 9}, {"stale.htm", false, 3}, {"_twg", true, 0}}},
            {"/_twg", {{"f1.htm", false, 11}, {"f2.htm", false, 11}, {"gone.htm", false, 5}}},
            {"/_twt", {{"f1.htm", false, 11}}},
            {"/userfiles", {{"logo.gif", false, 18}, {"pics", true, 0}, {"old", true, 0}}},
            {"/userfiles/pics", {{"p1.jpg", false, 21}, {"thumbs", true, 0}}},
            {"/userfiles/pics/thumbs", {{"t1.jpg", false, 28}, {"x.jpg", false, 7}}},
            {"/userfiles/old", {{"a.jpg", false, 2}, {"b.jpg", false, 4}}},
        };
    }

    fs::path html() const { return site_.path() / "html"; }

    // refused: how many of the extra connections the server refuses at their log-in.
    Outcome run(FakeServer& server, int connections, int refused = 0) {
        server.parallel = connections > refused + 1;
        LoggingClient client(server, 0);
        ParallelSender::MakeClient makeClient;
        int made = 0;
        if (connections > 1) {
            makeClient = [&] {
                auto extra = std::make_unique<LoggingClient>(server, ++made);
                if (made <= refused) {
                    extra->failNext("connect", 100, "421 Too many connections from this user");
                }
                return extra;
            };
        }
        ScriptedPrompter noPrompts;
        SilentProgress progress;
        KvInetSession session(client, noPrompts, progress, makeClient);
        UploadSettings settings{{"ftp.example.com", "u", "p", "", true, true}, html()};
        settings.connections = connections;
        EXPECT_FALSE(session.upload(settings));
        session.close();
        Outcome outcome{{}, session.bytesSent(), session.bytesSkipped(), session.bytesRemoved()};
        for (const PlannedChange& change : session.changes()) {
            outcome.changes.emplace_back(change.action, change.path, change.size);
        }
        return outcome;
    }

    static std::ptrdiff_t indexOf(const std::vector<std::string>& log, const std::string& line) {
        auto found = std::find(log.begin(), log.end(), line);
        EXPECT_NE(found, log.end()) << line;
        return found - log.begin();
    }

    TestDir site_;
    FakeServer server_;
};

TEST_F(ParallelWalkTest, ListingsFetchedAheadGiveTheSameDecisions) {
    FakeServer single;
    single.listings = server_.listings;
    single.marker = server_.marker;
    const Outcome alone = run(single, 1);
    const Outcome parallel = run(server_, 4);

    EXPECT_EQ(parallel.changes, alone.changes);
    EXPECT_EQ(parallel.sent, alone.sent);
    EXPECT_EQ(parallel.skipped, alone.skipped);
    EXPECT_EQ(parallel.removed, alone.removed);
    using Action = PlannedChange::Action;
    EXPECT_THAT(alone.changes,
                ::testing::IsSupersetOf({Change{Action::skip, "_twg/f1.htm", 11},
                                         Change{Action::sendNewer, "_twg/f2.htm", 11},
                                         Change{Action::sendNew, "_twg/f3.htm", 11},
                                         Change{Action::remove, "_twg/gone.htm", 5},
                                         Change{Action::skip, "userfiles/Pics/thumbs/t1.jpg", 28},
                                         Change{Action::remove, "userfiles/Pics/thumbs/x.jpg", 7},
                                         Change{Action::sendNew, "userfiles/fresh/n1.jpg", 22},
                                         Change{Action::remove, "userfiles/old/b.jpg", 4}}));
    EXPECT_EQ(std::count_if(alone.changes.begin(), alone.changes.end(),
                            [](const Change& c) { return std::get<1>(c) == "stale.htm"; }),
              0);
}

// Hosts often allow a user only a few connections: the refused ones give up quietly and the
// others send everything, however many are left.
TEST_F(ParallelWalkTest, ExtraConnectionsTheServerRefusesLeaveTheirShareToTheOthers) {
    FakeServer single;
    single.listings = server_.listings;
    single.marker = server_.marker;
    const Outcome alone = run(single, 1);
    for (int refused : {1, 3}) {
        FakeServer server;
        server.listings = server_.listings;
        server.marker = server_.marker;
        const Outcome parallel = run(server, 4, refused);
        EXPECT_EQ(parallel.changes, alone.changes) << refused;
        EXPECT_EQ(parallel.sent, alone.sent) << refused;
        EXPECT_EQ(parallel.removed, alone.removed) << refused;
        // The marker is still written last, after every send.
        ASSERT_FALSE(server.log.empty());
        EXPECT_EQ(server.log.back(), "put /_kvb.ini") << refused;
    }
}

TEST_F(ParallelWalkTest, EachFolderIsListedBeforeItChangesAndTheMarkerIsReadFirstAndWrittenLast) {
    run(server_, 4);
    const std::vector<std::string>& log = server_.log;
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "get /_kvb.ini");
    EXPECT_EQ(log.back(), "put /_kvb.ini");
    EXPECT_EQ(server_.connection.back(), 0);
    // Every file sent or removed lies in a folder listed before.
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].starts_with("put ") || log[i].starts_with("delete ")) {
            const std::string path = log[i].substr(log[i].find(' ') + 1);
            const std::string folder = path.substr(0, path.rfind('/'));
            EXPECT_LT(indexOf(log, "list " + folder), static_cast<std::ptrdiff_t>(i)) << log[i];
        }
    }
    // The folder left only on the server goes after every file in it.
    const std::ptrdiff_t removed = indexOf(log, "rmdir /userfiles/old");
    EXPECT_LT(indexOf(log, "delete /userfiles/old/a.jpg"), removed);
    EXPECT_LT(indexOf(log, "delete /userfiles/old/b.jpg"), removed);
    // The other connections listed folders of the walk while the marker was read.
    const std::ptrdiff_t twg = indexOf(log, "list /_twg");
    EXPECT_NE(server_.connection[static_cast<std::size_t>(twg)], 0);
}

} // namespace
} // namespace twk
