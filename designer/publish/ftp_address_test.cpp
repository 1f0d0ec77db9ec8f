/*
 * Checks the address parser against a table of accepted and rejected texts, and the path splitter
 * with both separator sets.
 */
#include "designer/publish/ftp_address.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

// In a row with valid false the last three fields are not compared.
struct AddressCase {
    std::string text;
    bool valid;
    std::string host;
    int port;
    std::string path;
};

TEST(FtpAddress, ParsesWithOrWithoutSchemeAndRejectsOthers) {
    const AddressCase cases[] = {
        {"ftp.example.com/htdocs", true, "ftp.example.com", 0, "/htdocs"},
        {"ftp://ftp.example.com/htdocs/site", true, "ftp.example.com", 0, "/htdocs/site"},
        {"FTP://Host/", true, "Host", 0, "/"},
        {"127.0.0.1:2121/www", true, "127.0.0.1", 2121, "/www"},
        {"ftp://host:21//a b/c%20d", true, "host", 21, "//a b/c d"},
        {"host/", true, "host", 0, "/"},
        {"http://example.com/x", false, "", 0, ""},
        {"sftp://example.com/x", false, "", 0, ""},
        {"", false, "", 0, ""},
        {"host:notaport/x", false, "", 0, ""},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<FtpAddress> address = parseFtpAddress(c.text);
        // ASSERT leaves the test here on a mismatch, so the address is not read when there is
        // none.
        ASSERT_EQ(address.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(address->host, c.host);
            EXPECT_EQ(address->port, c.port);
            EXPECT_EQ(address->path, c.path);
        }
    }
}

TEST(FtpAddress, PathComponentsSplitAtBothSlashesAndSkipEmptyOnes) {
    // The blank in " new" stays: only separators are cut away, nothing is trimmed.
    EXPECT_EQ(pathComponents("//htdocs\\site/ new//"),
              (std::vector<std::string>{"htdocs", "site", " new"}));
    EXPECT_TRUE(pathComponents("/\\/").empty());
    // With "/" as the only separator a backslash is part of the name.
    EXPECT_EQ(pathComponents("/a\\b/c", "/"), (std::vector<std::string>{"a\\b", "c"}));
}

} // namespace
} // namespace twk
