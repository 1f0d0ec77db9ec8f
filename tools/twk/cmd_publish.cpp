// twk publish [--yes] [--dry-run] [--trust FINGERPRINT] [DIR]: uploads DIR/html with the
// ftpc settings of DIR's "kvb.cfg", or lists what an upload would change.

#include "designer/publish/curl_ftp_client.h"
#include "designer/publish/ftpc_settings.h"
#include "designer/publish/kv_inet_session.h"
#include "designer/publish/planned_changes.h"
#include "designer/publish/publish_texts.h"
#include "designer/settings/cfg_container.h"
#include "designer/settings/password_protection.h"
#include "designer/shell/console_prompter.h"
#include "designer/shell/terminal_secret.h"
#include "tools/twk/subcommands.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace twk::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* usage = "usage: twk publish [--yes] [--dry-run] [--trust FINGERPRINT] [DIR]";

// The labels of the dialog's counter fields, in the order they are printed.
constexpr std::pair<TransferCounter, const char*> counterLabels[] = {
    {TransferCounter::sent, "Bytes sent:"},
    {TransferCounter::skipped, "Bytes skipped (up to date):"},
    {TransferCounter::total, "Total:"},
    {TransferCounter::removed, "Bytes removed (out of date):"},
};

// Prints each status text as a line and keeps the counters for the summary.
class ConsoleProgress : public TransferProgress {
  public:
    void showStatus(const std::string& text) override { std::cout << text << '\n'; }
    void showCounter(TransferCounter counter, const std::string& text) override {
        counters_[counter] = text;
    }
    void printSummary() const {
        for (const auto& [counter, label] : counterLabels) {
            auto found = counters_.find(counter);
            std::cout << label << ' ' << (found == counters_.end() ? "0" : found->second) << '\n';
        }
    }

  private:
    std::map<TransferCounter, std::string> counters_;
};

// A dry run shows no status lines, only its list of changes.
class QuietProgress : public TransferProgress {
  public:
    void showStatus(const std::string&) override {}
    void showCounter(TransferCounter, const std::string&) override {}
};

struct PublishArgs {
    fs::path site = ".";
    bool answerYes = false;
    bool dryRun = false;
    std::optional<std::string> trust;
};

// A server whose identity did not verify is trusted only for the fingerprint given with
// --trust, or when the user says so on a terminal; --yes never answers this question.
bool decideTrust(const ServerIdentity& server, const std::optional<std::string>& given) {
    std::cerr << publish_texts::identityOffer(server) << '\n';
    if (given) {
        const bool same = sameFingerprint(*given, server.fingerprint);
        std::cerr << (same ? "twk: trusted, as --trust names this fingerprint\n"
                           : "twk: --trust names another fingerprint; not trusted\n");
        return same;
    }
    ConsolePrompter terminal(std::cerr, ConsolePrompter::Questions::askOnTerminal);
    if (::isatty(STDIN_FILENO) == 0) {
        std::cerr << "twk: no terminal to ask; run again with --trust " << server.fingerprint
                  << " if the fingerprint is your server's\n";
        return false;
    }
    return terminal.message({"Trust it?", std::string(publish_texts::identityTitle),
                             MessageIcon::question, MessageButtons::yesNo}) == Answer::yes;
}

// The key's passphrase, read on the terminal without echo; none without a terminal.
std::optional<std::string> askPassphrase(const std::string& keyFile) {
    std::optional<std::string> passphrase =
        readSecretFromTerminal("Passphrase for " + keyFile + ": ");
    if (!passphrase) {
        std::cerr << "twk: the key " << keyFile << " needs its passphrase; no terminal to ask\n";
    }
    return passphrase;
}

// A clear password from an older settings file is stored protected once the run is over.
// False when that was needed and the settings could not be written.
bool protectClearPassword(CCfgContainter& store, const fs::path& site) {
    const std::string* stored = store.Get(passwordSection, passwordEntry);
    if (stored == nullptr || stored->empty() || PasswordProtector::isProtected(*stored)) {
        return true;
    }
    const std::string file = (site / "kvb.cfg").string();
    if (Status saved = store.Save(); !saved) {
        std::cerr << "twk: cannot store the FTP password protected in " << file << ": "
                  << saved.error() << '\n';
        return false;
    }
    std::cerr << "twk: the FTP password in " << file << " is now stored protected\n";
    return true;
}

bool parseArgs(const Args& args, PublishArgs& parsed) {
    bool siteGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--yes") {
            parsed.answerYes = true;
        } else if (arg == "--dry-run") {
            parsed.dryRun = true;
        } else if (arg == "--trust" && i + 1 < args.size()) {
            parsed.trust = args[++i];
        } else if (arg.starts_with("-") || siteGiven) {
            return false;
        } else {
            parsed.site = arg;
            siteGiven = true;
        }
    }
    return true;
}

} // namespace

int runPublish(const Args& args) {
    PublishArgs parsed;
    if (!parseArgs(args, parsed)) {
        return badInput(usage);
    }
    const fs::path html = fs::absolute(parsed.site / "html");
    std::error_code error;
    if (!fs::is_directory(html, error)) {
        return badInput("no html folder in " + parsed.site.string());
    }
    CCfgContainter store = CCfgContainter::settingsStore();
    if (Status loaded = store.Load(parsed.site.string()); !loaded) {
        return badInput("cannot read " + (parsed.site / "kvb.cfg").string() + ": " +
                        loaded.error());
    }
    std::optional<std::string> password;
    if (const char* given = std::getenv(ftpPasswordVariable.data())) {
        password = given;
    }
    Result<UploadSettings> settings = readFtpSettings(store, html, password);
    if (!settings) {
        return badInput("cannot read the FTP password: " + settings.error());
    }

    // A Yes/No question is asked on the terminal; without one the answer is No, unless --yes
    // answers every question with Yes.
    ConsolePrompter prompter(std::cerr, parsed.answerYes
                                            ? ConsolePrompter::Questions::answerYes
                                            : ConsolePrompter::Questions::askOnTerminal);
    ConsoleProgress progress;
    QuietProgress quiet;
    CurlFtpClient client{ServerTrust(defaultKeyFolder())};
    // Files go over ftpc.connections connections, each with a client of its own.
    KvInetSession session(
        client, prompter, parsed.dryRun ? static_cast<TransferProgress&>(quiet) : progress,
        [] { return std::make_unique<CurlFtpClient>(ServerTrust(defaultKeyFolder())); });
    session.setConnectQuestions(
        {[&](const ServerIdentity& server) { return decideTrust(server, parsed.trust); },
         askPassphrase});
    if (parsed.dryRun) {
        bool failed = session.dryRun(settings.value());
        session.close();
        for (const std::string& line : describeChanges(session.changes())) {
            std::cout << line << '\n';
        }
        if (failed) {
            std::cout << publish_texts::runFailed << '\n';
        }
        return failed ? exitFailed : exitOk;
    }
    bool failed = session.upload(settings.value());
    session.close();
    progress.showStatus(
        std::string(failed ? publish_texts::runFailed : publish_texts::runSucceeded));
    progress.printSummary();
    const bool protectedNow = protectClearPassword(store, parsed.site);
    return failed || !protectedNow ? exitFailed : exitOk;
}

} // namespace twk::cli
