/*
 * Reads an FTP address with libcurl's URL parser and cuts paths into components. The text is
 * parsed as it stands and, if that fails, once more with a scheme in front; scheme, host, port and
 * path are then fetched one by one from the parsed handle. Handles and texts that libcurl
 * allocates are owned by unique_ptr and go back to libcurl. Without the library no address
 * results.
 */
#include "designer/publish/ftp_address.h"

#include "designer/publish/curl_library.h"

#include <memory>

namespace twk {
namespace {

// No null check is needed: unique_ptr calls this only for a handle, and a handle exists only once
// the library has loaded.
struct UrlDeleter {
    void operator()(CURLU* url) const { curlLibrary()->url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct CurlTextDeleter {
    void operator()(char* text) const { curlLibrary()->free(text); }
};

std::optional<std::string> urlPart(CURLU* url, CURLUPart part, unsigned flags) {
    char* raw = nullptr;
    if (curlLibrary()->url_get(url, part, &raw, flags) != CURLUE_OK || raw == nullptr) {
        return std::nullopt;
    }
    std::unique_ptr<char, CurlTextDeleter> owned(raw);
    return std::string(raw);
}

UrlHandle parseUrl(const std::string& text) {
    const CurlLibrary* curl = curlLibrary();
    UrlHandle url(curl ? curl->url() : nullptr);
    // The test for a handle comes first, since curl is null when the library could not be loaded.
    if (!url ||
        curl->url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_ALLOW_SPACE) != CURLUE_OK) {
        return nullptr;
    }
    return url;
}

} // namespace

std::optional<FtpAddress> parseFtpAddress(const std::string& text) {
    UrlHandle url = parseUrl(text);
    if (!url) {
        url = parseUrl("ftp://" + text);
    }
    if (!url) {
        return std::nullopt;
    }
    std::optional<std::string> scheme = urlPart(url.get(), CURLUPART_SCHEME, 0);
    std::optional<std::string> host = urlPart(url.get(), CURLUPART_HOST, 0);
    if (!scheme || *scheme != "ftp" || !host || host->empty()) {
        return std::nullopt;
    }
    FtpAddress address;
    address.host = *host;
    // Without flags a port that is not written gives no text, not the scheme's default, so port
    // stays 0.
    if (std::optional<std::string> port = urlPart(url.get(), CURLUPART_PORT, 0)) {
        address.port = std::stoi(*port);
    }
    address.path = urlPart(url.get(), CURLUPART_PATH, CURLU_URLDECODE).value_or("");
    return address;
}

std::vector<std::string> pathComponents(std::string_view path, std::string_view separators) {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(separators, start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            components.emplace_back(path.substr(start, end - start));
        }
        // For "/a/b" start goes 0, 1, 3, 5; the last is past the size of 4 and ends the loop.
        start = end + 1;
    }
    return components;
}

} // namespace twk
