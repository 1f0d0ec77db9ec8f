#pragma once

// The site address of the Upload & Other page (generator.siteaddress): where the published site
// will be found, which the pages for current browsers name. Only an http or https address
// without blanks, quotes or angle brackets is stored.

#include "designer/shell/prompter.h"

#include <string>
#include <string_view>

namespace twk {

// The typed address without the blanks around it.
std::string trimmedSiteAddress(std::string_view typed);
// True for an empty address (none) and for "http://" or "https://" (in any letter case) followed
// by a host, with no blank, control character, quote or angle bracket anywhere.
bool siteAddressAccepted(std::string_view address);
// The message that refuses an address; lost names the characters that cannot be stored at all
// (empty when there are none).
MessageRequest siteAddressRefusal(const std::string& address, const std::string& lost);

} // namespace twk
