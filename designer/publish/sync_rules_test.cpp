#include "designer/publish/sync_rules.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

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

TEST(SyncRules, MarkerIsFourBytesOfLittleEndianSeconds) {
    EXPECT_EQ(encodeUploadMarker(0x12345678), std::string("\x78\x56\x34\x12", 4));
    EXPECT_EQ(encodeUploadMarker(-2), std::string("\xfe\xff\xff\xff", 4));
    EXPECT_EQ(decodeUploadMarker(std::string("\x78\x56\x34\x12", 4)), 0x12345678);
    EXPECT_EQ(decodeUploadMarker(std::string("\xfe\xff\xff\xff", 4)), -2);
    EXPECT_EQ(decodeUploadMarker(std::string("\x01\x00\x00\x00tail", 8)), 1);
    EXPECT_EQ(decodeUploadMarker(std::string("\x01\x00\x00", 3)), std::nullopt);
    EXPECT_EQ(decodeUploadMarker(""), std::nullopt);
}

TEST(SyncRules, OnlyPlainRemoteNamesAreActedOn) {
    for (const char* name : {"index.htm", "my pics", ".htaccess", "..x", "a..b"}) {
        EXPECT_TRUE(isSafeRemoteName(name)) << name;
    }
    for (const char* name : {"", ".", "..", "../x", "a/b", "/etc", "..\\x", "a\rb", "a\nb"}) {
        EXPECT_FALSE(isSafeRemoteName(name)) << name;
    }
}

} // namespace
} // namespace twk
