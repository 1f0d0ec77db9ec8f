#include "designer/publish/curl_ftp_client.h"

#include "designer/publish/ftp_address.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace twk {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

// How long one wait for the connection's sockets lasts at most. libcurl (7.88) may leave
// the passive data connection unopened after a quick EPSV reply until it wakes up again;
// curl_easy_perform would sleep up to a second there, so transfers wait in short slices.
constexpr int pollSliceMs = 1;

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

} // namespace

CurlFtpClient::~CurlFtpClient() {
    closeSession();
}

bool CurlFtpClient::openSession(const FtpSessionOptions& options) {
    if (!sessionOpen_) {
        sessionOpen_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    }
    options_ = options;
    return sessionOpen_;
}

void CurlFtpClient::closeSession() {
    disconnect();
    if (sessionOpen_) {
        curl_global_cleanup();
        sessionOpen_ = false;
    }
}

Status CurlFtpClient::connect(const FtpLogin& login) {
    if (!sessionOpen_) {
        return Status::failure("no Internet session");
    }
    disconnect();
    handle_ = curl_easy_init();
    multi_ = curl_multi_init();
    if (handle_ == nullptr || multi_ == nullptr) {
        disconnect();
        return Status::failure("cannot create an FTP connection");
    }
    login_ = login;
    folder_.clear();
    absolute_ = false;
    // Listings need only type and size; a server that builds each fact for each entry (many
    // look up the time and the permissions of every file) then answers sooner. The leading
    // "*" lets the log-in go on when the server knows no OPTS MLST.
    std::unique_ptr<curl_slist, SlistDeleter> facts(
        listingFormat_ == ListingFormat::mlsd ? curl_slist_append(nullptr, listingFacts) : nullptr);
    Status loggedIn = perform(folderUrl(folder_), [&](CURL* handle) {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(handle, CURLOPT_QUOTE, facts.get());
    });
    if (!loggedIn) {
        disconnect();
        return loggedIn;
    }
    char* entryPath = nullptr;
    if (curl_easy_getinfo(handle_, CURLINFO_FTP_ENTRY_PATH, &entryPath) == CURLE_OK &&
        entryPath != nullptr && entryPath[0] == '/') {
        absolute_ = true;
        folder_ = pathComponents(entryPath, "/");
    }
    return Status::success();
}

void CurlFtpClient::disconnect() {
    if (handle_ != nullptr) {
        curl_easy_cleanup(handle_);
        handle_ = nullptr;
    }
    // The connection lives in the multi handle's cache; this closes it.
    if (multi_ != nullptr) {
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }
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
        return Status::success();
    } else if (!absolute_) {
        next.push_back(name);
    }
    Status changed = perform(folderUrl(next),
                             [](CURL* handle) { curl_easy_setopt(handle, CURLOPT_NOBODY, 1L); });
    if (changed) {
        folder_ = std::move(next);
    }
    return changed;
}

Result<std::string> CurlFtpClient::fetchListing(const char* command) {
    std::string text;
    // One byte more than allowed shows that the answer went past the bound.
    Sink sink{&text, maxListingBytes_ + 1};
    Status listed = perform(folderUrl(folder_), [&](CURL* handle) {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, command);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendData);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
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
    Result<std::string> text =
        fetchListing(listingFormat_ == ListingFormat::mlsd ? "MLSD" : "LIST");
    long reply = 0;
    if (!text && listingFormat_ == ListingFormat::mlsd && handle_ != nullptr &&
        curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &reply) == CURLE_OK &&
        isUnknownCommandReply(reply)) {
        // Servers without MLSD answer LIST in the form of ls -l.
        listingFormat_ = ListingFormat::list;
        text = fetchListing("LIST");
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
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        if (type == TransferType::ascii) {
            curl_easy_setopt(handle, CURLOPT_TRANSFERTEXT, 1L);
            curl_easy_setopt(handle, CURLOPT_READFUNCTION, readAsciiFile);
            curl_easy_setopt(handle, CURLOPT_READDATA, &ascii);
        } else {
            curl_easy_setopt(handle, CURLOPT_READDATA, file.get());
        }
    });
}

Status CurlFtpClient::putBytes(std::string_view bytes, const std::string& remoteName) {
    if (Status valid = checkName(remoteName); !valid) {
        return valid;
    }
    std::string_view rest = bytes;
    return perform(fileUrl(remoteName), [&](CURL* handle) {
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, readBytes);
        curl_easy_setopt(handle, CURLOPT_READDATA, &rest);
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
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
        curl_easy_setopt(handle, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendData);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    });
    if (!fetched && bytes.size() < maxBytes) {
        return fetched;
    }
    return bytes;
}

Status CurlFtpClient::deleteFile(const std::string& name) {
    return command("DELE", name);
}

Status CurlFtpClient::createFolder(const std::string& name) {
    return command("MKD", name);
}

Status CurlFtpClient::removeFolder(const std::string& name) {
    return command("RMD", name);
}

Status CurlFtpClient::command(const std::string& verb, const std::string& name) {
    if (Status valid = checkName(name); !valid) {
        return valid;
    }
    std::string line = verb + " " + name;
    std::unique_ptr<curl_slist, SlistDeleter> commands(curl_slist_append(nullptr, line.c_str()));
    if (!commands) {
        return Status::failure("out of memory");
    }
    // The command follows the change into the current folder, so it acts there.
    return perform(folderUrl(folder_), [&](CURL* handle) {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTQUOTE, commands.get());
    });
}

Status CurlFtpClient::perform(const std::string& url, const Configure& configure) {
    if (handle_ == nullptr) {
        return Status::failure("not connected");
    }
    curl_easy_reset(handle_);
    errorBuffer_[0] = '\0';
    lastReply_.clear();
    long timeoutSeconds = (options_.timeoutMs + 999) / 1000;
    curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(handle_, CURLOPT_USERNAME, login_.user.c_str());
    curl_easy_setopt(handle_, CURLOPT_PASSWORD, login_.password.c_str());
    curl_easy_setopt(handle_, CURLOPT_USERAGENT, options_.agentName.c_str());
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, options_.timeoutMs);
    curl_easy_setopt(handle_, CURLOPT_ACCEPTTIMEOUT_MS, options_.timeoutMs);
    curl_easy_setopt(handle_, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeoutSeconds);
    // A transfer that stalls for the timeout ends like a send or receive timeout.
    curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_TIME, timeoutSeconds);
    curl_easy_setopt(handle_, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(handle_, CURLOPT_FTPPORT, login_.passive ? nullptr : "-");
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, discardData);
    // Server replies are kept for error texts; commands sent (the password among them)
    // are not looked at.
    curl_easy_setopt(handle_, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(handle_, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(handle_, CURLOPT_VERBOSE, 1L);
    configure(handle_);
    return runTransfer();
}

Status CurlFtpClient::runTransfer() {
    CURLMcode state = curl_multi_add_handle(multi_, handle_);
    int running = 1;
    while (state == CURLM_OK && running != 0) {
        state = curl_multi_perform(multi_, &running);
        if (state == CURLM_OK && running != 0) {
            state = curl_multi_poll(multi_, nullptr, 0, pollSliceMs, nullptr);
        }
    }
    CURLcode code = CURLE_OK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == handle_) {
            code = message->data.result;
        }
    }
    curl_multi_remove_handle(multi_, handle_);
    if (state != CURLM_OK) {
        return Status::failure(curl_multi_strerror(state));
    }
    return code == CURLE_OK ? Status::success() : Status::failure(errorText(code));
}

std::string CurlFtpClient::folderUrl(const std::vector<std::string>& folder) const {
    std::string url = "ftp://" + login_.host;
    if (login_.port != 0) {
        url += ":" + std::to_string(login_.port);
    }
    url += absolute_ ? "/%2F" : "/";
    for (std::size_t i = 0; i < folder.size(); ++i) {
        std::unique_ptr<char, CurlTextDeleter> escaped(
            curl_easy_escape(handle_, folder[i].data(), static_cast<int>(folder[i].size())));
        url += escaped ? escaped.get() : "";
        url += "/";
    }
    if (absolute_ && folder.empty()) {
        url += "/";
    }
    return url;
}

std::string CurlFtpClient::fileUrl(const std::string& name) const {
    std::unique_ptr<char, CurlTextDeleter> escaped(
        curl_easy_escape(handle_, name.data(), static_cast<int>(name.size())));
    return folderUrl(folder_) + (escaped ? escaped.get() : "");
}

std::string CurlFtpClient::errorText(CURLcode code) const {
    if (!lastReply_.empty() && (lastReply_[0] == '4' || lastReply_[0] == '5')) {
        return lastReply_;
    }
    return errorBuffer_[0] != '\0' ? std::string(errorBuffer_) : curl_easy_strerror(code);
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
