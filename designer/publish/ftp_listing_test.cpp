/*
 * Checks the listing parser on single lines of each layout and on a whole reply with mixed line
 * ends. The single lines sit in a table, so a new server format is covered by adding a row.
 */
#include "designer/publish/ftp_listing.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

// The fields after isEntry are compared only when a line is expected to yield an entry; rows that
// expect none fill them with blanks and zeros.
struct LineCase {
    ListingFormat format;
    std::string line;
    bool isEntry;
    std::string name;
    bool isFolder;
    std::int64_t size;
};

// The rows cover facts in another order and in mixed case, names with blanks, a year in place of
// the time, links cut at the arrow, and lines that must yield nothing, such as a total or one that
// ends before its name.
TEST(FtpListing, ReadsMlsdUnixAndDosLines) {
    const LineCase cases[] = {
        {ListingFormat::mlsd, "type=file;size=1234;modify=20240101000000; index.htm", true,
         "index.htm", false, 1234},
        {ListingFormat::mlsd, "modify=20240101000000;perm=el;size=4096;type=dir; my pics", true,
         "my pics", true, 4096},
        {ListingFormat::mlsd, "Type=Dir; Upper", true, "Upper", true, 0},
        {ListingFormat::mlsd, "type=OS.unix=slink:/x;size=3; link", true, "link", false, 3},
        {ListingFormat::mlsd, "type=cdir; /www", false, "", false, 0},
        {ListingFormat::mlsd, "type=pdir; ..", false, "", false, 0},
        {ListingFormat::mlsd, "type=file;size=1;", false, "", false, 0},
        {ListingFormat::list, "-rw-r--r--   1 owner group   5120 Jan 01 10:00 a b.jpg", true,
         "a b.jpg", false, 5120},
        {ListingFormat::list, "drwxr-xr-x   2 owner group   4096 Mar  3  2023 _twt", true, "_twt",
         true, 4096},
        {ListingFormat::list, "lrwxrwxrwx 1 o g 7 Jan 01 10:00 latest -> a.htm", true, "latest",
         false, 7},
        {ListingFormat::list, "drwxr-xr-x 2 o g 4096 Jan 01 10:00 ..", false, "", false, 0},
        {ListingFormat::list, "total 12", false, "", false, 0},
        {ListingFormat::list, "-rw-r--r-- 1 o g", false, "", false, 0},
        {ListingFormat::list, "", false, "", false, 0},
        {ListingFormat::list, "01-31-24  10:00AM       <DIR>          userfiles", true, "userfiles",
         true, 0},
        {ListingFormat::list, "01-31-24  10:00AM                 2048 Default.htm", true,
         "Default.htm", false, 2048},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::optional<RemoteEntry> entry = parseListingLine(c.line, c.format);
        // An assertion rather than an expectation, because the lines below dereference entry.
        ASSERT_EQ(entry.has_value(), c.isEntry);
        if (c.isEntry) {
            EXPECT_EQ(entry->name, c.name);
            EXPECT_EQ(entry->isFolder, c.isFolder);
            EXPECT_EQ(entry->size, c.size);
        }
    }
}

// The reply mixes CR LF with a final LF and holds a blank line and a cdir line; neither of those
// may add an entry, which leaves "a" and "b" in reply order.
TEST(FtpListing, SplitsAReplyAtLineEnds) {
    std::vector<RemoteEntry> entries = parseListing(
        "type=cdir; .\r\ntype=file;size=2; a\r\n\r\ntype=dir; b\n", ListingFormat::mlsd);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_EQ(entries[1].name, "b");
    EXPECT_TRUE(entries[1].isFolder);
}

} // namespace
} // namespace twk
