/*
 * Checks the trimming, the acceptance rule and the wording of the refusal. The table runs typed
 * text through the same two steps as real input, trimming and then judging, so each row states
 * both results. The refusal is compared as literal text, which means a change of wording has to be
 * made here too.
 */
#include "designer/wizard/site_address.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

TEST(SiteAddress, OnlyHttpAddressesWithoutBlanksQuotesOrAngleBracketsAreAccepted) {
    struct Case {
        const char* typed;
        const char* trimmed;
        bool accepted;
    };
    // The literals with \xfc are split because a hex escape takes in all hex digits that follow,
    // and the "c" of "cher" is one. The row of three blanks trims to an empty address, which is
    // accepted as "none".
    const Case cases[] = {
        {"  https://www.example.org/walks/ \t", "https://www.example.org/walks/", true},
        {"http://example.org", "http://example.org", true},
        {"HTTPS://Example.ORG/", "HTTPS://Example.ORG/", true},
        {"http://b\xfc"
         "cher.example/?a=1&b=2",
         "http://b\xfc"
         "cher.example/?a=1&b=2",
         true},
        {"   ", "", true},
        {"www.example.org", "www.example.org", false},
        {"ftp://example.org/", "ftp://example.org/", false},
        {"javascript:alert(1)", "javascript:alert(1)", false},
        {"https://", "https://", false},
        {"https:///path", "https:///path", false},
        {"https://exa mple.org/", "https://exa mple.org/", false},
        {"https://example.org/\xa0x", "https://example.org/\xa0x", false},
        {"https://example.org/\"x", "https://example.org/\"x", false},
        {"https://example.org/'x", "https://example.org/'x", false},
        {"https://example.org/<b>", "https://example.org/<b>", false},
        {"https://exa\x01mple.org/", "https://exa\x01mple.org/", false},
    };
    for (const Case& c : cases) {
        const std::string trimmed = trimmedSiteAddress(c.typed);
        EXPECT_EQ(trimmed, c.trimmed);
        // The typed text is printed on a failure, since the loop would otherwise not tell which
        // row it was.
        EXPECT_EQ(siteAddressAccepted(trimmed), c.accepted) << c.typed;
    }
}

TEST(SiteAddress, TheRefusalNamesTheAddressAndTheCharactersThatCannotBeStored) {
    const MessageRequest plain = siteAddressRefusal("www.example.org", "");
    EXPECT_EQ(plain.text, "The site address 'www.example.org' can not be used.\n\nA site address "
                          "starts with http:// or https:// and holds no blanks, quotes or angle "
                          "brackets, for example https://www.example.org/.");
    EXPECT_EQ(plain.caption, "TWK");
    EXPECT_EQ(plain.icon, MessageIcon::exclamation);
    const MessageRequest lost = siteAddressRefusal("https://?.example/", "U+4F8B");
    // The address part is covered above, so just the added paragraph is compared.
    EXPECT_TRUE(lost.text.ends_with("\n\nThese characters cannot be stored: U+4F8B."));
}

} // namespace
} // namespace twk
