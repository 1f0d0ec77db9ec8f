/*
 * Publishes a site folder to a remote folder, or only plans to. A run connects, steps into the
 * remote root, reads the marker of the last upload and then walks the site folders, comparing each
 * local folder with its remote listing to send, skip or remove files. The walk itself uses
 * channel_; transfers go to sender_ when that is active and come back through jobEnded. A nonzero
 * abort_ ends the work at the next check. The marker is written last, once all sends have ended.
 */
#include "designer/publish/kv_inet_session.h"

#include "common/temporary_names.h"
#include "designer/publish/ftp_address.h"
#include "designer/publish/publish_texts.h"
#include "designer/publish/sync_rules.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace twk {

namespace fs = std::filesystem;
namespace texts = publish_texts;

namespace {

// A file or folder the programs write while they replace one (a crash may leave it behind):
// never published.
bool isOwnTemporary(const LocalEntry& entry) {
    return entry.isFolder ? isTemporaryFolderName(entry.name) : isTemporaryFileName(entry.name);
}

// The folders of the remote root the walk steps through after the root itself, in order.
// The generated folders hold files only; userfiles is synchronised with its subfolders.
struct SiteFolder {
    const char* name;
    std::string_view createFailed;
    bool tree;
    bool optional; // only where the site has it (the pages for phones are a choice)
};
constexpr SiteFolder siteFolders[] = {
    {"_twg", texts::createFolderFailed, false, false},
    {"_twt", texts::createFolderFailed, false, false},
    {"_twm", texts::createFolderFailed, false, true},
    {"userfiles", texts::createQuotedFolderFailed, true, false},
};

} // namespace

// channel_ and sender_ both get abort_, so one flag stops the walk and the transfers. The callback
// captures this, which ties the session to its address for as long as sender_ can call back.
KvInetSession::KvInetSession(FtpClient& client, Prompter& prompter, TransferProgress& progress,
                             ParallelSender::MakeClient makeClient)
    : prompter_(prompter), progress_(progress), channel_(client, prompter, abort_),
      sender_(std::move(makeClient), prompter, abort_,
              [this](const ParallelSender::Job& job) { jobEnded(job); }) {}

// The result is true when the run was stopped or failed, false when it went through.
bool KvInetSession::upload(const UploadSettings& settings) {
    dryRun_ = false;
    return run(settings);
}

// Walks and compares like an upload and fills changes_, but creates, sends and removes nothing on
// the server.
bool KvInetSession::dryRun(const UploadSettings& settings) {
    dryRun_ = true;
    return run(settings);
}

bool KvInetSession::run(const UploadSettings& settings) {
    // The marker holds the second before this run began. A file changed while the run goes
    // on, even in the second the run ends, is then newer than the marker and goes next time;
    // the end of the run would hide such a change.
    const std::int64_t markerTime = std::time(nullptr) - 1;
    // All state of an earlier run is cleared here, so a session can compare afresh; a marker or
    // listing kept from before could belong to another server.
    sent_ = skipped_ = removed_ = 0;
    lastUpload_.reset();
    missingDepth_ = 0;
    aheadListing_.reset();
    changes_.clear();
    showCounters();
    channel_.setLogin(settings.server, settings.root, settings.user, settings.password,
                      settings.passive, settings.kind);
    channel_.clearTrackedFolder();
    showStatus(texts::connecting);

    // Setting the flag here makes every failure to reach the root count as an abort, including
    // those that did not raise it themselves.
    if (!enterRemoteRoot(settings)) {
        abort_.store(1);
        sender_.close();
        return true;
    }
    siteFolder_ = settings.localFolder;
    // A root that does not exist yet, possible only in a dry run, has neither a marker to read nor
    // folders to list ahead.
    if (missingDepth_ == 0) {
        readUploadMarker();
        if (sender_.active()) {
            sender_.listAhead(foldersAhead(settings.localFolder));
        }
    }
    syncSite(settings.localFolder, settings.onlyNewer);
    // Every send has ended before the marker says the upload is whole.
    sender_.close();
    // A stopped run leaves the old marker in place, so files it did not reach are still newer than
    // the marker next time.
    if (!aborted() && !dryRun_) {
        writeUploadMarker(markerTime);
    }
    return aborted();
}

bool KvInetSession::enterRemoteRoot(const UploadSettings& settings) {
    // Server and root are parsed as one address, so an unusable one is reported before any
    // connection is made.
    std::optional<FtpAddress> address = parseFtpAddress(channel_.server() + "/" + channel_.root());
    if (!address) {
        prompter_.message({std::string(texts::invalidUrl), std::string(texts::applicationTitle),
                           MessageIcon::none, MessageButtons::ok});
        return false;
    }
    if (!channel_.connect()) {
        return false;
    }
    showStatus(texts::connected);
    // The other connections log in while this one finds the root and reads the marker; they
    // list nothing before that.
    sender_.setLogin(channel_, settings.user, settings.password, dryRun_ ? 1 : settings.connections,
                     questions_);
    sender_.start();
    // The root is entered one component at a time, because each may be missing and need creating.
    for (const std::string& component : pathComponents(address->path)) {
        if (!enterRootComponent(component)) {
            return false;
        }
    }
    return !aborted();
}

// The site's own top folder is synchronised without removals: remote files there that the site
// does not know stay. In the subfolders below, leftovers are removed.
void KvInetSession::syncSite(const fs::path& local, bool newerOnly) {
    sync(local, newerOnly, false, Walk::flat);
    for (const SiteFolder& subfolder : siteFolders) {
        std::error_code missing;
        // A skipped folder is left as it is on the server, neither created nor emptied.
        if (subfolder.optional && !fs::is_directory(local / subfolder.name, missing)) {
            continue;
        }
        enterOrCreate(subfolder.name, subfolder.createFailed);
        sync(local / subfolder.name, newerOnly, true, subfolder.tree ? Walk::tree : Walk::flat);
        leaveForWalk();
    }
}

// Must be called while the channel stands in the remote root, since the paths are built from the
// tracked folder. Parents come before their subfolders.
std::vector<std::string> KvInetSession::foldersAhead(const fs::path& local) const {
    std::vector<std::string> folders;
    for (const SiteFolder& subfolder : siteFolders) {
        std::error_code missing;
        if (fs::is_directory(local / subfolder.name, missing)) {
            folders.push_back(trackedFolderAfter(channel_.trackedFolder(), subfolder.name));
            if (subfolder.tree) {
                addTreeFolders(local / subfolder.name, folders.back(), folders);
            }
        }
    }
    return folders;
}

// remote is taken by value on purpose: the callers pass folders.back(), and the push_back below
// may move the vector's elements, which would leave a reference dangling.
void KvInetSession::addTreeFolders(const fs::path& local, std::string remote,
                                   std::vector<std::string>& folders) const {
    Result<std::vector<LocalEntry>> entries = listLocalFolder(local, siteFolder_);
    if (!entries) {
        return; // the walk reports it when it gets there
    }
    for (const LocalEntry& entry : entries.value()) {
        if (entry.isFolder && !isOwnTemporary(entry)) {
            // Lower-cased as in sync, so that the path matches the one enterForWalk later asks
            // for.
            folders.push_back(trackedFolderAfter(remote, asciiLowerCase(entry.name)));
            addTreeFolders(local / entry.name, folders.back(), folders);
        }
    }
}

// missingDepth_ counts the levels that a dry run has entered only in thought. With root "a/b/c"
// and only "a" on the server, "b" raises it to 1 and "c" to 2; the channel stays in "a".
bool KvInetSession::enterRootComponent(const std::string& name) {
    if (missingDepth_ > 0 || channel_.tryChangeFolder(name)) {
        missingDepth_ += missingDepth_ > 0 ? 1 : 0;
        return true;
    }
    // An abort during the attempt must not lead to a question about creating the folder.
    if (aborted()) {
        return false;
    }
    if (dryRun_) {
        ++missingDepth_;
        return true;
    }
    // Only folders of the root path are asked about, as a missing one may be a typing error in the
    // settings; the site's own folders are created without asking.
    Answer create = prompter_.message({texts::withName(texts::createFolderQuestion, name),
                                       std::string(texts::createFolderQuestionTitle),
                                       MessageIcon::question, MessageButtons::yesNo});
    if (create != Answer::yes) {
        abort_.store(1);
        return false;
    }
    if (Status created = channel_.createFolder(name); !created) {
        report(texts::withName(texts::createFolderFailed, name), created.error());
        return false;
    }
    return channel_.changeFolder(name);
}

// Returns false when the folder was not entered; the caller then checks for an abort before it
// creates the folder. Each success needs one leaveForWalk to match.
bool KvInetSession::enterForWalk(const std::string& name) {
    // Nothing below a missing folder can exist, so the server is not asked.
    if (missingDepth_ > 0) {
        ++missingDepth_;
        return true;
    }
    // A listing fetched ahead shows that the folder is there.
    aheadListing_ = sender_.takeListing(trackedFolderAfter(channel_.trackedFolder(), name));
    if (aheadListing_) {
        return channel_.enterKnownFolder(name);
    }
    if (channel_.tryChangeFolder(name)) {
        return true;
    }
    if (dryRun_ && !aborted()) {
        ++missingDepth_;
        return true;
    }
    return false;
}

// Mirrors enterForWalk: levels that were only counted are counted back, and the channel moves up
// only for levels it really entered.
void KvInetSession::leaveForWalk() {
    if (missingDepth_ > 0) {
        --missingDepth_;
    } else {
        channel_.changeFolder("..");
    }
}

// Records a path relative to the site: for site "/s", folder "/s/userfiles" and name "a.jpg" it is
// "userfiles/a.jpg". siteFolder_ must be set before.
void KvInetSession::note(PlannedChange::Action action, const fs::path& local,
                         const std::string& name, std::int64_t size) {
    const std::string path = (local / name).lexically_relative(siteFolder_).generic_string();
    changes_.push_back({action, path, size});
}

// A size the server did not give counts as agreeing, so the date alone then decides.
bool KvInetSession::remoteSizeAgrees(const RemoteEntry& remote, const fs::path& file,
                                     std::int64_t localSize, const std::string& name) const {
    if (!remote.sizeKnown || remote.size == localSize) {
        return true;
    }
    // SFTP and binary transfers store the bytes unchanged, so a different size means a different
    // file.
    if (channel_.kind() == ConnectionKind::sftp || transferTypeFor(name) != TransferType::ascii) {
        return false;
    }
    // An ASCII transfer may store each line end as CR LF or as the server's own LF.
    std::optional<AsciiSizes> sizes = asciiTransferSizes(file);
    // A local text of 100 bytes with 4 LF line ends may be stored as 104 or as 100 bytes; both
    // agree. If the sizes cannot be worked out, the file counts as different and is sent.
    return sizes && (remote.size == sizes->crLf || remote.size == sizes->lf);
}

void KvInetSession::enterOrCreate(const std::string& name, std::string_view createFailed) {
    if (enterForWalk(name) || aborted()) {
        return;
    }
    if (Status created = channel_.createFolder(name); !created) {
        report(texts::withName(createFailed, name), created.error());
        return;
    }
    channel_.changeFolder(name);
}

// Without a readable marker lastUpload_ stays empty and no file is up to date, so everything is
// sent.
void KvInetSession::readUploadMarker() {
    Result<std::string> marker = channel_.getFile(std::string(uploadMarkerName), 4);
    if (marker) {
        lastUpload_ = decodeUploadMarker(marker.value());
    }
}

void KvInetSession::writeUploadMarker(std::int64_t seconds) {
    channel_.putBytes(encodeUploadMarker(seconds), std::string(uploadMarkerName));
}

// Expects the channel to stand in the remote counterpart of local, or missingDepth_ to be above 0.
// Walk::flat handles only the files of the folder.
void KvInetSession::sync(const fs::path& local, bool newerOnly, bool deleteRemote, Walk walk) {
    if (aborted()) {
        return;
    }
    // A missing folder counts as empty. A listing fetched ahead is moved out, so that it cannot be
    // taken for the next folder's; otherwise the server is asked.
    std::optional<std::vector<RemoteEntry>> listed =
        missingDepth_ > 0 ? std::vector<RemoteEntry>()
        : aheadListing_   ? std::exchange(aheadListing_, std::nullopt)
                          : channel_.list();
    if (!listed) {
        return;
    }
    std::vector<RemoteEntry> kept;
    for (RemoteEntry& entry : *listed) {
        // Entries dropped here are neither matched nor removed later. In a flat walk this protects
        // remote subfolders.
        if (isSafeRemoteName(entry.name) && (walk == Walk::tree || !entry.isFolder)) {
            kept.push_back(std::move(entry));
        }
    }
    RemoteListing remote(std::move(kept));
    // A local folder that cannot be read must not count as empty: that would remove
    // every remote file of the folder.
    Result<std::vector<LocalEntry>> entries = listLocalFolder(local, siteFolder_);
    if (!entries) {
        report(texts::withName(texts::readLocalFolderFailed, local.string()), entries.error());
        return;
    }
    for (const LocalEntry& entry : entries.value()) {
        if ((entry.isFolder && walk == Walk::flat) || isOwnTemporary(entry)) {
            continue;
        }
        const std::string name = asciiLowerCase(entry.name);
        // Taking a match out of the listing is what makes the leftovers at the end the entries
        // without a local counterpart.
        const std::optional<RemoteEntry> match = remote.take(name);
        if (entry.isFolder) {
            syncFolder(local / entry.name, name, newerOnly, deleteRemote);
        } else {
            // A file that arrived only in part (its size differs) is never up to date.
            bool upToDate = match && newerOnly && lastUpload_ && entry.modified <= *lastUpload_ &&
                            remoteSizeAgrees(*match, local / entry.name, entry.size, name);
            syncFile(local, entry, name, upToDate, match.has_value());
        }
        if (aborted()) {
            return;
        }
    }
    // Reached only after every local entry was looked at; an earlier return would leave files in
    // the listing that the site still has.
    if (deleteRemote) {
        removeRemote(local, remote.leftOver());
    }
}

void KvInetSession::jobEnded(const ParallelSender::Job& job) {
    // A failed transfer counts as sent too: the total then still sums up the site.
    count(job.action == ParallelSender::Job::Action::remove ? TransferCounter::removed
                                                            : TransferCounter::sent,
          job.size);
}

// The walk and the sender's callback both count, so value and display change under one lock.
// Removals do not refresh the total.
void KvInetSession::count(TransferCounter counter, std::int64_t size) {
    std::lock_guard lock(progressLock_);
    std::int64_t& value = counter == TransferCounter::sent      ? sent_
                          : counter == TransferCounter::skipped ? skipped_
                                                                : removed_;
    value += size;
    progress_.showCounter(counter, groupedNumber(value));
    if (counter != TransferCounter::removed) {
        progress_.showCounter(TransferCounter::total, groupedNumber(total()));
    }
}

void KvInetSession::syncFile(const fs::path& local, const LocalEntry& entry,
                             const std::string& name, bool upToDate, bool onServer) {
    using Action = PlannedChange::Action;
    // Noted before the transfer, in real runs as in dry runs, so changes_ lists what was planned
    // and not what succeeded.
    note(upToDate   ? Action::skip
         : onServer ? Action::sendNewer
                    : Action::sendNew,
         local, name, entry.size);
    if (upToDate) {
        showStatus(texts::skipping, name);
        count(TransferCounter::skipped, entry.size);
        return;
    }
    showStatus(texts::sending, name);
    // The job carries its remote folder because the walk may have moved on before it runs. This
    // branch does not look at dryRun_: a dry run relies on sender_ not being active, and
    // enterRemoteRoot asks for just one connection then.
    if (sender_.active()) {
        sender_.add({ParallelSender::Job::Action::send, (local / entry.name).string(), name,
                     transferTypeFor(name), channel_.trackedFolder(), entry.size});
        return; // counted when its send has ended
    }
    if (!dryRun_) {
        channel_.putFile((local / entry.name).string(), name, transferTypeFor(name));
    }
    // A failed transfer counts as sent too: the total then still sums up the site.
    count(TransferCounter::sent, entry.size);
}

void KvInetSession::syncFolder(const fs::path& local, const std::string& name, bool newerOnly,
                               bool deleteRemote) {
    if (!enterForWalk(name)) {
        if (aborted()) {
            return;
        }
        if (Status created = channel_.createFolder(name); !created) {
            report(texts::withName(texts::createQuotedFolderFailed, name), created.error());
            return;
        }
        // The folder was just made on this connection; entering it is tried once.
        if (!channel_.tryChangeFolder(name)) {
            report(texts::withName(texts::enterCreatedFolderFailed, name), channel_.lastError());
            return;
        }
    }
    sync(local, newerOnly, deleteRemote, Walk::tree);
    // After an abort the position on the server no longer matters, as every later step checks the
    // flag first.
    if (!aborted()) {
        leaveForWalk();
    }
}

// The entries come from a listing of the channel's current folder, so the channel must still stand
// there. Dry runs note and count the files too.
void KvInetSession::removeRemote(const fs::path& local, const std::vector<RemoteEntry>& entries) {
    for (const RemoteEntry& entry : entries) {
        if (aborted()) {
            return;
        }
        if (entry.isFolder) {
            removeRemoteTree(local, entry.name);
        } else {
            note(PlannedChange::Action::remove, local, entry.name, entry.size);
            if (sender_.active()) {
                sender_.add({ParallelSender::Job::Action::remove,
                             {},
                             entry.name,
                             TransferType::binary,
                             channel_.trackedFolder(),
                             entry.size});
                continue; // counted when its removal has ended
            }
            if (!dryRun_) {
                channel_.deleteFile(entry.name);
            }
            count(TransferCounter::removed, entry.size);
        }
    }
}

// Empties the folder from the inside out, as removeRemote calls back here for each subfolder. It
// moves the channel directly, without missingDepth_, because a folder from a listing does exist.
void KvInetSession::removeRemoteTree(const fs::path& local, const std::string& name) {
    if (aborted() || !channel_.changeFolder(name)) {
        return;
    }
    if (std::optional<std::vector<RemoteEntry>> listed = channel_.list()) {
        std::vector<RemoteEntry> entries;
        std::copy_if(listed->begin(), listed->end(), std::back_inserter(entries),
                     [](const RemoteEntry& entry) { return isSafeRemoteName(entry.name); });
        removeRemote(local / name, entries);
    }
    // The folder goes only once every removal inside it has ended.
    sender_.waitAll();
    // The order of the tests matters: a dry run also has to step back up before it returns, or the
    // walk would go on in the wrong folder.
    if (aborted() || !channel_.changeFolder("..") || dryRun_) {
        return;
    }
    if (Status removed = channel_.removeFolder(name); !removed) {
        report(texts::withName(texts::removeFolderFailed, name), removed.error());
    }
}

// Shows one message and ends the run. Since the flag is raised afterwards, failures that follow
// from the first one stay silent.
void KvInetSession::report(const std::string& context, const std::string& systemText) {
    if (aborted()) {
        return; // the failure follows an abort or a failure that was reported already
    }
    MessageRequest request;
    if (systemText.empty()) {
        request.text = std::string(texts::noSystemText) + context;
        request.caption = std::string(texts::errorTitle);
    } else {
        request.text = context + "\n" + systemText;
        request.caption = std::string(texts::sessionErrorTitle);
    }
    request.icon = MessageIcon::information;
    request.buttons = MessageButtons::ok;
    prompter_.message(request);
    abort_.store(1);
}

// Takes no lock itself, because the overload it calls does and a std::mutex must not be locked
// twice by one thread.
void KvInetSession::showStatus(std::string_view pattern, const std::string& name) {
    showStatus(texts::withName(pattern, name));
}

void KvInetSession::showStatus(std::string_view text) {
    std::lock_guard lock(progressLock_);
    progress_.showStatus(std::string(text));
}

// Brings the display in line with the counters that run has just set to 0.
void KvInetSession::showCounters() {
    std::lock_guard lock(progressLock_);
    for (TransferCounter counter : {TransferCounter::sent, TransferCounter::skipped,
                                    TransferCounter::total, TransferCounter::removed}) {
        progress_.showCounter(counter, "0");
    }
}

} // namespace twk
