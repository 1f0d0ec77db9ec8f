/*
 * Loads libcurl while the program runs and offers its functions as a table of pointers. The first
 * call to curlLibrary opens the library and looks up each function by name; later calls return the
 * same table. If the library or one of the functions is missing the result is null, so callers
 * must check it before use.
 */
#include "designer/publish/curl_library.h"

#include <dlfcn.h>
#include <optional>

namespace twk {
namespace {

// The name libcurl has had since its fourth interface (2006), which the build links against.
constexpr const char* libraryName = "libcurl.so.4";

// The pointer type is deduced from the table's field, but dlsym matches the name alone, so each
// name must be paired with its own field by hand.
template <typename Function> bool bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

std::optional<CurlLibrary> load() {
    // RTLD_NOW makes a library with unresolved functions fail here and not at a later call;
    // RTLD_LOCAL keeps its symbols from resolving those of libraries loaded afterwards.
    void* library = ::dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    CurlLibrary curl{};
    // The chain stops at the first missing function, and a partly filled table is never returned.
    // A function added to the table needs its line here, or its pointer stays null.
    bool complete = bind(library, "curl_global_init", curl.global_init) &&
                    bind(library, "curl_global_cleanup", curl.global_cleanup) &&
                    bind(library, "curl_easy_init", curl.easy_init) &&
                    bind(library, "curl_easy_setopt", curl.easy_setopt) &&
                    bind(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                    bind(library, "curl_easy_perform", curl.easy_perform) &&
                    bind(library, "curl_easy_reset", curl.easy_reset) &&
                    bind(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                    bind(library, "curl_easy_escape", curl.easy_escape) &&
                    bind(library, "curl_easy_strerror", curl.easy_strerror) &&
                    bind(library, "curl_free", curl.free) &&
                    bind(library, "curl_slist_append", curl.slist_append) &&
                    bind(library, "curl_slist_free_all", curl.slist_free_all) &&
                    bind(library, "curl_multi_init", curl.multi_init) &&
                    bind(library, "curl_multi_add_handle", curl.multi_add_handle) &&
                    bind(library, "curl_multi_perform", curl.multi_perform) &&
                    bind(library, "curl_multi_poll", curl.multi_poll) &&
                    bind(library, "curl_multi_info_read", curl.multi_info_read) &&
                    bind(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                    bind(library, "curl_multi_strerror", curl.multi_strerror) &&
                    bind(library, "curl_multi_cleanup", curl.multi_cleanup) &&
                    bind(library, "curl_url", curl.url) &&
                    bind(library, "curl_url_set", curl.url_set) &&
                    bind(library, "curl_url_get", curl.url_get) &&
                    bind(library, "curl_url_cleanup", curl.url_cleanup);
    return complete ? std::optional(curl) : std::nullopt;
}

} // namespace

const CurlLibrary* curlLibrary() {
    // Initialised once, even with several threads calling. A failure is kept too, so a libcurl
    // installed later is found only by a new process.
    static const std::optional<CurlLibrary> loaded = load();
    return loaded ? &*loaded : nullptr;
}

} // namespace twk
