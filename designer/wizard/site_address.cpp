/*
 * Trims, checks and refuses a typed site address. Trimming comes first, because
 * siteAddressAccepted treats a blank at either end like one in the middle and refuses it. The
 * refusal is just built here as a request; showing it is left to the caller.
 */
#include "designer/wizard/site_address.h"

#include <algorithm>
#include <cctype>

namespace twk {
namespace {

constexpr std::string_view schemes[] = {"http://", "https://"};
constexpr std::string_view refusedCharacters = "\"'<>";
constexpr std::string_view refusalText =
    "The site address '%s' can not be used.\n\nA site address starts with http:// or https:// "
    "and holds no blanks, quotes or angle brackets, for example https://www.example.org/.";
constexpr std::string_view lostText = "\n\nThese characters cannot be stored: %s.";
constexpr std::string_view refusalCaption = "TWK";

// Blanks, control characters and the no-break space.
bool isBlank(char c) {
    // Where char is signed, a byte such as 0xfc would be negative, pass the "<= 0x20" test and
    // count as a blank.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f || byte == 0xa0;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size test must come first: std::equal reads as many characters of text as prefix has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string filled(std::string_view pattern, const std::string& value) {
    std::string text(pattern);
    // The pattern must hold "%s", else replace throws std::out_of_range. The inserted value is not
    // searched again, so a "%s" typed by the user stays as it is.
    text.replace(text.find("%s"), 2, value);
    return text;
}

} // namespace

std::string trimmedSiteAddress(std::string_view typed) {
    const auto first = std::find_if_not(typed.begin(), typed.end(), isBlank);
    // base() points just past the last non-blank: " ab " gives first 1 and last 3. With nothing
    // but blanks, first is the end and last the beginning, so the comparison below yields an empty
    // string.
    const auto last = std::find_if_not(typed.rbegin(), typed.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

bool siteAddressAccepted(std::string_view address) {
    if (address.empty()) {
        return true;
    }
    if (std::any_of(address.begin(), address.end(), [](char c) {
            return isBlank(c) || refusedCharacters.find(c) != std::string_view::npos;
        })) {
        return false;
    }
    for (std::string_view scheme : schemes) {
        if (startsWithNoCase(address, scheme)) {
            const std::string_view host = address.substr(scheme.size());
            return !host.empty() && host.front() != '/';
        }
    }
    return false;
}

MessageRequest siteAddressRefusal(const std::string& address, const std::string& lost) {
    std::string text = filled(refusalText, address);
    if (!lost.empty()) {
        text += filled(lostText, lost);
    }
    return {text, std::string(refusalCaption), MessageIcon::exclamation, MessageButtons::ok};
}

} // namespace twk
