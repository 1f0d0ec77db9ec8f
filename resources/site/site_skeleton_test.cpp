// Checks the built site skeleton and the twk subcommands that use it (new-site, generate).

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "common/scrambled_file.h"
#include "common/version.h"
#include "designer/settings/cfg_container.h"
#include "designer/settings/framework_resources.h"
#include "designer/settings/site_description_writer.h"
#include "designer/settings/site_tree.h"
#include "designer/shell/process_runner.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

namespace twk {
namespace {

namespace fs = std::filesystem;

// The build's program folder: $TWK_BIN_DIR, else the folder this test was built for.
std::string binFolder() {
    const char* bin = std::getenv("TWK_BIN_DIR");
    return bin ? bin : TWK_BUILD_BIN_DIR;
}

// The skeleton is found from the program folder, so setting TWK_BIN_DIR moves both the programs
// and the skeleton under test.
std::string skeleton() {
    return binFolder() + "/../share/tarnwick/site";
}

std::string twk() {
    return binFolder() + "/twk";
}

// A file that cannot be read is noted as a failure and comes back as empty text, so the calling
// test goes on to its next check instead of stopping.
std::string readBytes(const std::string& path) {
    Result<std::string> bytes = readPlainFile(path);
    EXPECT_TRUE(bytes.ok()) << path;
    return bytes ? bytes.value() : std::string();
}

// A failed load is recorded but does not end the test; the caller then works with whatever the
// container holds.
CCfgContainter loadSettings(const std::string& path) {
    CCfgContainter settings(path);
    EXPECT_TRUE(settings.Load()) << path;
    return settings;
}

// The lines of a text that ends every line with CR LF.
std::vector<std::string> crlfLines(const std::string& text) {
    // The loop below drops whatever stands after the last CR LF, so an unended last line would
    // vanish unnoticed without this check.
    EXPECT_TRUE(text.ends_with("\r\n"));
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The next search starts behind both end bytes: "a\r\n\r\nb\r\n" gives "a", an empty line and
    // "b".
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Bitmap files begin with the two letters "BM"; the rest of the file is not looked at.
bool isBitmap(const std::string& path) {
    return readBytes(path).starts_with("BM");
}

// The code is the one the run gave, or -1 when the process could not be run at all.
struct Outcome {
    int code;
    std::string errors;
};

// Runs twk with the arguments; its standard error is collected.
Outcome runTwk(const TestDir& dir, std::vector<std::string> arguments) {
    // The shell is needed only to send standard error into a file. The program and its arguments
    // are handed over as positional parameters, so the shell does not split or expand them and
    // paths with spaces stay whole. For two arguments the command reads "$0" "$1" "$2"
    // 2>"errors.txt", with the full path of the file.
    std::string command = "\"$0\"";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        command += " \"$" + std::to_string(i + 1) + "\"";
    }
    command += " 2>\"" + dir.file("errors.txt") + "\"";
    // With "sh -c" the first word after the command text becomes $0, so twk's path must stand
    // right behind it and the arguments follow as $1 onwards.
    std::vector<std::string> argv = {"sh", "-c", command, twk()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    SpawnProcessRunner runner;
    Result<int> code = runner.run("/bin/sh", argv, dir.path().string());
    EXPECT_TRUE(code.ok());
    Result<std::string> errors = readPlainFile(dir.file("errors.txt"));
    return {code ? code.value() : -1, errors ? errors.value() : std::string()};
}

// Maps every path below the root to the bytes of the file, or to "/" for a folder. Two trees are
// then compared with one ==, which covers names, contents and empty folders alike.
std::map<std::string, std::string> treeOf(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        tree[fs::relative(entry.path(), root).string()] =
            entry.is_directory() ? "/" : readBytes(entry.path().string());
    }
    return tree;
}

// The folders a site starts with empty: a new site gets them, the skeleton does not ship them.
constexpr const char* emptySiteFolders[] = {"galleries", "html/_twg", "html/_twt", "projects"};

TEST(SiteSkeleton, HasTheFoldersOfASiteThatHoldFilesAndNoEmptyFolder) {
    for (const char* folder : {"_brc", "help", "html/userfiles", "templates", "twp"}) {
        EXPECT_TRUE(fs::is_directory(skeleton() + "/" + folder)) << folder;
    }
    // Goes through every depth, so an empty folder inside another one is found too.
    for (const auto& entry : fs::recursive_directory_iterator(skeleton())) {
        EXPECT_FALSE(entry.is_directory() && fs::is_empty(entry.path())) << entry.path();
    }
    EXPECT_TRUE(readBytes(skeleton() + "/_brc/void.gif").starts_with("GIF89a"));
    EXPECT_NE(readBytes(skeleton() + "/help/index.htm").find("Colors &amp; Fonts"),
              std::string::npos);
}

TEST(SiteSkeleton, HelpPageShowsPicturesThatShipWithItAndNamesEveryTab) {
    const std::string page = readBytes(skeleton() + "/help/index.htm");
    const std::regex picture("<img src=\"([^\"]+)\"");
    int pictures = 0;
    // The picture count goes up in the loop's own step, together with the iterator over the
    // matches.
    for (auto it = std::sregex_iterator(page.begin(), page.end(), picture);
         it != std::sregex_iterator(); ++it, ++pictures) {
        // The page names its pictures relative to the help folder it stands in.
        const std::string file = skeleton() + "/help/" + (*it)[1].str();
        EXPECT_TRUE(readBytes(file).starts_with("\x89PNG")) << file;
    }
    // Without a lower bound, a page in which the pattern matches nothing would pass the loop
    // unchecked.
    EXPECT_GE(pictures, 9);
    // The names are searched in the HTML source, so an ampersand has to be written as its entity
    // here.
    for (const char* tab :
         {"Framework", "Colors &amp; Fonts", "Content", "Upload &amp; Other", "Bullets",
          "TWK Editor", "Update Site", "Save project...", "Load project..."}) {
        EXPECT_NE(page.find(tab), std::string::npos) << tab;
    }
}

TEST(SiteSkeleton, DefaultSettingsHoldEveryKeyThatMustExist) {
    CCfgContainter settings = loadSettings(skeleton() + "/kvb.cfg");
    std::vector<std::pair<std::string, std::string>> required = {{"framework", "frame"},
                                                                 {"framework", "desc"},
                                                                 {"headerimage", "logo"},
                                                                 {"headerimage", "image"}};
    // Seven colours stand alone; the loops below add 18 more, from "m1nfg" to "m3sbg", one for
    // each group, state and part.
    std::vector<std::string> colours = {"hfg", "hbg", "tfgh1", "tfgh2", "tfgp", "tfga", "tbg"};
    for (char group : {'1', '2', '3'}) {
        for (const char* state : {"n", "a", "s"}) {
            for (const char* part : {"fg", "bg"}) {
                colours.push_back(std::string("m") + group + state + part);
            }
            // Each group and state needs two bullet keys, such as "m1nc" and "m1nb", which makes
            // 18 in all.
            required.push_back({"bullet", std::string("m") + group + state + "c"});
            required.push_back({"bullet", std::string("m") + group + state + "b"});
        }
    }
    for (const std::string& colour : colours) {
        required.push_back({"color", colour});
    }
    for (int i = 0; i < 16; ++i) {
        // The number always has two digits: "c09" is followed by "c10", up to "c15".
        required.push_back({"colors", (i < 10 ? "c0" : "c") + std::to_string(i)});
    }
    for (const auto& [section, name] : required) {
        EXPECT_NE(settings.Get(section, name), nullptr) << section << "." << name;
    }
    // The version a new site shows is the one of the program and of the package.
    ASSERT_NE(settings.Get("general", "version"), nullptr);
    EXPECT_EQ(*settings.Get("general", "version"), programVersion);
    for (const std::string& colour : colours) {
        const std::string* value = settings.Get("color", colour);
        ASSERT_NE(value, nullptr);
        // A colour is six lower-case hex digits without a leading "#". The search alone would also
        // accept an empty value, so the size is checked as well.
        EXPECT_EQ(value->find_first_not_of("0123456789abcdef"), std::string::npos) << colour;
        EXPECT_EQ(value->size(), 6u) << colour;
    }

    // What the keys name exists.
    std::vector<std::string> frameworks = listFrameworks(skeleton());
    EXPECT_NE(std::find(frameworks.begin(), frameworks.end(), *settings.Get("framework", "frame")),
              frameworks.end());
    for (const char* image : {"logo", "image"}) {
        EXPECT_TRUE(
            fs::exists(skeleton() + "/html/userfiles/" + *settings.Get("headerimage", image)));
    }
    EXPECT_TRUE(fs::exists(skeleton() + "/html/userfiles/" + *settings.Get("color", "tbgimage")));
    const CfgSection* bullets = settings.section("bullet");
    ASSERT_NE(bullets, nullptr);
    for (const CfgEntry& entry : bullets->entries()) {
        // Only the keys that end in "b" name a bullet set; those ending in "c", like "m1nc", are
        // passed over.
        if (entry.name.ends_with('b')) {
            EXPECT_TRUE(readBulletSet(skeleton(), entry.value).ok()) << entry.name;
        }
    }
}

TEST(SiteSkeleton, SampleTreeHasPagesOfEveryKindItNeeds) {
    CCfgContainter settings = loadSettings(skeleton() + "/kvb.cfg");
    SiteNode root = readSiteTree(settings);
    ASSERT_EQ(root.children.size(), 3u);
    int withTwoChildren = 0;
    int sitemaps = 0;
    // The list grows while it is walked, which visits the tree level by level. It is walked by
    // index because push_back may move the list's storage; the pointers stay good since they lead
    // into root, which nothing changes here.
    std::vector<const SiteNode*> nodes = {&root};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const SiteNode& node = *nodes[i];
        // The comparison counts as 1 or 0, so this sums the nodes with exactly two children.
        withTwoChildren += node.children.size() == 2;
        for (const SiteNode& child : node.children) {
            nodes.push_back(&child);
        }
        const std::string* record = settings.Get("page", node.id);
        ASSERT_NE(record, nullptr) << node.id;
        // A sitemap node is counted and left at that: no page text is asked for under its id.
        if (*record == "0;2") {
            ++sitemaps;
            continue;
        }
        // Every other node, the root included, has to be an ordinary page with a text file named
        // by its id.
        ASSERT_EQ(*record, "1;0") << node.id;
        std::string page = readBytes(skeleton() + "/twp/" + node.id + ".twp");
        EXPECT_TRUE(page.starts_with("<_h1_>")) << node.id;
        // The CR LF is there because the build of the skeleton gives .twp files such line ends.
        EXPECT_TRUE(page.ends_with("</_p_>\r\n")) << node.id;
    }
    EXPECT_EQ(withTwoChildren, 1);
    EXPECT_EQ(sitemaps, 1);
    // All page texts are joined first, since each kind of markup has to occur in some page and not
    // in every one.
    std::string pages;
    for (const auto& entry : fs::directory_iterator(skeleton() + "/twp")) {
        pages += readBytes(entry.path().string());
    }
    for (const char* markup : {"<_h2_>", "<b>", "<_a_ href=\"", "<_img_ src=\""}) {
        EXPECT_NE(pages.find(markup), std::string::npos) << markup;
    }
}

TEST(SiteSkeleton, FrameworksAreCompleteAndTheirMarkersInOrder) {
    std::vector<std::string> frameworks = listFrameworks(skeleton());
    ASSERT_GE(frameworks.size(), 3u);
    // These gather what the frameworks offer between them; they are judged after the loop because
    // no single framework has to cover everything.
    std::set<int> menuCounts;
    std::set<std::string> types;
    bool dynamic = false;
    for (const std::string& name : frameworks) {
        Result<std::string> text = readScrambledFile(frameworkTemplatePath(skeleton(), name));
        ASSERT_TRUE(text.ok()) << name;
        // The index of the marker expected next, which is also the number found so far.
        std::size_t marker = 0;
        for (const std::string& line : crlfLines(text.value())) {
            // Before the first marker, only lines without "=" and comment lines starting with ";"
            // may stand.
            if (marker == 0 && line.find('=') != std::string::npos && !line.starts_with(';')) {
                ADD_FAILURE() << name << ": a definition before the first marker: " << line;
            }
            // Only the expected marker moves the count on. One that comes too early is passed
            // over, the count then falls short, and the comparison after the loop fails.
            if (marker < std::size(templateMarkers) && line.starts_with(templateMarkers[marker])) {
                // The line of the last marker also carries the menu codes, directly behind the
                // marker's text.
                if (marker + 1 == std::size(templateMarkers)) {
                    std::string codes = line.substr(templateMarkers[marker].size());
                    // The eleventh code tells of a third menu by "V" or "H"; a shorter row of
                    // codes, or another letter there, counts as two menus.
                    bool third = codes.size() > 10 && (codes[10] == 'V' || codes[10] == 'H');
                    menuCounts.insert(third ? 3 : 2);
                    dynamic = dynamic || codes[4] == '2' || codes[9] == '2';
                }
                ++marker;
            }
        }
        EXPECT_EQ(marker, std::size(templateMarkers)) << name;

        Result<FrameworkDescription> description = readFrameworkDescription(skeleton(), name);
        ASSERT_TRUE(description.ok()) << name;
        ASSERT_TRUE(description.value().type.has_value()) << name;
        EXPECT_TRUE(description.value().desc.has_value()) << name;
        types.insert(*description.value().type);
        EXPECT_TRUE(isBitmap(frameworkPreviewPath(skeleton(), name))) << name;
    }
    // Frameworks with two menus and with three must both be there, and no other count can arise.
    EXPECT_EQ(menuCounts, (std::set<int>{2, 3}));
    // At least one framework has type "0" and at least one has another type.
    EXPECT_TRUE(types.count("0") == 1 && types.size() >= 2);
    EXPECT_TRUE(dynamic);
}

TEST(SiteSkeleton, BulletSetsAndTemplatesAreComplete) {
    std::vector<BulletPreview> previews = listBulletPreviews(skeleton());
    EXPECT_GE(previews.size(), 4u);
    for (const BulletPreview& preview : previews) {
        EXPECT_TRUE(isBitmap(preview.path)) << preview.name;
        Result<BulletSet> set = readBulletSet(skeleton(), preview.name);
        ASSERT_TRUE(set.ok()) << preview.name;
        // Both pictures a set names have to lie in _brc, whichever set names them.
        for (const std::string& image :
             {set.value().menuBulletImage, set.value().menuItemBulletImage}) {
            EXPECT_TRUE(fs::exists(skeleton() + "/_brc/" + image)) << image;
        }
        for (const std::string& geometry :
             {set.value().menuBulletGeometry, set.value().menuItemBulletGeometry}) {
            EXPECT_TRUE(geometry.starts_with('(') && geometry.ends_with(')')) << geometry;
        }
    }

    int templates = 0;
    for (const auto& entry : fs::directory_iterator(skeleton() + "/templates")) {
        // The folder also holds the templates' pictures, which are checked through their template
        // further down.
        if (entry.path().extension() != ".ttp") {
            continue;
        }
        ++templates;
        CCfgContainter ttp = loadSettings(entry.path().string());
        EXPECT_EQ(*ttp.Get("general", "predefined"), "1") << entry.path();
        const std::string* image = ttp.Get("color", "tbgimage");
        ASSERT_NE(image, nullptr);
        fs::path copy = entry.path();
        // The picture lies beside its template under the template's own name and takes only the
        // extension from the setting: "a.ttp" with the value "back.gif" needs "a.gif".
        copy.replace_extension(fs::path(*image).extension());
        EXPECT_TRUE(fs::exists(copy)) << copy;
    }
    EXPECT_GE(templates, 3);
}

TEST(NewSite, CopiesTheSkeletonWhole) {
    TestDir dir;
    Outcome made = runTwk(dir, {"new-site", dir.file("site")});
    EXPECT_EQ(made.code, 0) << made.errors;
    std::map<std::string, std::string> expected = treeOf(skeleton());
    // These four are the only difference allowed. Their parent "html" is in the skeleton's tree
    // already, through html/userfiles, so it needs no entry of its own.
    for (const char* folder : emptySiteFolders) {
        expected[folder] = "/";
    }
    // Comparing the whole maps finds files too many as well as files missing or changed.
    EXPECT_EQ(treeOf(dir.file("site")), expected);

    fs::create_directories(dir.file("empty"));
    // A folder that exists but is empty is accepted, also when its path ends with a slash.
    EXPECT_EQ(runTwk(dir, {"new-site", dir.file("empty") + "/"}).code, 0);
    EXPECT_TRUE(fs::exists(dir.file("empty/kvb.cfg")));
}

TEST(NewSite, RefusesAFolderThatIsNotEmptyAndWritesNothing) {
    TestDir dir;
    fs::create_directories(dir.file("busy"));
    ASSERT_TRUE(writeFileAtomically(dir.file("busy/mine.txt"), "keep"));
    Outcome refused = runTwk(dir, {"new-site", dir.file("busy")});
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.errors.find("exists and is not an empty folder"), std::string::npos);
    // Comparing the full list of names shows that the old file is still there and that nothing was
    // added to it.
    EXPECT_EQ((std::vector<std::string>{"mine.txt"}), [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.file("busy"))) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }());
    // Nothing is left beside it either.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 2u); // busy and the collected errors
    // Leaving out the folder gives the same code 2 as a folder that is refused.
    EXPECT_EQ(runTwk(dir, {"new-site"}).code, 2);
}

TEST(Generate, WritesTheDescriptionAndReportsAFailedWriter) {
    TestDir dir;
    ASSERT_EQ(runTwk(dir, {"new-site", dir.file("site")}).code, 0);
    Outcome generated = runTwk(dir, {"generate", dir.file("site")});
    // The description is written in scrambled form, so it has to be read through the matching
    // reader before its text can be searched.
    Result<std::string> description = readScrambledFile(dir.file("site/kvtw_def.ini"));
    ASSERT_TRUE(description.ok());
    EXPECT_NE(description.value().find("\r\ndefault=rowframe:main_header{115}|main_body{*}|\r\n"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(dir.file("site/html/userfiles/void.gif")));
    EXPECT_TRUE(fs::exists(dir.file("site/twp/_sitemap.twp")));
    // The writer program may be absent from the program folder. The description and the files
    // checked above must be there in either case; only the exit code and the pages depend on the
    // writer.
    if (fs::exists(binFolder() + "/kvtwg")) {
        EXPECT_EQ(generated.code, 0) << generated.errors;
        EXPECT_TRUE(fs::exists(dir.file("site/html/_twg/f10000.htm")));
    } else {
        EXPECT_EQ(generated.code, 1);
        EXPECT_NE(generated.errors.find("kvtwg was not found"), std::string::npos);
    }

    // A site kept where empty folders are lost (a version control system) generates as well.
    for (const char* folder : emptySiteFolders) {
        // Calling remove_all on a folder that is not there is no error, so the loop need not ask
        // which of them exist.
        fs::remove_all(dir.file("site/") + folder);
    }
    Outcome again = runTwk(dir, {"generate", "--full", dir.file("site")});
    // The result must equal that of the first run, 0 or 1, depending on whether the writer is
    // there.
    EXPECT_EQ(again.code, generated.code) << again.errors;
    for (const char* folder : {"html/_twg", "html/_twt"}) {
        EXPECT_TRUE(fs::is_directory(dir.file("site/") + folder)) << folder;
    }
    // Pages can be expected only when the writer ran; the folders checked above must come back
    // even without it.
    if (generated.code == 0) {
        EXPECT_TRUE(fs::exists(dir.file("site/html/_twt/f10000.htm")));
        EXPECT_TRUE(fs::exists(dir.file("site/html/_twg/gen.css")));
    }

    // Takes away the template of a framework, so that generating must fail with code 1 whether or
    // not the writer is there.
    fs::remove(dir.file("site/_brc/classic.pcg"));
    Outcome failed = runTwk(dir, {"generate", dir.file("site")});
    EXPECT_EQ(failed.code, 1);
    EXPECT_NE(failed.errors.find("Generation failed!"), std::string::npos) << failed.errors;
    // A site folder that does not exist gives 2, apart from the 1 of a generation that was started
    // and failed.
    EXPECT_EQ(runTwk(dir, {"generate", dir.file("nowhere")}).code, 2);
}

} // namespace
} // namespace twk
