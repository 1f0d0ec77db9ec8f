/*
 * Checks when file times can reveal a later change, and that the content hash tells near-identical
 * inputs apart. The stamps are made up from numbers, so no file or clock is involved.
 */
#include "common/file_stamp.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

constexpr std::uint64_t second = 1'000'000'000;
constexpr std::uint64_t milli = 1'000'000;

// The step is 50 ms and the comparison is strict. A change at 100 s + 5 ns can't be told from a
// time of 100 s + 50 ms + 5 ns, but can be one nanosecond later. Nanoseconds in either of the two
// times are enough to rule out whole-second stamps.
TEST(FileStamp, TimesTellALaterChangeOnlyOutsideTheClockStepOfFineTimes) {
    struct Case {
        std::uint64_t modified;
        std::uint64_t changed;
        std::uint64_t time;
        bool tells;
        const char* what;
    };
    const Case cases[] = {
        {100 * second + 5, 100 * second + 5, 200 * second, true, "fine times, long ago"},
        {100 * second, 100 * second, 200 * second, false, "whole seconds only"},
        {100 * second, 100 * second + 7, 200 * second, true, "a fine change time"},
        {100 * second + 5, 100 * second + 5, 100 * second + 40 * milli, false, "40 ms before"},
        {100 * second + 5, 100 * second + 5, 100 * second + 50 * milli + 5, false, "the step"},
        {100 * second + 5, 100 * second + 5, 100 * second + 50 * milli + 6, true, "past it"},
        {100 * second + 5, 300 * second + 5, 200 * second, false, "changed after the time"},
    };
    for (const Case& c : cases) {
        FileStamp file{1, 2, 3, c.modified, c.changed};
        EXPECT_EQ(timesCanTell(file, c.time), c.tells) << c.what;
    }
}

TEST(FileStamp, TheContentHashTellsBytesAndLengthsApart) {
    EXPECT_EQ(contentHash("kvtw_def.ini"), contentHash("kvtw_def.ini"));
    EXPECT_NE(contentHash("kvtw_def.ini"), contentHash("kvtw_def.inj"));
    // The explicit lengths keep the zero bytes, at which a plain literal would end.
    EXPECT_NE(contentHash(std::string_view("\0", 1)), contentHash(std::string_view("\0\0", 2)));
    EXPECT_NE(contentHash(""), contentHash(std::string_view("\0", 1)));
}

} // namespace
} // namespace twk
