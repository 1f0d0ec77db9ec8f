/*
 * Pins down the rules of sync_rules with fixed tables and small listings, without a server or
 * files on disk. Most tests run a table of inputs through one function and name the failing input
 * in the message. The listing test is different: its calls build on each other, because each
 * successful take changes what later calls find.
 */
#include "designer/publish/sync_rules.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

// The values sit on both sides of each group boundary, such as 999 and 1000. The last one shows
// that digits above the millions stay in one group: 4321'000'999.
TEST(SyncRules, GroupsCountersInThreesWithApostrophes) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1'000"},
        {1234, "1'234"},
        {999999, "999'999"},
        {1000000, "1'000'000"},
        {1000005, "1'000'005"},
        {12034056, "12'034'056"},
        {4321000999, "4321'000'999"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(groupedNumber(number), text) << number;
    }
}

// Only the text after the last dot counts, and only its beginning: "json" starts with "js" and is
// ASCII, while "page.htm.bak" is binary. A bare "htm" has no dot and so no extension.
TEST(SyncRules, SendsPagesStylesAndScriptsAsAsciiAndTheRestAsBinary) {
    const std::pair<std::string, TransferType> cases[] = {
        {"f10000.htm", TransferType::ascii},    {"default.html", TransferType::ascii},
        {"gen.css", TransferType::ascii},       {"menu.js", TransferType::ascii},
        {"data.json", TransferType::ascii},     {"a.b.htm", TransferType::ascii},
        {"logo.gif", TransferType::binary},     {"htm", TransferType::binary},
        {"page.htm.bak", TransferType::binary}, {"readme", TransferType::binary},
        {"x.", TransferType::binary},
    };
    for (const auto& [name, type] : cases) {
        EXPECT_EQ(transferTypeFor(name), type) << name;
    }
}

// -2 checks that the sign survives the trip in both directions. Extra bytes after the fourth are
// ignored, but three bytes give no time at all, not a partial one.
TEST(SyncRules, MarkerIsFourBytesOfLittleEndianSeconds) {
    EXPECT_EQ(encodeUploadMarker(0x12345678), std::string("\x78\x56\x34\x12", 4));
    EXPECT_EQ(encodeUploadMarker(-2), std::string("\xfe\xff\xff\xff", 4));
    EXPECT_EQ(decodeUploadMarker(std::string("\x78\x56\x34\x12", 4)), 0x12345678);
    EXPECT_EQ(decodeUploadMarker(std::string("\xfe\xff\xff\xff", 4)), -2);
    EXPECT_EQ(decodeUploadMarker(std::string("\x01\x00\x00\x00tail", 8)), 1);
    EXPECT_EQ(decodeUploadMarker(std::string("\x01\x00\x00", 3)), std::nullopt);
    EXPECT_EQ(decodeUploadMarker(""), std::nullopt);
}

// Dots are refused only when they make up the whole name as "." or "..", so "..x" and "a..b" pass.
TEST(SyncRules, OnlyPlainRemoteNamesAreActedOn) {
    for (const char* name : {"index.htm", "my pics", ".htaccess", "..x", "a..b"}) {
        EXPECT_TRUE(isSafeRemoteName(name)) << name;
    }
    for (const char* name : {"", ".", "..", "../x", "a/b", "/etc", "..\\x", "a\rb", "a\nb"}) {
        EXPECT_FALSE(isSafeRemoteName(name)) << name;
    }
}

// Joins name and size, as in "dup.gif=6", so that entries sharing a name can be told apart in a
// comparison.
std::vector<std::string> namesOf(const std::vector<RemoteEntry>& entries) {
    std::vector<std::string> names;
    for (const RemoteEntry& entry : entries) {
        names.push_back(entry.name + "=" + std::to_string(entry.size));
    }
    return names;
}

// The sizes serve as identities: 2 and 3 tell "Index.htm" from "index.htm", and 4 and 6 tell the
// two "dup.gif" entries apart.
TEST(SyncRules, RemoteEntriesAreTakenByExactNameAndTheRestStayInListingOrder) {
    RemoteListing listing({{"zeta.htm", false, 1},
                           {"Index.htm", false, 2},
                           {"pics", true, 0},
                           {"index.htm", false, 3},
                           {"dup.gif", false, 4},
                           {"alpha.css", false, 5},
                           {"dup.gif", false, 6}});
    EXPECT_FALSE(listing.take("INDEX.HTM"));
    std::optional<RemoteEntry> index = listing.take("index.htm");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->size, 3);
    EXPECT_FALSE(listing.take("index.htm")) << "taken already";
    ASSERT_TRUE(listing.take("pics"));
    EXPECT_FALSE(listing.take("pics"));
    // Of two entries of one name, the first listed goes first.
    EXPECT_EQ(listing.take("dup.gif").value().size, 4);
    EXPECT_FALSE(listing.take("missing"));
    EXPECT_EQ(namesOf(listing.leftOver()),
              (std::vector<std::string>{"zeta.htm=1", "Index.htm=2", "alpha.css=5", "dup.gif=6"}));
    // leftOver only reports and takes nothing, so the second "dup.gif" can still be taken after it
    // was listed.
    EXPECT_EQ(listing.take("dup.gif").value().size, 6);
    EXPECT_TRUE(RemoteListing({}).leftOver().empty());
}

} // namespace
} // namespace twk
