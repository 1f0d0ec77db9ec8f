#include "generator/engine/page_names.h"
#include "generator/engine/reader_test_support.h"

#include <gtest/gtest.h>

namespace twk::engine {
namespace {

using PageNamesTest = ReaderTest;

// Serials: ROOT 0, USERS 1, OTHER 2, REF 3, FILEOBJ 4, PICTURE 5, INNER 6 (and a second INNER
// under REF), GERMAN 8, DEEP 9.
constexpr std::string_view site =
    "root=rowframe:users{*}|other{*}|ref{*}|fileobj{*}|picture{*}|\r\n"
    "users=user:inner|\r\n"
    "inner=genpage:p\r\n"
    "ref=object:inner|\r\n"
    "fileobj=file:doc.pdf|http://x.org/en.pdf|\r\n"
    "picture=image:a/b.gif{1,2}|\r\n"
    "german=vmenu:deep|\r\n"
    "german.language=2\r\n"
    "deep=genpage:d\r\n"
    "s=style:fg{red}|\r\n";

TEST_F(PageNamesTest, PageFileNameOfEachKind) {
    parse(site);
    struct Case {
        std::string_view object;
        int language;
        std::string_view name;
        bool ownPage;
    };
    const Case cases[] = {
        {"ROOT", 1, "f10000.htm", true},
        {"OTHER", 1, "../userfiles/b0000.htm", true}, // no kind
        {"USERS", 1, "f10006.htm", true},             // its first child INNER
        {"INNER", 3, "f30006.htm", true},
        {"REF", 1, "f10006.htm", true},
        {"FILEOBJ", 1, "../userfiles/doc.pdf", false},
        {"FILEOBJ", 2, "http://x.org/en.pdf", false},
        {"PICTURE", 1, "a/b.gif", false},
        {"DEEP", 1, "f20009.htm", true}, // LANGUAGE of its parent
    };
    for (const Case& c : cases) {
        PageName page = pageFileName(run, object(c.object), c.language);
        EXPECT_EQ(page.name, c.name) << c.object;
        EXPECT_EQ(page.ownPage, c.ownPage) << c.object;
    }
    EXPECT_EQ(run.highestLanguage(), 2);
    EXPECT_EQ(pageFileName(run, *run.list(EngineList::styles), 1).name, "");

    object("OTHER").kind = objectKind::emptyPage;
    object("OTHER").value = "f0002.htm";
    run.treeChanged(); // as the frame writer does when it makes an empty frame page
    EXPECT_EQ(pageFileName(run, object("OTHER"), 1).name, "f0002.htm");
    EXPECT_FALSE(pageFileName(run, object("OTHER"), 1).ownPage);
}

TEST_F(PageNamesTest, FrameNames) {
    parse(site);
    EXPECT_EQ(frameName(run, object("USERS"), 1), "f10006");
    EXPECT_EQ(frameName(run, object("DEEP"), 1), "f20009");
    EXPECT_EQ(languageSerialName(1, 12345), "f112345");
    EXPECT_EQ(serialName(7), "f0007");
    // The forms of "%d%04d" for every width and sign.
    EXPECT_EQ(languageSerialName(0, 0), "f00000");
    EXPECT_EQ(languageSerialName(2, 42), "f20042");
    EXPECT_EQ(languageSerialName(-1, 5), "f-10005");
    EXPECT_EQ(serialName(-5), "f-005");
    EXPECT_EQ(serialName(123456), "f123456");
}

} // namespace
} // namespace twk::engine
