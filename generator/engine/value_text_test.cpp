/*
 * Checks which texts count as plain, how their spans move through joins and encodings, and what a
 * description's skeleton hash leaves out. The first two tests work on ValueText directly, with
 * offsets counted by hand. The last one changes one line of a small description at a time and
 * compares hashes, which shows that just the plain names and titles can change without a new
 * skeleton.
 */
#include "generator/engine/description_values.h"
#include "generator/engine/modern/html_text.h"
#include "generator/engine/value_text.h"

#include <gtest/gtest.h>

namespace twk::engine {
namespace {

TEST(ValueText, PlainTextsAreTheOnesEveryEncodingKeeps) {
    struct Case {
        const char* text;
        bool plain;
    };
    // The literals with \xdc are split in two because a hex escape takes in every hex digit that
    // follows: unsplit, the "be" of "ber" would become part of it.
    const Case cases[] = {
        {"Topic 1.1", true},
        {"FAQ: help (all), 100%!", true},
        {"News &amp; more", true},
        {"&#252;ber", true},
        {"", false},
        {"A & B", false},
        {"<b>x</b>", false},
        {"say \"hi\"", false},
        {"it's", false},
        {"back\\slash", false},
        {"a|b", false},
        {"a{1}", false},
        {"\xdc"
         "ber uns",
         true},
        {"\x80 5", false},
        {"tab\there", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isPlainValue(c.text), c.plain) << c.text;
    }
}

TEST(ValueText, SpansFollowTheTextThroughJoinsAndEncodings) {
    ValueText title = "Site - " + ValueText::ofValue("Topic", "M1.NAME") + " & " +
                      ValueText::ofValue("Page", "M1S1.NAME");
    ASSERT_EQ(title.text(), "Site - Topic & Page");
    ASSERT_EQ(title.spans().size(), 2u);
    // 15 is 7 bytes of "Site - ", 5 of "Topic" and 3 of " & ".
    EXPECT_EQ(title.spans()[1], (ValueSpan{15, 4, "M1S1.NAME", false}));

    // The escaped literal moves the second name back.
    ValueText html = htmlText(title);
    EXPECT_EQ(html.text(), "Site - Topic &amp; Page");
    EXPECT_FALSE(html.lostValues());
    ASSERT_EQ(html.spans().size(), 2u);
    EXPECT_EQ(html.spans()[0], (ValueSpan{7, 5, "M1.NAME", true}));
    // "&amp;" is four bytes longer than "&", so 15 becomes 19; the first name stands before it and
    // keeps its place.
    EXPECT_EQ(html.spans()[1], (ValueSpan{19, 4, "M1S1.NAME", true}));

    // A tag around a name takes the name with it: where it went is not known.
    ValueText tagged = "<a title=\"" + ValueText::ofValue("Topic", "M1.NAME") + "\">x";
    ValueText plain = withoutTags(tagged);
    EXPECT_EQ(plain.text(), "x");
    EXPECT_TRUE(plain.lostValues());
    // The literal on the left has lost nothing itself; the mark comes over from the right-hand
    // side of the join.
    EXPECT_TRUE(("more " + plain).lostValues());

    // The HTML of the pages for phones gives letters beyond ASCII as UTF-8: the span says so.
    ValueText umlaut = htmlText("Site - " + ValueText::ofValue("\xdc"
                                                               "ber",
                                                               "M1.NAME"));
    // The one byte 0xdc becomes the two bytes c3 9c, so the span grows from 4 to 5 bytes while its
    // offset stays 7.
    EXPECT_EQ(umlaut.text(), "Site - \xc3\x9c"
                             "ber");
    ASSERT_EQ(umlaut.spans().size(), 1u);
    EXPECT_EQ(umlaut.spans()[0], (ValueSpan{7, 5, "M1.NAME", true}));
    EXPECT_EQ(valueForm("\xdc"
                        "ber",
                        true),
              "\xc3\x9c"
              "ber");
    // Encoded twice, a value would no longer be what either form gives.
    EXPECT_TRUE(htmlText(umlaut).lostValues());

    // A name that is not plain is no span: a change of it changes the description's skeleton.
    EXPECT_TRUE(ValueText::ofValue("A & B", "M1.NAME").spans().empty());
}

TEST(DescriptionValues, OnlyPlainNameAndTitleTextsLeaveTheSkeleton) {
    const std::string base = "m1=submenu:m1s1|\r\n"
                             "m1.name=Topic|\r\n"
                             "m1.title=Topic|\r\n"
                             "m1.target=m1_file\r\n"
                             ";m1.name=a comment|\r\n";
    DescriptionValues values = DescriptionValues::of(base);
    // Two of the five lines count: the m1 line and the target belong to the skeleton, and the line
    // that starts with ";" is a comment.
    ASSERT_EQ(values.values.size(), 2u);
    // The key is in upper case though the line is written in lower case, and the closing bar is
    // not part of the value.
    EXPECT_EQ(values.values[0], (std::pair<std::string, std::string>{"M1.NAME", "Topic"}));
    // The commented m1.name line must not count as a second name for the same key.
    EXPECT_FALSE(values.ambiguous);

    struct Case {
        const char* what;
        std::string from, to;
        bool sameSkeleton;
    };
    const Case cases[] = {
        {"a name", "m1.name=Topic|", "m1.name=Another topic|", true},
        {"a title", "m1.title=Topic|", "m1.title=T|", true},
        {"a target", "m1.target=m1_file", "m1.target=m2_file", false},
        {"a name that is not plain", "m1.name=Topic|", "m1.name=<b>Topic</b>|", false},
        {"a name in two languages", "m1.name=Topic|", "m1.name=Topic|Thema|", false},
        {"a line more", "m1.target=m1_file\r\n", "m1.target=m1_file\r\nm1.name=Again|\r\n", false},
    };
    for (const Case& c : cases) {
        std::string changed = base;
        // Replaces the first place only, and each "from" has to occur in the base text, since
        // replace throws when find gives npos.
        changed.replace(changed.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(DescriptionValues::of(changed).skeletonHash == values.skeletonHash,
                  c.sameSkeleton)
            << c.what;
    }
    // Keys are compared without regard to case, so "M1.Name" names the same value as "m1.name" and
    // it is no longer clear which line holds it.
    EXPECT_TRUE(DescriptionValues::of(base + "M1.Name=Twice|\r\n").ambiguous);
}

} // namespace
} // namespace twk::engine
