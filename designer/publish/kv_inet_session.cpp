#include "designer/publish/kv_inet_session.h"

#include "common/temporary_names.h"
#include "designer/publish/ftp_address.h"
#include "designer/publish/publish_texts.h"
#include "designer/publish/sync_rules.h"

#include <algorithm>
#include <ctime>

namespace twk {

namespace fs = std::filesystem;
namespace texts = publish_texts;

namespace {

// A file or folder the programs write while they replace one (a crash may leave it behind):
// never published.
bool isOwnTemporary(const LocalEntry& entry) {
    return entry.isFolder ? isTemporaryFolderName(entry.name) : isTemporaryFileName(entry.name);
}

} // namespace

KvInetSession::KvInetSession(FtpClient& client, Prompter& prompter, TransferProgress& progress)
    : prompter_(prompter), progress_(progress), channel_(client, prompter, abort_) {}

bool KvInetSession::upload(const UploadSettings& settings) {
    // The marker holds the second before this run began. A file changed while the run goes
    // on, even in the second the run ends, is then newer than the marker and goes next time;
    // the end of the run would hide such a change.
    const std::int64_t markerTime = std::time(nullptr) - 1;
    sent_ = skipped_ = removed_ = 0;
    lastUpload_.reset();
    showCounters();
    channel_.setLogin(settings.server, settings.root, settings.user, settings.password,
                      settings.passive);
    channel_.clearTrackedFolder();
    progress_.showStatus(std::string(texts::connecting));

    if (!enterRemoteRoot()) {
        abort_.store(1);
        return true;
    }
    readUploadMarker();
    syncSite(settings.localFolder, settings.onlyNewer);
    if (!aborted()) {
        writeUploadMarker(markerTime);
    }
    return aborted();
}

bool KvInetSession::enterRemoteRoot() {
    std::optional<FtpAddress> address = parseFtpAddress(channel_.server() + "/" + channel_.root());
    if (!address) {
        prompter_.message({std::string(texts::invalidUrl), std::string(texts::applicationTitle),
                           MessageIcon::none, MessageButtons::ok});
        return false;
    }
    if (!channel_.connect()) {
        return false;
    }
    progress_.showStatus(std::string(texts::connected));
    for (const std::string& component : pathComponents(address->path)) {
        if (!enterRootComponent(component)) {
            return false;
        }
    }
    return !aborted();
}

void KvInetSession::syncSite(const fs::path& local, bool newerOnly) {
    siteFolder_ = local;
    struct Subfolder {
        const char* name;
        std::string_view createFailed;
        Walk walk;
        bool optional; // only where the site has it (the pages for phones are a choice)
    };
    // The generated folders hold files only; userfiles is synchronised with its subfolders.
    constexpr Subfolder subfolders[] = {
        {"_twg", texts::createFolderFailed, Walk::flat, false},
        {"_twt", texts::createFolderFailed, Walk::flat, false},
        {"_twm", texts::createFolderFailed, Walk::flat, true},
        {"userfiles", texts::createQuotedFolderFailed, Walk::tree, false},
    };
    sync(local, newerOnly, false, Walk::flat);
    for (const Subfolder& subfolder : subfolders) {
        std::error_code missing;
        if (subfolder.optional && !fs::is_directory(local / subfolder.name, missing)) {
            continue;
        }
        enterOrCreate(subfolder.name, subfolder.createFailed);
        sync(local / subfolder.name, newerOnly, true, subfolder.walk);
        channel_.changeFolder("..");
    }
}

bool KvInetSession::enterRootComponent(const std::string& name) {
    if (channel_.tryChangeFolder(name)) {
        return true;
    }
    if (aborted()) {
        return false;
    }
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

void KvInetSession::enterOrCreate(const std::string& name, std::string_view createFailed) {
    if (channel_.tryChangeFolder(name) || aborted()) {
        return;
    }
    if (Status created = channel_.createFolder(name); !created) {
        report(texts::withName(createFailed, name), created.error());
        return;
    }
    channel_.changeFolder(name);
}

void KvInetSession::readUploadMarker() {
    Result<std::string> marker = channel_.getFile(std::string(uploadMarkerName), 4);
    if (marker) {
        lastUpload_ = decodeUploadMarker(marker.value());
    }
}

void KvInetSession::writeUploadMarker(std::int64_t seconds) {
    channel_.putBytes(encodeUploadMarker(seconds), std::string(uploadMarkerName));
}

void KvInetSession::sync(const fs::path& local, bool newerOnly, bool deleteRemote, Walk walk) {
    if (aborted()) {
        return;
    }
    std::optional<std::vector<RemoteEntry>> listed = channel_.list();
    if (!listed) {
        return;
    }
    std::vector<RemoteEntry> kept;
    for (RemoteEntry& entry : *listed) {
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
        const std::optional<RemoteEntry> match = remote.take(name);
        if (entry.isFolder) {
            syncFolder(local / entry.name, name, newerOnly, deleteRemote);
        } else {
            bool upToDate = match && newerOnly && lastUpload_ && entry.modified <= *lastUpload_;
            syncFile(local, entry, name, upToDate);
        }
        if (aborted()) {
            return;
        }
    }
    if (deleteRemote) {
        removeRemote(remote.leftOver());
    }
}

void KvInetSession::syncFile(const fs::path& local, const LocalEntry& entry,
                             const std::string& name, bool upToDate) {
    if (upToDate) {
        showStatus(texts::skipping, name);
        skipped_ += entry.size;
        progress_.showCounter(TransferCounter::skipped, groupedNumber(skipped_));
    } else {
        showStatus(texts::sending, name);
        channel_.putFile((local / entry.name).string(), name, transferTypeFor(name));
        // A failed transfer counts as sent too: the total then still sums up the site.
        sent_ += entry.size;
        progress_.showCounter(TransferCounter::sent, groupedNumber(sent_));
    }
    progress_.showCounter(TransferCounter::total, groupedNumber(total()));
}

void KvInetSession::syncFolder(const fs::path& local, const std::string& name, bool newerOnly,
                               bool deleteRemote) {
    if (!channel_.tryChangeFolder(name)) {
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
    if (!aborted()) {
        channel_.changeFolder("..");
    }
}

void KvInetSession::removeRemote(const std::vector<RemoteEntry>& entries) {
    for (const RemoteEntry& entry : entries) {
        if (aborted()) {
            return;
        }
        if (entry.isFolder) {
            removeRemoteTree(entry.name);
        } else {
            channel_.deleteFile(entry.name);
            removed_ += entry.size;
            progress_.showCounter(TransferCounter::removed, groupedNumber(removed_));
        }
    }
}

void KvInetSession::removeRemoteTree(const std::string& name) {
    if (aborted() || !channel_.changeFolder(name)) {
        return;
    }
    if (std::optional<std::vector<RemoteEntry>> listed = channel_.list()) {
        std::vector<RemoteEntry> entries;
        std::copy_if(listed->begin(), listed->end(), std::back_inserter(entries),
                     [](const RemoteEntry& entry) { return isSafeRemoteName(entry.name); });
        removeRemote(entries);
    }
    if (aborted() || !channel_.changeFolder("..")) {
        return;
    }
    if (Status removed = channel_.removeFolder(name); !removed) {
        report(texts::withName(texts::removeFolderFailed, name), removed.error());
    }
}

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

void KvInetSession::showStatus(std::string_view pattern, const std::string& name) {
    progress_.showStatus(texts::withName(pattern, name));
}

void KvInetSession::showCounters() {
    for (TransferCounter counter : {TransferCounter::sent, TransferCounter::skipped,
                                    TransferCounter::total, TransferCounter::removed}) {
        progress_.showCounter(counter, "0");
    }
}

} // namespace twk
