/*
 * Keeps an upload's FTP connection usable across lost connections. The retried operations hand an
 * action to retried(), which calls connect() first, runs the action and drops the connection after
 * a failure, so that the next round logs in anew. connectOnce() then walks back to trackedFolder_,
 * which moves on only when a folder change has succeeded, so actions can name files relative to
 * that folder on a new connection too. The shared abort flag is set when the attempts run out or
 * an answer stops the log-in; while it is set no new connection is made.
 */
#include "designer/publish/ftp_channel.h"

#include "designer/publish/ftp_address.h"
#include "designer/publish/publish_texts.h"

#include <algorithm>

namespace twk {

namespace texts = publish_texts;

// With "..", "/www/_twg" is cut at its last slash to "/www", and "" stays "", so the result does
// not climb above the log-in folder.
std::string trackedFolderAfter(std::string tracked, const std::string& component) {
    if (component == "..") {
        std::size_t slash = tracked.rfind('/');
        tracked.erase(slash == std::string::npos ? 0 : slash);
    } else if (!component.empty() && component != ".") {
        tracked += "/" + component;
    }
    return tracked;
}

std::vector<std::string> stepsBetween(const std::string& from, const std::string& to) {
    const std::vector<std::string> have = pathComponents(from, "/");
    const std::vector<std::string> want = pathComponents(to, "/");
    std::size_t common = 0;
    // Whole components are compared, so "/www/user" and "/www/userfiles" share only "www". From
    // "/www/_twg" to "/www/_twt" common is 1, which gives one ".." and then "_twt".
    while (common < have.size() && common < want.size() && have[common] == want[common]) {
        ++common;
    }
    std::vector<std::string> steps(have.size() - common, "..");
    steps.insert(steps.end(), want.begin() + static_cast<std::ptrdiff_t>(common), want.end());
    return steps;
}

// Client, prompter and flag are held by reference and must outlive the channel.
FtpChannel::FtpChannel(FtpClient& client, Prompter& prompter, std::atomic<int>& abortFlag)
    : client_(client), prompter_(prompter), abort_(abortFlag) {}

void FtpChannel::setLogin(std::string server, std::string root, std::string user,
                          std::string password, bool passive, ConnectionKind kind) {
    std::replace(root.begin(), root.end(), '\\', '/');
    server_ = std::move(server);
    root_ = std::move(root);
    user_ = std::move(user);
    password_ = std::move(password);
    passive_ = passive;
    kind_ = kind;
    // The passphrase belongs to the login before, so setKeyPassphrase() has to come after
    // setLogin().
    keyPassphrase_.clear();
}

// Tries until connected, aborted or failed three times. Only ordinary failures count: after
// Answered::retry, as for a newly trusted server, the loop goes round without using up an attempt.
bool FtpChannel::connect() {
    int failures = 0;
    while (!aborted() && !client_.isConnected() && failures < attempts) {
        std::optional<std::string> message = connectOnce();
        if (!message) {
            continue;
        }
        Answered answered =
            pendingFailure_ ? answerConnectFailure(*pendingFailure_) : Answered::ordinary;
        if (answered == Answered::stop) {
            client_.closeSession();
            abort_.store(1);
            return false;
        }
        if (answered == Answered::ordinary && ++failures == attempts) {
            showPlain(*message);
        }
    }
    if (failures == attempts) {
        client_.closeSession();
        abort_.store(1);
    }
    // The flag is read again because it may have been set while the last attempt ran.
    return !aborted() && client_.isConnected();
}

bool FtpChannel::tryConnect() {
    return client_.isConnected() || (!aborted() && !connectOnce() && client_.isConnected());
}

std::optional<std::string> FtpChannel::connectOnce() {
    // The session outlives a lost connection and is opened only when there is none.
    if (!client_.hasSession() && !client_.openSession({std::string(texts::agentName), timeoutMs})) {
        return std::string(texts::noSession);
    }
    // The root is part of the text that is checked, but only host and port go to the client; the
    // root folder is not entered here.
    std::optional<FtpAddress> address = parseFtpAddress(server_ + "/" + root_);
    if (!address) {
        return std::string(texts::invalidUrl);
    }
    pendingFailure_.reset();
    Status opened = client_.connect(
        {address->host, address->port, user_, password_, passive_, kind_, keyPassphrase_});
    if (!opened) {
        pendingFailure_ = client_.lastConnectFailure();
        lastError_ = opened.error();
        return opened.error().empty() ? std::string(texts::connectionFailedWithoutText)
                                      : opened.error() + std::string(texts::connectionHint);
    }
    // The new connection starts in the log-in folder, so the tracked path is walked from its first
    // component. trackedFolder_ itself stays as it is.
    for (const std::string& component : pathComponents(trackedFolder_, "/")) {
        if (Status entered = client_.changeFolder(component); !entered) {
            lastError_ = entered.error();
            // A connection in the wrong folder must not count as connected, or the next action
            // would hit the wrong files.
            client_.disconnect();
            return texts::withName(texts::changeFolderFailed, trackedFolder_);
        }
    }
    return std::nullopt;
}

// Turns the client's reason into the next move of connect(): count a failure, try again at no
// cost, or end the run.
FtpChannel::Answered FtpChannel::answerConnectFailure(const ConnectFailure& failure) {
    switch (failure.kind) {
    case ConnectFailure::Kind::other:
        return Answered::ordinary;
    case ConnectFailure::Kind::loginRefused:
        // Trying a refused password again helps no one and may lock the account.
        errorContext_ = texts::withName(texts::loginRefused, server_);
        report();
        return Answered::stop;
    case ConnectFailure::Kind::untrustedServer:
        // A changed identity gets a warning with just an OK button and ends the run; trusting it
        // is not offered here.
        if (failure.server.changed) {
            prompter_.message({texts::identityChangedWarning(failure.server),
                               std::string(texts::identityTitle), MessageIcon::exclamation,
                               MessageButtons::ok});
            return Answered::stop;
        }
        if (!askTrust(failure.server)) {
            return Answered::stop;
        }
        if (Status trusted = client_.trust(failure.server); !trusted) {
            lastError_ = trusted.error();
            errorContext_ = texts::withName(texts::trustNotStored, server_);
            report();
            return Answered::stop;
        }
        return Answered::retry;
    case ConnectFailure::Kind::passphraseNeeded: {
        std::optional<std::string> passphrase =
            questions_.keyPassphrase ? questions_.keyPassphrase(failure.keyFile) : std::nullopt;
        // An empty passphrase counts as none, and so does an unset question: there is no fallback
        // to the prompter.
        if (!passphrase || passphrase->empty()) {
            errorContext_ = texts::withName(texts::loginRefused, server_);
            lastError_ = texts::withName(texts::passphraseMissing, failure.keyFile);
            report();
            return Answered::stop;
        }
        keyPassphrase_ = *passphrase;
        return Answered::retry;
    }
    }
    return Answered::ordinary;
}

bool FtpChannel::askTrust(const ServerIdentity& server) {
    if (questions_.trustServer) {
        return questions_.trustServer(server);
    }
    return prompter_.message({texts::identityOffer(server), std::string(texts::identityTitle),
                              MessageIcon::question, MessageButtons::yesNo}) == Answer::yes;
}

// trackedFolder_ is kept, so a later connect() returns to the same folder.
void FtpChannel::close() {
    client_.disconnect();
    client_.closeSession();
}

// context is a function because it must be read after the failure: an action may have moved
// trackedFolder_ before it failed.
bool FtpChannel::retried(const std::function<std::string()>& context,
                         const std::function<Status()>& action) {
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (!connect()) {
            return false;
        }
        Status done = action();
        if (done) {
            return true;
        }
        lastError_ = done.error();
        errorContext_ = context();
        if (attempt == attempts) {
            report();
        }
        // Without this connect() would find the old connection and the next attempt would not
        // start afresh.
        client_.disconnect();
    }
    abort_.store(1);
    return false;
}

// next and trackedFolder_ move on together, so a retry resumes at the component that failed. If
// "www/_twg" fails at "_twg", next is 1 and trackedFolder_ "/www"; the reconnect enters "www" and
// the retry goes on with "_twg".
Status FtpChannel::enterComponents(const std::vector<std::string>& components, std::size_t& next,
                                   bool known) {
    for (; next < components.size(); ++next) {
        if (Status entered = known ? client_.enterKnownFolder(components[next])
                                   : client_.changeFolder(components[next]);
            !entered) {
            return entered;
        }
        trackedFolder_ = trackedFolderAfter(trackedFolder_, components[next]);
    }
    return Status::success();
}

bool FtpChannel::changeFolder(const std::string& name) {
    const std::vector<std::string> components = pathComponents(name, "/");
    std::size_t next = 0;
    return retried([this] { return texts::withName(texts::changeFolderFailed, trackedFolder_); },
                   [&] { return enterComponents(components, next); });
}

bool FtpChannel::enterKnownFolder(const std::string& name) {
    const std::vector<std::string> components = pathComponents(name, "/");
    std::size_t next = 0;
    return retried([this] { return texts::withName(texts::changeFolderFailed, trackedFolder_); },
                   [&] { return enterComponents(components, next, true); });
}

bool FtpChannel::moveToKnownFolder(const std::string& folder) {
    // Computed once, before the first attempt: after a reconnect the channel is back in
    // trackedFolder_ and next still fits these steps. No steps result when it is there already.
    const std::vector<std::string> steps = stepsBetween(trackedFolder_, folder);
    std::size_t next = 0;
    return retried([this] { return texts::withName(texts::changeFolderFailed, trackedFolder_); },
                   [&] { return enterComponents(steps, next, true); });
}

std::optional<std::vector<RemoteEntry>> FtpChannel::tryListAt(const std::string& folder) {
    // Connecting still has its attempts and messages; only the steps after it are quiet.
    if (!connect()) {
        return std::nullopt;
    }
    const std::vector<std::string> steps = stepsBetween(trackedFolder_, folder);
    std::size_t next = 0;
    if (!remember(enterComponents(steps, next, true))) {
        return std::nullopt;
    }
    Result<std::vector<RemoteEntry>> found = client_.list();
    if (!found) {
        lastError_ = found.error();
        return std::nullopt;
    }
    return std::move(found.value());
}

bool FtpChannel::tryChangeFolder(const std::string& name) {
    if (!connect()) {
        return false;
    }
    const std::vector<std::string> components = pathComponents(name, "/");
    std::size_t next = 0;
    // Components entered before the failure stay entered and tracked: "a/b" failing at "b" leaves
    // the channel in "a".
    return remember(enterComponents(components, next)).ok();
}

std::optional<std::vector<RemoteEntry>> FtpChannel::list() {
    std::vector<RemoteEntry> entries;
    bool listed = retried([this] { return texts::withName(texts::listFailed, trackedFolder_); },
                          [&]() -> Status {
                              Result<std::vector<RemoteEntry>> found = client_.list();
                              if (!found) {
                                  return Status::failure(found.error());
                              }
                              entries = std::move(found.value());
                              return Status::success();
                          });
    if (!listed) {
        return std::nullopt;
    }
    // An empty folder gives an empty vector, which differs from the none of a failure.
    return entries;
}

bool FtpChannel::putFile(const std::string& localPath, const std::string& remoteName,
                         TransferType type) {
    return retried([&] { return texts::withName(texts::sendFailed, remoteName); },
                   [&] { return client_.putFile(localPath, remoteName, type); });
}

// bytes is read again on a retry, so its memory must stay valid until the call returns.
bool FtpChannel::putBytes(std::string_view bytes, const std::string& remoteName) {
    return retried([&] { return texts::withName(texts::sendFailed, remoteName); },
                   [&] { return client_.putBytes(bytes, remoteName); });
}

bool FtpChannel::deleteFile(const std::string& name) {
    return retried([&] { return texts::withName(texts::deleteFailed, name); },
                   [&] { return client_.deleteFile(name); });
}

// A success does not clear lastError_, which therefore keeps the text of an earlier failure.
Status FtpChannel::remember(Status outcome) {
    if (!outcome) {
        lastError_ = outcome.error();
    }
    return outcome;
}

Status FtpChannel::createFolder(const std::string& name) {
    if (!connect()) {
        return Status::failure("");
    }
    return remember(client_.createFolder(name));
}

Status FtpChannel::removeFolder(const std::string& name) {
    if (!connect()) {
        return Status::failure("");
    }
    return remember(client_.removeFolder(name));
}

Result<std::string> FtpChannel::getFile(const std::string& remoteName, std::size_t maxBytes) {
    if (!connect()) {
        return Status::failure("");
    }
    Result<std::string> fetched = client_.getFile(remoteName, maxBytes);
    if (!fetched) {
        lastError_ = fetched.error();
    }
    return fetched;
}

void FtpChannel::report() {
    MessageRequest request;
    // With a system text the context comes first, as in "Error while sending file 'x.htm'" with
    // "553 no room" on the next line; without one a general text stands before the context.
    request.text = lastError_.empty() ? std::string(texts::noSystemText) + errorContext_
                                      : errorContext_ + "\n" + lastError_;
    request.caption = std::string(texts::errorTitle);
    request.icon = MessageIcon::information;
    request.buttons = MessageButtons::ok;
    prompter_.message(request);
    client_.disconnect();
    // From here on connect() refuses, so the operations that follow fail without another message.
    abort_.store(1);
}

void FtpChannel::showPlain(const std::string& text) {
    prompter_.message(
        {text, std::string(texts::applicationTitle), MessageIcon::none, MessageButtons::ok});
}

} // namespace twk
