// Bad and huge input: the reader must neither crash nor recurse along long chains.

#include "common/folder_test_support.h"
#include "common/scrambled_file.h"
#include "generator/engine/reader_test_support.h"
#include "generator/engine/tree_walk.h"

#include <gtest/gtest.h>

#include <fstream>

namespace twk::engine {
namespace {

using namespace std::string_literals;

// In the expected trees, # starts an object and a dot an attribute, followed by the serial; the
// indentation shows the level. Names come out in capitals.
TEST(ReaderRobustness, OddTexts) {
    struct Case {
        std::string_view what;
        std::string text;
        std::string tree;
    };
    const Case cases[] = {
        {"only \"=\"", "=", ""},
        {"\"=\" and LF", "=\n", "#0 0 =\n"},
        {"only LFs and CRs", "\n\r\n\r\r\n", ""},
        {"NUL bytes are ordinary bytes", "a\0b=file:x\0y\r\n"s, "#0 20 A\0B=x\0y\n"s},
        {"a NUL before the =", "\0=file:z\r\n"s, "#0 20 \0=z\n"s},
        {"no LF at all", "a=genpage:x", ""},
        {"\"&\" without \";\" runs to the end", "m=vmenu:a&b|c{1}|\r\n",
         "#0 7 M=a&b|c{1}|\n  #1 0 A&B|C{1}|=\n"},
        {"entity at the very end", "m=vmenu:x|&\r\n", "#0 7 M=x|&\n  #1 0 X=\n  #2 0 &=\n"},
        {"eval: with garbage terms",
         "r=rowframe:a{eval:+-x*y-}|b{eval:99999999999-eval:}|c{eval:&;|\r\n",
         "#0 1 R=a{0}|b{2147483647}|c{0|\n  #1 0 A=\n  #2 0 B=\n  #3 0 C=\n"},
        {"eval: over the integer range",
         "i=integer:eval:2147483647+2147483647+2147483647\r\nj=file:x{eval:i-i}\r\n",
         "#1 20 J=x{0}\n"},
        {"a lone dot", ".=x\r\n", "#0 0 =\n  .1 0 =x\n"},
        {"keyword only", "a=:\r\n", "#0 0 A=\n"},
    };
    for (const Case& c : cases) {
        Tarnmill run;
        run.processData(c.text);
        std::string all = describeTree(run);
        // The list sections start at [styles]; they are cut off because the cases describe the
        // tree alone.
        EXPECT_EQ(all.substr(0, all.find("[styles]")), c.tree) << c.what;
    }
}

// Each object takes two serials, one for itself and one for its name attribute. Object i therefore
// has serial 2 * i, and O99999 has 199998.
TEST(ReaderRobustness, HundredThousandObjectsInTheRootChain) {
    std::string text;
    constexpr int count = 100000;
    for (int i = 0; i < count; ++i) {
        text += "o" + std::to_string(i) + "=genpage:p" + std::to_string(i) + "\r\n";
        text += "o" + std::to_string(i) + ".name=Page " + std::to_string(i) + "\r\n";
    }
    auto run = std::make_unique<Tarnmill>();
    run->processData(text);
    ParsedObj* last = run->findByName("O99999");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->serial, 2 * (count - 1));
    EXPECT_EQ(run->findBySerial(2 * (count - 1)), last);
    EXPECT_EQ(findByNameFrom(run->root(), "O99999"), last);
    EXPECT_EQ(run->pageTitle(*last).text(), "no title - Page 99999");
    int chain = 0;
    for (ParsedObj* object = run->root(); object; object = object->next) {
        ++chain;
    }
    EXPECT_EQ(chain, count);
    std::string description = describeTree(*run);
    // Two lines for each object, itself and its name, plus 8 for the list sections.
    EXPECT_EQ(std::count(description.begin(), description.end(), '\n'), 2 * count + 8);
    run.reset(); // freeing walks no chain
}

// Each line names the next object as its child, so L1 hangs below L0, L2 below L1, and so on. The
// last one, L100000, exists only as a child.
TEST(ReaderRobustness, HundredThousandLevelsDeep) {
    std::string text;
    constexpr int depth = 100000;
    for (int i = 0; i < depth; ++i) {
        text += "l" + std::to_string(i) + "=menuitem:l" + std::to_string(i + 1) + "|\r\n";
    }
    text += "l0.menubullet=dot\r\nl0.name=Top\r\n";
    auto run = std::make_unique<Tarnmill>();
    run->processData(text);
    ParsedObj* deepest = run->findByName("L" + std::to_string(depth));
    ASSERT_NE(deepest, nullptr);
    int levels = 0;
    walkDepthFirst(run->root(), [&](ParsedObj&, int depthOfRecord) {
        levels = std::max(levels, depthOfRecord);
        return true;
    });
    // The root record counts as depth 0, so the deepest record is at depth 100000.
    EXPECT_EQ(levels, depth);
    // The only name stands at L0, so the title lookup has to climb the entire chain without
    // recursion.
    EXPECT_EQ(run->pageTitle(*deepest).text(), "no title - Top");
    // Far deeper than any site; the inherited lookup gives up instead of exhausting the stack.
    EXPECT_EQ(run->inheritedAttribute(*deepest, attributeCode::menuBullet), nullptr);
    // Five levels below L0 the same attribute is still found, which shows that the distance alone
    // made the lookup above give up.
    EXPECT_NE(run->inheritedAttribute(*run->findByName("L5"), attributeCode::menuBullet), nullptr);
    run.reset();
}

TEST(ReaderRobustness, TenMegabyteFile) {
    // Long lines (values cut at the limit), comments and a last line without LF.
    std::string text;
    std::string longValue(6000, 'v');
    // Each round adds about 12,000 bytes, so the loop runs some 830 times and the 300 names are
    // defined repeatedly.
    for (int i = 0; text.size() < 10'000'000; ++i) {
        text += "big" + std::to_string(i % 300) + "=file:" + longValue + "\r\n";
        text += "; comment " + longValue + "\r\n";
    }
    text += "tail=genpage:x";
    TestDir dir;
    std::string path = dir.file("kvtw_def.ini");
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before it is opened for reading.
    std::ofstream(path, std::ios::binary) << scrambleText(text);
    ScrambledFile file;
    ASSERT_TRUE(file.open(path, ScrambledFile::Mode::read));
    Tarnmill run;
    run.processData(file);
    ParsedObj* big = run.findByName("BIG299");
    ASSERT_NE(big, nullptr);
    // The limit applies to the text after the equals sign, including the 5 characters of "file:",
    // which are then taken off.
    EXPECT_EQ(big->value.size(), ParsedObj::valueLimit - 5);
    EXPECT_EQ(run.findByName("TAIL"), nullptr);
}

// ROOT, its child A, the color and the title take the serials 0 to 3. Freeing the site does not
// reset the count, so the next serial is 4.
TEST(ReaderRobustness, FreeSiteEmptiesEverythingAndKeepsCounting) {
    Tarnmill run;
    run.processData("root=rowframe:a|\r\nc=color:#000000\r\ntitle=title:t\r\n");
    run.freeSite();
    EXPECT_EQ(run.root(), nullptr);
    EXPECT_EQ(run.list(EngineList::colors), nullptr);
    EXPECT_EQ(run.holder(Holder::siteTitle), nullptr);
    EXPECT_EQ(run.findByName("A"), nullptr);
    EXPECT_EQ(run.findBySerial(0), nullptr);
    EXPECT_EQ(run.takeSerial(), 4);
}

// Serials and names belong to one engine. In the second, X takes serial 0 and A gets 1, regardless
// of what the first has counted.
TEST(ReaderRobustness, ManyRunsInOneProcess) {
    Tarnmill first;
    Tarnmill second;
    first.processData("a=genpage:one\r\n");
    second.processData("x=genpage:other\r\na=genpage:two\r\n");
    EXPECT_EQ(first.findByName("A")->serial, 0);
    EXPECT_EQ(second.findByName("A")->serial, 1);
    EXPECT_EQ(first.findByName("X"), nullptr);
}

} // namespace
} // namespace twk::engine
