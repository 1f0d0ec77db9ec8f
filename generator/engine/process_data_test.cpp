/*
 * Feeds description texts to the parser and compares the resulting tree, lists, holders and
 * messages. Trees are compared as text: "#" with the serial, the kind code, then NAME=value, with
 * attribute records marked by "." and children indented below their owner. Later lines, and later
 * texts given to the same run, work on what earlier ones left, so many tests depend on the order
 * of their lines. Traces are mostly compared in full, which also proves that nothing else was
 * reported.
 */
#include "common/folder_test_support.h"
#include "common/scrambled_file.h"
#include "generator/engine/file_error.h"
#include "generator/engine/reader_test_support.h"

#include <gtest/gtest.h>

#include <fstream>

namespace twk::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(LineGrammar, TreeOfEachText) {
    struct Case {
        std::string_view what;
        std::string_view text;
        std::string_view tree;
    };
    // A line end counts as two bytes, CR and LF, without checking the first. With a bare LF the
    // byte before it goes instead, so "genpage:xy" ends up as "x".
    const Case cases[] = {
        {"mixed-case name and keyword; the value keeps its case", "MyPage=GenPage:Index\r\n",
         "#0 18 MYPAGE=Index\n"},
        {"blanks around = belong to name and value", "page =genpage: x\r\n", "#0 18 PAGE = x\n"},
        {"a bare LF loses the last byte", "a=genpage:xy\n", "#0 18 A=x\n"},
        {"a value empty up to a bare LF is empty", "a=\n", "#0 0 A=\n"},
        {"\"=\" signs after the first belong to the value", "a=genpage:x=y\r\n", "#0 18 A=x=y\n"},
        {"comment lines, also with a leading blank", ";a=genpage:x\r\n b=genpage:y\r\nc=file:z\r\n",
         "#0 20 C=z\n"},
        {"lines without = are ignored", "hello\r\n\r\nc=file:z\r\n", "#0 20 C=z\n"},
        {"the last line without LF is ignored", "a=file:x\r\nb=file:y", "#0 20 A=x\n"},
        {"an empty or comment-only text adds nothing", "; only\r\n;comments\r\n", ""},
        {"a CR before the LF of a blank line", "\r\na=file:x\r\n", "#0 20 A=x\n"},
    };
    for (const Case& c : cases) {
        // A new run for each case makes the serials start at 0 again.
        Tarnmill run;
        run.processData(c.text);
        std::string all = describeTree(run);
        // The description goes on with the filed lists; only the tree part before "[styles]" is
        // compared.
        EXPECT_EQ(all.substr(0, all.find("[styles]")), c.tree) << c.what;
    }
}

using ProcessDataTest = ReaderTest;

TEST_F(ProcessDataTest, EmptyTextKeepsTheRoot) {
    // The result is the run's root, not something made by this text: null while there is no
    // object, and the old root when a later text adds nothing.
    EXPECT_EQ(parse(""), nullptr);
    ParsedObj* root = parse("root=rowframe:a{1}|\r\n");
    EXPECT_EQ(parse(";nothing\r\n"), root);
    EXPECT_EQ(run.root(), root);
}

TEST_F(ProcessDataTest, NamePartWithTwoDotsGivesAnUnknownAttribute) {
    parse("a=genpage:x\r\na.b.c=1\r\n");
    // The name part is split at its first dot, so the rest, "B.C", is the attribute name. The
    // unknown attribute is reported but kept as a record.
    EXPECT_EQ(tree(), "#0 18 A=x\n  .1 0 B.C=1\n");
    EXPECT_THAT(traces, ElementsAre("ParsedObj::processAttr - Unknown style: (A.B.C-1)"));
}

TEST_F(ProcessDataTest, AttributeLineBeforeItsObject) {
    parse("default=rowframe:body{*}|\r\n"
          "Menu.Name=Home\r\n"
          "menu=vmenu:item|\r\n");
    // The attribute line already creates MENU, with serial 2 and no kind. The later object line
    // finds it and fills it in, and since it had no kind this is not a second definition. Its
    // child therefore gets serial 4, after the NAME record.
    EXPECT_EQ(tree(), "#0 1 DEFAULT=body{*}|\n"
                      "  #1 0 BODY=\n"
                      "#2 7 MENU=item|\n"
                      "  .3 22 NAME=Home\n"
                      "  #4 0 ITEM=\n");
    // Reported once, by the line that created the object; the line that gives it its kind finds it
    // existing.
    EXPECT_THAT(traces, ElementsAre("Tarnmill::processData - Object inserted at root level: MENU"));
}

TEST_F(ProcessDataTest, PlaceholderGetsItsKindInPlace) {
    parse("root=rowframe:menu{80}|\r\n"
          "menu=menuitem:page|\r\n"
          "page=genpage:p\r\n");
    // Each placeholder made by a list value keeps its serial and its place under the owner when
    // its own line arrives, so nothing is inserted at root level and nothing is reported.
    EXPECT_EQ(tree(), "#0 1 ROOT=menu{80}|\n"
                      "  #1 10 MENU=page|\n"
                      "    #2 18 PAGE=p\n");
    EXPECT_EQ(object("PAGE").parent, &object("MENU"));
    EXPECT_THAT(traces, IsEmpty());
}

TEST_F(ProcessDataTest, ListChildrenSkipEmptyItemsAndUseUpperCaseNames) {
    parse("root=rowframe:a{80}||b&x|y;{*}|\r\n");
    // The braces end a name, the empty item between the two bars gives no child, and a bar between
    // "&" and ";" does not separate: "b&x|y;" is one name.
    EXPECT_EQ(tree(), "#0 1 ROOT=a{80}||b&x|y;{*}|\n"
                      "  #1 0 A=\n"
                      "  #2 0 B&X|Y;=\n");
}

TEST_F(ProcessDataTest, SerialsCountAttributesAndPlaceholders) {
    parse("root=rowframe:a{1}|b{2}|\r\n"
          "root.name=x\r\n"
          "b=genpage:p\r\n"
          "b.name=y\r\n"
          "c=file:q\r\n");
    // Serials follow creation, not position: ROOT 0, its placeholders A 1 and B 2, then the
    // attributes 3 and 4, then C 5. The line for B reuses serial 2. Attributes are printed before
    // children, which is why .3 stands above #1.
    EXPECT_EQ(tree(), "#0 1 ROOT=a{1}|b{2}|\n"
                      "  .3 22 NAME=x\n"
                      "  #1 0 A=\n"
                      "  #2 18 B=p\n"
                      "    .4 22 NAME=y\n"
                      "#5 20 C=q\n");
}

TEST_F(ProcessDataTest, TwoTitleObjects) {
    parse("root=rowframe:a|\r\ntitle=title:First\r\ntitle=title:Second\r\n");
    ASSERT_NE(run.holder(Holder::siteTitle), nullptr);
    // The first title left the tree when it was filed, and holders are not searched for
    // definitions. The second line thus creates a new object that finds the holder taken, and no
    // "already defined" message appears.
    EXPECT_EQ(run.holder(Holder::siteTitle)->value, "First");
    EXPECT_EQ(run.findByName("TITLE"), nullptr); // neither stays in the tree
    EXPECT_EQ(tree(), "#0 1 ROOT=a|\n  #1 0 A=\n");
    EXPECT_THAT(traces, IsEmpty());
}

TEST_F(ProcessDataTest, SingleHoldersTakeTheFirstOfTheirKind) {
    parse("root=rowframe:a|\r\n"
          "lang=language:de|en|\r\n"
          "deflang=deflanguage:2\r\n"
          "meta_gen=meta_gen:Korvala Tarnwick 1.0\r\n"
          "lang2=language:fr\r\n");
    EXPECT_EQ(run.holder(Holder::siteLanguage)->name, "LANG");
    EXPECT_EQ(run.holder(Holder::defaultLanguage)->value, "2");
    EXPECT_EQ(run.holder(Holder::metaGenerator)->value, "Korvala Tarnwick 1.0");
    // The second language object is neither held nor left in the tree.
    EXPECT_EQ(run.findByName("LANG2"), nullptr);
}

TEST_F(ProcessDataTest, SecondStyleAttributeIsReportedAndIgnored) {
    parse("a=genpage:x\r\na.style=first\r\na.STYLE=second\r\n");
    // Ignored means by lookup only: the second record remains in the chain, as the tree shows, and
    // the upper-cased name makes "STYLE" and "style" the same attribute.
    EXPECT_EQ(object("A").ownAttribute(attributeCode::style)->value, "first");
    EXPECT_EQ(tree(), "#0 18 A=x\n  .1 23 STYLE=first\n  .2 23 STYLE=second\n");
    EXPECT_THAT(traces,
                ElementsAre("ParsedObj::insertAttribute - already exists: (A.STYLE-second)"));
}

TEST_F(ProcessDataTest, UnknownKeywordKeepsTheLineWithoutKind) {
    parse("root=rowframe:a|\r\nthing=Widget:Blue\r\nplain=no prefix\r\n");
    EXPECT_EQ(object("THING").kind, objectKind::none);
    // The text up to the colon is removed even when its keyword is unknown; without a colon the
    // whole value stays. The message still shows "Widget:Blue" because it is traced before the
    // cut.
    EXPECT_EQ(object("THING").value, "Blue");
    EXPECT_EQ(object("PLAIN").value, "no prefix");
    EXPECT_THAT(traces,
                ElementsAre("ParsedObj::processValue - Unknown Type: (THING-Widget:Blue)",
                            "Tarnmill::processData - Object inserted at root level: THING",
                            "ParsedObj::processValue - Unknown Type: (PLAIN-no prefix)",
                            "Tarnmill::processData - Object inserted at root level: PLAIN"));
}

TEST_F(ProcessDataTest, RootLevelReportDependsOnTheKind) {
    struct Case {
        std::string_view keyword;
        bool reported;
    };
    const Case cases[] = {
        {"rowframe", true},     {"colframe", true},  {"user", true},   {"image", false},
        {"object", true},       {"vmenu", true},     {"hmenu", true},  {"submenu", true},
        {"menuitem", true},     {"style", false},    {"color", false}, {"language", false},
        {"deflanguage", false}, {"meta_gen", false}, {"title", false}, {"banner", true},
        {"genpage", false},     {"font", false},     {"file", false},  {"integer", false},
    };
    for (const Case& c : cases) {
        // Declared before the run, whose callback refers to it, so it outlives the run.
        std::vector<std::string> messages;
        Tarnmill one([&](const std::string& message) { messages.push_back(message); });
        // The root line has to come first: the first object of a run becomes the root and is not
        // reported whatever its kind.
        one.processData("root=rowframe:a|\r\nobj=" + std::string(c.keyword) + ":v\r\n");
        bool reported =
            !messages.empty() &&
            messages.back() == "Tarnmill::processData - Object inserted at root level: OBJ";
        EXPECT_EQ(reported, c.reported) << c.keyword;
    }
}

TEST_F(ProcessDataTest, ObjectDefinedAgainInTheSecondFileWins) {
    parse("root=rowframe:page{*}|\r\npage=genpage:one\r\n");
    parse("PAGE=genpage:two\r\npage.name=Second\r\n");
    // Names are compared in upper case, so the second text reaches the placeholder's record; only
    // its value changes, and it stays a child of ROOT.
    EXPECT_EQ(object("PAGE").value, "two");
    EXPECT_EQ(object("PAGE").parent, &object("ROOT"));
    EXPECT_THAT(traces, ElementsAre("Tarnmill::processData - Object already defined: PAGE"));
}

TEST_F(ProcessDataTest, ListKindDefinedAgainAppendsASecondSetOfChildren) {
    parse("m=vmenu:a|\r\nm=vmenu:b|\r\n");
    // The children of the first definition are not removed. The value names only b, yet A stays in
    // front of B.
    EXPECT_EQ(tree(), "#0 7 M=b|\n  #1 0 A=\n  #2 0 B=\n");
}

// A STYLE, COLOR, FONT or INTEGER defined a second time is the same record: it keeps its
// place and serial in its list and takes the later value.
TEST_F(ProcessDataTest, FiledKindsDefinedAgainMergeIntoTheFirstRecord) {
    struct Case {
        std::string_view keyword;
        EngineList list;
    };
    const Case cases[] = {{"style", EngineList::styles},
                          {"color", EngineList::colors},
                          {"font", EngineList::fonts},
                          {"integer", EngineList::integers}};
    for (const Case& c : cases) {
        std::vector<std::string> messages;
        Tarnmill one([&](const std::string& message) { messages.push_back(message); });
        std::string keyword(c.keyword);
        one.processData("root=rowframe:a|\r\nx=" + keyword + ":1\r\ny=" + keyword + ":2\r\n");
        // X has already left the tree for its list, so both lines reach it only because
        // definitions also search the lists. The attribute line adds to the same record without a
        // message.
        one.processData("X=" + keyword + ":3\r\nx.name=late\r\n");
        ParsedObj* first = one.list(c.list);
        ASSERT_NE(first, nullptr) << keyword;
        EXPECT_EQ(first->name, "X") << keyword;
        // ROOT takes 0 and its placeholder A takes 1, so X has 2, and the new definition does not
        // change it.
        EXPECT_EQ(first->serial, 2) << keyword;
        EXPECT_EQ(first->value, "3") << keyword;
        EXPECT_NE(first->ownAttribute(attributeCode::name), nullptr) << keyword;
        ASSERT_NE(first->next, nullptr) << keyword;
        EXPECT_EQ(first->next->name, "Y") << keyword;
        EXPECT_EQ(first->next->next, nullptr) << keyword;
        EXPECT_THAT(messages, ElementsAre("Tarnmill::processData - Object already defined: X"))
            << keyword;
    }
}

TEST_F(ProcessDataTest, IntegerDefinedAgainChangesOnlyLaterExpressions) {
    parse("i=integer:5\r\nj=integer:eval:i\r\ni=integer:7\r\nk=integer:eval:i\r\n");
    EXPECT_EQ(describeTree(run).substr(describeTree(run).find("[integers]")),
              "[integers]\n#0 21 I=7\n#1 21 J=5\n#2 21 K=7\n"
              "[language]\n[deflanguage]\n[meta_gen]\n[title]\n");
}

TEST_F(ProcessDataTest, FiledObjectDefinedWithAnotherKindMoves) {
    parse("root=rowframe:a|\r\nx=style:fg{red}|\r\nx=genpage:page\r\ny=genpage:q\r\n"
          "y=color:#ffffff\r\n");
    // The new kind decides where the record belongs: X goes from the styles list back to the tree
    // behind the root, and Y goes the other way into the colors list.
    EXPECT_EQ(run.list(EngineList::styles), nullptr);
    EXPECT_EQ(object("X").kind, objectKind::genPage);
    EXPECT_EQ(run.root()->next, &object("X"));
    EXPECT_EQ(run.list(EngineList::colors)->name, "Y");
    EXPECT_EQ(run.findByName("Y"), nullptr);
}

TEST_F(ProcessDataTest, FiledRootPassesTheRootOn) {
    parse("i=integer:5\r\nroot=rowframe:a|\r\nnext=genpage:n\r\n");
    EXPECT_EQ(run.root()->name, "ROOT");
    EXPECT_EQ(run.list(EngineList::integers)->name, "I");
    EXPECT_EQ(tree(), "#1 1 ROOT=a|\n  #2 0 A=\n#3 18 NEXT=n\n");
    EXPECT_THAT(traces, ElementsAre()); // ROOT became the root: not reported
}

TEST_F(ProcessDataTest, FiledPlaceholderLeavesItsListOwner) {
    parse("m=vmenu:a|s|b|\r\ns=style:fg{red}|\r\n");
    // The placeholder S had serial 2, which is now missing between A and B. The owner's value
    // still names s; only the chain of children is closed up and the parent link cleared.
    EXPECT_EQ(tree(), "#0 7 M=a|s|b|\n  #1 0 A=\n  #3 0 B=\n");
    EXPECT_EQ(run.list(EngineList::styles)->parent, nullptr);
}

TEST_F(ProcessDataTest, PartsLongerThanTheLimitsAreCut) {
    std::string longName(1100, 'n');
    std::string longAttribute(60, 'a');
    std::string longValue(5000, 'v');
    parse(longName + "=file:" + longValue + "\r\n");
    parse("b." + longAttribute + "=" + longValue + "\r\n");
    ParsedObj* first = run.root();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, std::string(1023, 'N'));
    EXPECT_EQ(first->value, std::string(4095 - 5, 'v')); // the limit holds before "file:" goes
    ParsedObj* attribute = object("B").attributes;
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->name, std::string(51, 'A'));
    // An attribute value has no kind prefix to lose, so all 4095 bytes remain.
    EXPECT_EQ(attribute->value, std::string(4095, 'v'));
}

TEST_F(ProcessDataTest, NamePartLimitIncludesTheAttribute) {
    std::string objectName(1020, 'o');
    parse(objectName + ".name=x\r\n");
    ParsedObj& owner = object(std::string(1020, 'O'));
    ASSERT_NE(owner.attributes, nullptr);
    // The cut comes before the split at the dot, so a long object name shortens the attribute name
    // and "NAME" is no longer recognisable.
    EXPECT_EQ(owner.attributes->name, "NA"); // 1020 + "." + 2 bytes = 1023
}

TEST(ProcessDataFile, ReadsAScrambledFile) {
    TestDir dir;
    std::string path = dir.file("kvtw_def.ini");
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the file is opened below. Binary mode keeps each CR LF as written.
    std::ofstream(path, std::ios::binary) << scrambleText("root=rowframe:a{*}|\r\na=file:x\r\n");
    ScrambledFile file;
    ASSERT_TRUE(file.open(path, ScrambledFile::Mode::read));
    Tarnmill run;
    ParsedObj* root = run.processData(file);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "ROOT");
    EXPECT_EQ(run.findByName("A")->kind, objectKind::file);
}

TEST(ProcessDataFile, UnreadableFileRaisesTheFileError) {
    TestDir dir;
    ScrambledFile folder;
    // Opening a folder for reading succeeds, so the failure only shows up inside processData, when
    // it asks for the length or reads.
    ASSERT_TRUE(folder.open(dir.path().string(), ScrambledFile::Mode::read));
    Tarnmill run;
    EXPECT_THROW(run.processData(folder), FileError);
}

} // namespace
} // namespace twk::engine
