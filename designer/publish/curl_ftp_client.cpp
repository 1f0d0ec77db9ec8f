#include "designer/publish/curl_ftp_client.h"

#include "designer/publish/ftp_address.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace twk {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct SlistDeleter {
    void operator()(curl_slist* list) const { curlLibrary()->slist_free_all(list); }
};

struct CurlTextDeleter {
    void operator()(char* text) const { curlLibrary()->free(text); }
};

// How long one wait for the connection's sockets lasts at most. libcurl (7.88) may leave
// the passive data connection unopened after a quick EPSV reply until it wakes up again;
// curl_easy_perform would sleep up to a second there, so transfers wait in short slices.
constexpr int pollSliceMs = 1;

// The limit of one whole SFTP request, far beyond any real one (a stalled transfer ends by
// the low-speed limit long before). libcurl (7.88) waits for the end of an SFTP request
// without sleeping when no such limit is set, which keeps a processor busy for every round
// trip.
constexpr long sftpRequestLimitMs = 7L * 24 * 60 * 60 * 1000;

// The facts asked of each MLSD entry: what parseListing reads.
constexpr const char* listingFacts = "*OPTS MLST type;size;";

// Replies that mean the server does not know a command.
bool isUnknownCommandReply(long code) {
    return code == 500 || code == 501 || code == 502 || code == 504;
}

// A name that an action may send: one component, no control characters (which would end
// or split an FTP command line).
Status checkName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return Status::failure("invalid remote name '" + name + "'");
    }
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '/') {
            return Status::failure("invalid remote name '" + name + "'");
        }
    }
    return Status::success();
}

size_t discardData(char*, size_t size, size_t count, void*) {
    return size * count;
}

struct Sink {
    std::string* text;
    std::size_t maxBytes;
};

size_t appendData(char* data, size_t size, size_t count, void* userData) {
    Sink* sink = static_cast<Sink*>(userData);
    std::size_t bytes = size * count;
    std::size_t room = sink->maxBytes - std::min(sink->maxBytes, sink->text->size());
    sink->text->append(data, std::min(bytes, room));
    return bytes <= room ? bytes : 0; // 0 ends the transfer once enough has arrived
}

size_t readBytes(char* buffer, size_t size, size_t count, void* userData) {
    std::string_view* rest = static_cast<std::string_view*>(userData);
    std::size_t bytes = std::min(size * count, rest->size());
    std::memcpy(buffer, rest->data(), bytes);
    rest->remove_prefix(bytes);
    return bytes;
}

// In an ASCII upload libcurl turns every LF into CR LF. The designer writes its text files
// with CR LF, so the reader hands libcurl each CR LF as a bare LF; the server then receives
// one CR LF per line end either way.
struct AsciiSource {
    std::FILE* file;
    bool pendingCr = false;
};

size_t readAsciiFile(char* buffer, size_t size, size_t count, void* userData) {
    AsciiSource* source = static_cast<AsciiSource*>(userData);
    std::size_t room = size * count;
    std::size_t out = 0;
    while (out < room) {
        int c = std::getc(source->file);
        if (c == EOF) {
            if (source->pendingCr) {
                buffer[out++] = '\r';
                source->pendingCr = false;
            }
            break;
        }
        if (source->pendingCr) {
            source->pendingCr = false;
            if (c != '\n') {
                buffer[out++] = '\r';
                if (out == room) {
                    std::ungetc(c, source->file);
                    break;
                }
            }
        }
        if (c == '\r') {
            source->pendingCr = true;
        } else {
            buffer[out++] = static_cast<char>(c);
        }
    }
    return std::ferror(source->file) ? CURL_READFUNC_ABORT : out;
}

// The texts a user meets for each way a connection or a transfer fails; the server's reply
// or libcurl's detail follows in brackets.
struct FailureText {
    CURLcode code;
    std::string_view text;
};
constexpr FailureText failureTexts[] = {
    {CURLE_COULDNT_RESOLVE_HOST, "The server name was not found (host not found)."},
    {CURLE_COULDNT_CONNECT, "The server refused the connection (nothing answers on that port)."},
    {CURLE_USE_SSL_FAILED,
     "The server does not offer TLS; nothing was sent, the password stays unsent."},
    {CURLE_LOGIN_DENIED, "The server refused the log-in (user name, password or key)."},
    {CURLE_REMOTE_ACCESS_DENIED, "Permission denied on the server."},
    {CURLE_REMOTE_DISK_FULL, "The server's disk is full."},
    {CURLE_SEND_ERROR, "The connection to the server was lost."},
    {CURLE_RECV_ERROR, "The connection to the server was lost."},
    {CURLE_GOT_NOTHING, "The connection to the server was lost."},
    {CURLE_PARTIAL_FILE, "The connection to the server was lost."},
    {CURLE_OPERATION_TIMEDOUT, "The server stopped answering (timeout)."},
    {CURLE_SSH, "The SSH connection failed or was lost."},
};

// FTP replies that name a failure more plainly than libcurl's code.
struct ReplyText {
    std::string_view code;
    std::string_view text;
};
constexpr ReplyText replyTexts[] = {
    {"530", "The server refused the log-in (user name, password or key)."},
    {"552", "The server's disk is full."},
    {"452", "The server's disk is full."},
    {"550", "The server refused the action (permission denied or no such file)."},
    {"553", "Permission denied on the server."},
};

std::string_view plainFailure(CURLcode code, std::string_view reply) {
    for (const ReplyText& known : replyTexts) {
        if (reply.starts_with(known.code)) {
            return known.text;
        }
    }
    for (const FailureText& known : failureTexts) {
        if (known.code == code) {
            return known.text;
        }
    }
    return {};
}

// The type name at the start of an SSH key blob ("ssh-ed25519").
std::string keyTypeOf(std::string_view blob) {
    if (blob.size() < 4) {
        return {};
    }
    std::size_t length = 0;
    for (int i = 0; i < 4; ++i) {
        length = (length << 8) | static_cast<unsigned char>(blob[i]);
    }
    return length <= blob.size() - 4 ? std::string(blob.substr(4, length)) : std::string();
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

// Whether an OpenSSH private key is protected by a passphrase.
bool keyNeedsPassphrase(const std::string& path) {
    std::string text = readWholeFile(path);
    constexpr std::string_view begin = "-----BEGIN OPENSSH PRIVATE KEY-----";
    constexpr std::string_view end = "-----END OPENSSH PRIVATE KEY-----";
    std::size_t from = text.find(begin);
    std::size_t to = text.find(end);
    if (from == std::string::npos || to == std::string::npos) {
        return text.find("ENCRYPTED") != std::string::npos; // the older PEM forms
    }
    from += begin.size();
    std::optional<std::string> blob = base64Decode(std::string_view(text).substr(from, to - from));
    constexpr std::string_view magic("openssh-key-v1\0", 15);
    if (!blob || !blob->starts_with(magic)) {
        return false;
    }
    return keyTypeOf(std::string_view(*blob).substr(magic.size())) != "none";
}

} // namespace

CurlFtpClient::CurlFtpClient(ServerTrust trust, std::size_t maxListingBytes)
    : trust_(std::move(trust)), maxListingBytes_(maxListingBytes) {}

CurlFtpClient::~CurlFtpClient() {
    closeSession();
}

bool CurlFtpClient::openSession(const FtpSessionOptions& options) {
    if (!sessionOpen_) {
        curl_ = curlLibrary();
        sessionOpen_ = curl_ != nullptr && curl_->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    }
    options_ = options;
    return sessionOpen_;
}

void CurlFtpClient::closeSession() {
    disconnect();
    if (sessionOpen_) {
        curl_->global_cleanup();
        sessionOpen_ = false;
    }
}

int CurlFtpClient::port() const {
    return login_.port != 0 ? login_.port : infoOf(login_.kind).defaultPort;
}

Status CurlFtpClient::connect(const FtpLogin& login) {
    if (!sessionOpen_) {
        return Status::failure("no Internet session");
    }
    disconnect();
    failure_ = {};
    handle_ = curl_->easy_init();
    multi_ = curl_->multi_init();
    if (handle_ == nullptr || multi_ == nullptr) {
        disconnect();
        return Status::failure("cannot create an FTP connection");
    }
    login_ = login;
    folder_.clear();
    absolute_ = false;
    certificatePin_.reset();
    if (login_.kind == ConnectionKind::ftps) {
        certificatePin_ = trust_.certificatePin(login_.host, port());
    }
    if (sftp()) {
        if (Status written = writeKnownHosts(); !written) {
            disconnect();
            return written;
        }
    }
    Status loggedIn = logIn();
    if (!loggedIn) {
        disconnect();
    }
    return loggedIn;
}

Status CurlFtpClient::logIn() {
    // Listings need only type and size; a server that builds each fact for each entry (many
    // look up the time and the permissions of every file) then answers sooner. The leading
    // "*" lets the log-in go on when the server knows no OPTS MLST.
    std::unique_ptr<curl_slist, SlistDeleter> facts(!sftp() && listingFormat_ == ListingFormat::mlsd
                                                        ? curl_->slist_append(nullptr, listingFacts)
                                                        : nullptr);
    hostKeyProblem_.reset();
    Status loggedIn = perform(folderUrl(folder_), [&](CURL* handle) {
        curl_->easy_setopt(handle, CURLOPT_NOBODY, 1L);
        if (sftp()) {
            curl_->easy_setopt(handle, CURLOPT_DIRLISTONLY, 1L);
        } else {
            curl_->easy_setopt(handle, CURLOPT_QUOTE, facts.get());
        }
    });
    if (!loggedIn) {
        explainConnectFailure(lastCode_);
        return loggedIn;
    }
    char* entryPath = nullptr;
    if (!sftp() && curl_->easy_getinfo(handle_, CURLINFO_FTP_ENTRY_PATH, &entryPath) == CURLE_OK &&
        entryPath != nullptr && entryPath[0] == '/') {
        absolute_ = true;
        folder_ = pathComponents(entryPath, "/");
    }
    return Status::success();
}

void CurlFtpClient::explainConnectFailure(CURLcode code) {
    if (hostKeyProblem_) {
        failure_.kind = ConnectFailure::Kind::untrustedServer;
        failure_.server = *hostKeyProblem_;
        return;
    }
    if (code == CURLE_LOGIN_DENIED) {
        if (sftp() && login_.password.empty() && login_.keyPassphrase.empty()) {
            if (std::optional<std::string> key = sshKeyFile();
                key && std::getenv("SSH_AUTH_SOCK") == nullptr && keyNeedsPassphrase(*key)) {
                failure_.kind = ConnectFailure::Kind::passphraseNeeded;
                failure_.keyFile = *key;
                return;
            }
        }
        failure_.kind = ConnectFailure::Kind::loginRefused;
        return;
    }
    if (login_.kind == ConnectionKind::ftps &&
        (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_PINNEDPUBKEYNOTMATCH)) {
        const std::string reason = errorBuffer_;
        if (std::optional<ServerIdentity> server =
                probeCertificate(code == CURLE_SSL_PINNEDPUBKEYNOTMATCH)) {
            failure_.kind = ConnectFailure::Kind::untrustedServer;
            failure_.server = std::move(*server);
            failure_.server.reason = reason;
        }
    }
}

// A second connection, only to read the certificate that did not verify: it logs in as
// anonymous at most, so nothing of the user's goes to the unverified server.
std::optional<ServerIdentity> CurlFtpClient::probeCertificate(bool changed) {
    CURL* probe = curl_->easy_init();
    if (probe == nullptr) {
        return std::nullopt;
    }
    std::string url = "ftp://" + login_.host + ":" + std::to_string(port()) + "/";
    curl_->easy_setopt(probe, CURLOPT_URL, url.c_str());
    curl_->easy_setopt(probe, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_->easy_setopt(probe, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_->easy_setopt(probe, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_->easy_setopt(probe, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_->easy_setopt(probe, CURLOPT_CERTINFO, 1L);
    curl_->easy_setopt(probe, CURLOPT_CONNECT_ONLY, 1L);
    curl_->easy_setopt(probe, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(probe, CURLOPT_CONNECTTIMEOUT_MS, options_.timeoutMs);
    curl_->easy_perform(probe);
    std::optional<ServerIdentity> server;
    curl_certinfo* certificates = nullptr;
    if (curl_->easy_getinfo(probe, CURLINFO_CERTINFO, &certificates) == CURLE_OK &&
        certificates != nullptr && certificates->num_of_certs > 0) {
        ServerIdentity found;
        found.kind = ConnectionKind::ftps;
        found.host = login_.host;
        found.port = port();
        found.changed = changed;
        for (curl_slist* item = certificates->certinfo[0]; item != nullptr; item = item->next) {
            std::string_view field = item->data;
            if (field.starts_with("Subject:")) {
                found.subject = std::string(field.substr(8));
            } else if (field.starts_with("Cert:")) {
                if (std::optional<std::string> der = derFromPem(field.substr(5))) {
                    found.fingerprint = hexFingerprint(*der);
                    found.trustValue = publicKeyPin(*der).value_or("");
                }
            }
        }
        if (!found.fingerprint.empty() && !found.trustValue.empty()) {
            server = std::move(found);
        }
    }
    curl_->easy_cleanup(probe);
    return server;
}

std::optional<std::string> CurlFtpClient::sshKeyFile() const {
    for (const char* name : {"/.ssh/id_ed25519", "/.ssh/id_rsa"}) {
        std::string path = homeFolder() + name;
        if (::access(path.c_str(), R_OK) == 0) {
            return path;
        }
    }
    return std::nullopt;
}

Status CurlFtpClient::writeKnownHosts() {
    std::string text = readWholeFile(homeFolder() + "/.ssh/known_hosts");
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    text += readWholeFile(trust_.knownHostsPath());
    std::string pattern =
        (std::filesystem::temp_directory_path() / "twk-known-hosts.XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return Status::failure("cannot write a temporary file: " +
                               std::string(std::strerror(errno)));
    }
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    knownHostsPath_ = pattern;
    if (!written) {
        removeKnownHosts();
        return Status::failure("cannot write a temporary file");
    }
    return Status::success();
}

void CurlFtpClient::removeKnownHosts() {
    if (!knownHostsPath_.empty()) {
        ::unlink(knownHostsPath_.c_str());
        knownHostsPath_.clear();
    }
}

int CurlFtpClient::onHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match,
                             void* self) {
    auto* client = static_cast<CurlFtpClient*>(self);
    if (match == CURLKHMATCH_OK) {
        return CURLKHSTAT_FINE;
    }
    std::string_view blob(found->key, found->len);
    ServerIdentity server;
    server.kind = ConnectionKind::sftp;
    server.host = client->login_.host;
    server.port = client->port();
    server.fingerprint = sshFingerprint(blob);
    server.subject = keyTypeOf(blob);
    server.trustValue = server.subject + " " + base64Encode(blob);
    server.changed = match == CURLKHMATCH_MISMATCH;
    server.reason = server.changed ? "the host key differs from the one trusted before"
                                   : "the host key is not known";
    client->hostKeyProblem_ = std::move(server);
    return CURLKHSTAT_REJECT;
}

void CurlFtpClient::disconnect() {
    if (handle_ != nullptr) {
        curl_->easy_cleanup(handle_);
        handle_ = nullptr;
    }
    // The connection lives in the multi handle's cache; this closes it.
    if (multi_ != nullptr) {
        curl_->multi_cleanup(multi_);
        multi_ = nullptr;
    }
    cachedListing_.reset();
    removeKnownHosts();
}

Status CurlFtpClient::changeFolder(const std::string& name) {
    if (name == ".") {
        return Status::success();
    }
    std::vector<std::string> next = folder_;
    if (name != "..") {
        if (Status valid = checkName(name); !valid) {
            return valid;
        }
        next.push_back(name);
    } else if (!next.empty() && next.back() != "..") {
        // The parent of a folder this connection entered: the next action's URL names it,
        // and libcurl changes there on the way, so no command of its own is sent for it.
        folder_.pop_back();
        cachedListing_.reset();
        return Status::success();
    } else if (!absolute_) {
        next.push_back(name);
    }
    if (sftp()) {
        // SFTP has no current folder: reading the folder shows it exists, and the listing
        // serves the list that usually follows.
        Result<std::string> listing = fetchListing(next, nullptr);
        if (!listing) {
            return Status::failure(listing.error());
        }
        folder_ = std::move(next);
        cachedListing_ = std::move(listing.value());
        return Status::success();
    }
    Status changed = perform(
        folderUrl(next), [this](CURL* handle) { curl_->easy_setopt(handle, CURLOPT_NOBODY, 1L); });
    if (changed) {
        folder_ = std::move(next);
    }
    return changed;
}

Status CurlFtpClient::enterKnownFolder(const std::string& name) {
    if (name == ".") {
        return Status::success();
    }
    if (name != "..") {
        if (Status valid = checkName(name); !valid) {
            return valid;
        }
        folder_.push_back(name);
    } else if (!folder_.empty() && folder_.back() != "..") {
        folder_.pop_back();
    } else if (!absolute_) {
        folder_.push_back(name);
    }
    cachedListing_.reset();
    return Status::success();
}

Result<std::string> CurlFtpClient::fetchListing(const std::vector<std::string>& folder,
                                                const char* command) {
    std::string text;
    // One byte more than allowed shows that the answer went past the bound.
    Sink sink{&text, maxListingBytes_ + 1};
    Status listed = perform(folderUrl(folder), [&](CURL* handle) {
        if (command != nullptr) {
            curl_->easy_setopt(handle, CURLOPT_CUSTOMREQUEST, command);
        }
        curl_->easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendData);
        curl_->easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    });
    if (text.size() > maxListingBytes_) {
        return Status::failure("the folder listing is longer than " +
                               std::to_string(maxListingBytes_) + " bytes");
    }
    if (!listed) {
        return listed;
    }
    return text;
}

Result<std::vector<RemoteEntry>> CurlFtpClient::list() {
    if (sftp()) {
        Result<std::string> text = cachedListing_ ? Result<std::string>(std::move(*cachedListing_))
                                                  : fetchListing(folder_, nullptr);
        cachedListing_.reset();
        if (!text) {
            return Status::failure(text.error());
        }
        return parseListing(text.value(), ListingFormat::list);
    }
    Result<std::string> text =
        fetchListing(folder_, listingFormat_ == ListingFormat::mlsd ? "MLSD" : "LIST");
    long reply = 0;
    if (!text && listingFormat_ == ListingFormat::mlsd && handle_ != nullptr &&
        curl_->easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &reply) == CURLE_OK &&
        isUnknownCommandReply(reply)) {
        // Servers without MLSD answer LIST in the form of ls -l.
        listingFormat_ = ListingFormat::list;
        text = fetchListing(folder_, "LIST");
    }
    if (!text) {
        return Status::failure(text.error());
    }
    return parseListing(text.value(), listingFormat_);
}

Status CurlFtpClient::putFile(const std::string& localPath, const std::string& remoteName,
                              TransferType type) {
    if (Status valid = checkName(remoteName); !valid) {
        return valid;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(localPath.c_str(), "rb"));
    if (!file) {
        return Status::failure("cannot open local file '" + localPath +
                               "': " + std::strerror(errno));
    }
    AsciiSource ascii{file.get()};
    return perform(fileUrl(remoteName), [&](CURL* handle) {
        curl_->easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        // SFTP stores bytes as they are; only FTP has an ASCII type.
        if (type == TransferType::ascii && !sftp()) {
            curl_->easy_setopt(handle, CURLOPT_TRANSFERTEXT, 1L);
            curl_->easy_setopt(handle, CURLOPT_READFUNCTION, readAsciiFile);
            curl_->easy_setopt(handle, CURLOPT_READDATA, &ascii);
        } else {
            curl_->easy_setopt(handle, CURLOPT_READDATA, file.get());
        }
    });
}

Status CurlFtpClient::putBytes(std::string_view bytes, const std::string& remoteName) {
    if (Status valid = checkName(remoteName); !valid) {
        return valid;
    }
    std::string_view rest = bytes;
    return perform(fileUrl(remoteName), [&](CURL* handle) {
        curl_->easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curl_->easy_setopt(handle, CURLOPT_READFUNCTION, readBytes);
        curl_->easy_setopt(handle, CURLOPT_READDATA, &rest);
        curl_->easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    });
}

Result<std::string> CurlFtpClient::getFile(const std::string& remoteName, std::size_t maxBytes) {
    if (Status valid = checkName(remoteName); !valid) {
        return valid;
    }
    std::string bytes;
    Sink sink{&bytes, maxBytes};
    Status fetched = perform(fileUrl(remoteName), [&](CURL* handle) {
        // Without it libcurl asks for the SIZE first; the sink bounds the bytes itself.
        curl_->easy_setopt(handle, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        curl_->easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendData);
        curl_->easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    });
    if (!fetched && bytes.size() < maxBytes) {
        return fetched;
    }
    return bytes;
}

Status CurlFtpClient::deleteFile(const std::string& name) {
    return command("DELE", "rm", name);
}

Status CurlFtpClient::createFolder(const std::string& name) {
    return command("MKD", "mkdir", name);
}

Status CurlFtpClient::removeFolder(const std::string& name) {
    return command("RMD", "rmdir", name);
}

std::string CurlFtpClient::quotedSftpPath(const std::string& name) const {
    std::string path;
    for (const std::string& component : folder_) {
        path += component + "/";
    }
    path += name;
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

Status CurlFtpClient::command(const std::string& ftpVerb, const std::string& sftpVerb,
                              const std::string& name) {
    if (Status valid = checkName(name); !valid) {
        return valid;
    }
    std::string line = sftp() ? sftpVerb + " " + quotedSftpPath(name) : ftpVerb + " " + name;
    std::unique_ptr<curl_slist, SlistDeleter> commands(curl_->slist_append(nullptr, line.c_str()));
    if (!commands) {
        return Status::failure("out of memory");
    }
    // An FTP command follows the change into the current folder, so it acts there; an SFTP
    // command names its path from the home folder.
    return perform(folderUrl(folder_), [&](CURL* handle) {
        curl_->easy_setopt(handle, CURLOPT_NOBODY, 1L);
        if (sftp()) {
            curl_->easy_setopt(handle, CURLOPT_DIRLISTONLY, 1L);
            curl_->easy_setopt(handle, CURLOPT_QUOTE, commands.get());
        } else {
            curl_->easy_setopt(handle, CURLOPT_POSTQUOTE, commands.get());
        }
    });
}

void CurlFtpClient::setKindOptions() {
    if (sftp()) {
        curl_->easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "sftp");
        curl_->easy_setopt(handle_, CURLOPT_TIMEOUT_MS, sftpRequestLimitMs);
        curl_->easy_setopt(handle_, CURLOPT_SSH_KNOWNHOSTS, knownHostsPath_.c_str());
        curl_->easy_setopt(handle_, CURLOPT_SSH_KEYFUNCTION, onHostKey);
        curl_->easy_setopt(handle_, CURLOPT_SSH_KEYDATA, this);
        if (!login_.password.empty()) {
            curl_->easy_setopt(handle_, CURLOPT_SSH_AUTH_TYPES,
                               static_cast<long>(CURLSSH_AUTH_PASSWORD));
        } else if (std::getenv("SSH_AUTH_SOCK") != nullptr) {
            curl_->easy_setopt(handle_, CURLOPT_SSH_AUTH_TYPES,
                               static_cast<long>(CURLSSH_AUTH_AGENT));
        } else if (std::optional<std::string> key = sshKeyFile()) {
            curl_->easy_setopt(handle_, CURLOPT_SSH_AUTH_TYPES,
                               static_cast<long>(CURLSSH_AUTH_PUBLICKEY));
            curl_->easy_setopt(handle_, CURLOPT_SSH_PRIVATE_KEYFILE, key->c_str());
            const std::string publicKey = *key + ".pub";
            if (::access(publicKey.c_str(), R_OK) == 0) {
                curl_->easy_setopt(handle_, CURLOPT_SSH_PUBLIC_KEYFILE, publicKey.c_str());
            }
            curl_->easy_setopt(handle_, CURLOPT_KEYPASSWD, login_.keyPassphrase.c_str());
        }
        return;
    }
    curl_->easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_->easy_setopt(handle_, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_->easy_setopt(handle_, CURLOPT_FTPPORT, login_.passive ? nullptr : "-");
    if (login_.kind == ConnectionKind::ftps) {
        // TLS on the control and the data connection, or no connection at all.
        curl_->easy_setopt(handle_, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_->easy_setopt(handle_, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        if (certificatePin_) {
            // The user trusted exactly this server's key: it is what the handshake must show.
            curl_->easy_setopt(handle_, CURLOPT_SSL_VERIFYPEER, 0L);
            curl_->easy_setopt(handle_, CURLOPT_SSL_VERIFYHOST, 0L);
            curl_->easy_setopt(handle_, CURLOPT_PINNEDPUBLICKEY, certificatePin_->c_str());
        } else {
            curl_->easy_setopt(handle_, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_->easy_setopt(handle_, CURLOPT_SSL_VERIFYHOST, 2L);
        }
    }
}

Status CurlFtpClient::perform(const std::string& url, const Configure& configure) {
    if (handle_ == nullptr) {
        return Status::failure("not connected");
    }
    curl_->easy_reset(handle_);
    errorBuffer_[0] = '\0';
    lastReply_.clear();
    cachedListing_.reset();
    long timeoutSeconds = (options_.timeoutMs + 999) / 1000;
    curl_->easy_setopt(handle_, CURLOPT_URL, url.c_str());
    curl_->easy_setopt(handle_, CURLOPT_USERNAME, login_.user.c_str());
    curl_->easy_setopt(handle_, CURLOPT_PASSWORD, login_.password.c_str());
    curl_->easy_setopt(handle_, CURLOPT_USERAGENT, options_.agentName.c_str());
    curl_->easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, options_.timeoutMs);
    curl_->easy_setopt(handle_, CURLOPT_ACCEPTTIMEOUT_MS, options_.timeoutMs);
    curl_->easy_setopt(handle_, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeoutSeconds);
    // A transfer that stalls for the timeout ends like a send or receive timeout.
    curl_->easy_setopt(handle_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_->easy_setopt(handle_, CURLOPT_LOW_SPEED_TIME, timeoutSeconds);
    curl_->easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_->easy_setopt(handle_, CURLOPT_WRITEFUNCTION, discardData);
    // Server replies are kept for error texts; commands sent (the password among them)
    // are not looked at.
    curl_->easy_setopt(handle_, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_->easy_setopt(handle_, CURLOPT_DEBUGDATA, this);
    curl_->easy_setopt(handle_, CURLOPT_VERBOSE, 1L);
    setKindOptions();
    configure(handle_);
    return runTransfer();
}

Status CurlFtpClient::runTransfer() {
    CURLMcode state = curl_->multi_add_handle(multi_, handle_);
    int running = 1;
    while (state == CURLM_OK && running != 0) {
        state = curl_->multi_perform(multi_, &running);
        if (state == CURLM_OK && running != 0) {
            state = curl_->multi_poll(multi_, nullptr, 0, pollSliceMs, nullptr);
        }
    }
    CURLcode code = CURLE_OK;
    int left = 0;
    while (CURLMsg* message = curl_->multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == handle_) {
            code = message->data.result;
        }
    }
    curl_->multi_remove_handle(multi_, handle_);
    lastCode_ = code;
    if (state != CURLM_OK) {
        return Status::failure(curl_->multi_strerror(state));
    }
    return code == CURLE_OK ? Status::success() : Status::failure(errorText(code));
}

std::string CurlFtpClient::folderUrl(const std::vector<std::string>& folder) const {
    std::string url = (sftp() ? "sftp://" : "ftp://") + login_.host;
    if (login_.port != 0) {
        url += ":" + std::to_string(login_.port);
    }
    url += sftp() ? "/~/" : absolute_ ? "/%2F" : "/";
    for (std::size_t i = 0; i < folder.size(); ++i) {
        std::unique_ptr<char, CurlTextDeleter> escaped(
            curl_->easy_escape(handle_, folder[i].data(), static_cast<int>(folder[i].size())));
        url += escaped ? escaped.get() : "";
        url += "/";
    }
    if (!sftp() && absolute_ && folder.empty()) {
        url += "/";
    }
    return url;
}

std::string CurlFtpClient::fileUrl(const std::string& name) const {
    std::unique_ptr<char, CurlTextDeleter> escaped(
        curl_->easy_escape(handle_, name.data(), static_cast<int>(name.size())));
    return folderUrl(folder_) + (escaped ? escaped.get() : "");
}

std::string CurlFtpClient::errorText(CURLcode code) const {
    std::string detail;
    if (!lastReply_.empty() && (lastReply_[0] == '4' || lastReply_[0] == '5')) {
        detail = lastReply_;
    } else {
        detail = errorBuffer_[0] != '\0' ? std::string(errorBuffer_) : curl_->easy_strerror(code);
    }
    std::string_view plain = plainFailure(code, lastReply_);
    return plain.empty() ? detail : std::string(plain) + " (" + detail + ")";
}

int CurlFtpClient::onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
    if (type == CURLINFO_HEADER_IN) {
        std::string_view reply(data, size);
        reply = reply.substr(0, reply.find_first_of("\r\n"));
        if (!reply.empty()) {
            static_cast<CurlFtpClient*>(self)->lastReply_ = std::string(reply);
        }
    }
    return 0;
}

} // namespace twk
