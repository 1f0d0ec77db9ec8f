/*
 * Checks the record format, the fields and controls, the link names, the editor settings, the file
 * and gallery dialogs and the notice about items without a menu. Tests of stored data fill a fresh
 * store, call one function and compare both its result and what it left in the store. Tests of
 * dialogs first script a ScriptedPrompter with the exact requests and the answers to give, in the
 * order the code asks, and then make the call. Message texts are compared word for word, so a
 * change of wording in the model needs the same change here.
 */
#include "designer/wizard/content_page_model.h"

#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "designer/shell/prompter_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace twk {
namespace {

namespace fs = std::filesystem;

TEST(ContentPageModel, ReadsAndCompletesThePageRecord) {
    struct Case {
        const char* stored; // null: no record yet
        int flag;
        int type;
        const char* after;
    };
    // The last case has a lone semicolon. It is completed to ";;0"; no digit stands before the
    // first semicolon, so the flag falls back to 1, and the text after it starts with another
    // semicolon, so the type falls back to 0.
    const Case cases[] = {{nullptr, 1, 0, "1;0"}, {"0", 0, 0, "0;0"},   {"1", 1, 0, "1;0"},
                          {"0;3", 0, 3, "0;3"},   {"1;1", 1, 1, "1;1"}, {";", 1, 0, ";;0"}};
    for (const Case& c : cases) {
        CCfgContainter store{std::string()};
        if (c.stored) {
            store.Set("page", "m1", c.stored);
        }
        PageRecord record = readPageRecord(store, "m1");
        // A null must not be streamed as a character pointer, so the case without a record is
        // labelled "none".
        EXPECT_EQ(record.editorFlag, c.flag) << (c.stored ? c.stored : "none");
        EXPECT_EQ(record.contentType, c.type) << (c.stored ? c.stored : "none");
        EXPECT_EQ(*store.Get("page", "m1"), c.after);
    }
}

TEST(ContentPageModel, FieldsOfEachContentType) {
    struct Case {
        const char* record;
        const char* typeText;
        const char* settingsText;
        const char* key;
    };
    // The record "0" is completed to "0;0" before the key is built, which is why its key is
    // "m2_0". The last row is an editor page: both texts stay empty although the key is still
    // formed from its type.
    const Case cases[] = {
        {"0", "Local File", "ownfile.htm", "m2_0"},
        {"0;1", "Web Link", "http://www.example.com/", "m2_1"},
        {"0;2", "Sitemap", "Title='Sitemap of this Site'", "m2_2"},
        {"0;3", "Image Gallery", "No Gallery selected", "m2_3"},
        {"1;1", "", "", "m2_1"},
    };
    for (const Case& c : cases) {
        CCfgContainter store{std::string()};
        store.Set("page", "m2", c.record);
        ContentFields fields = readContentFields(store, "m2");
        EXPECT_EQ(fields.typeText, c.typeText) << c.record;
        EXPECT_EQ(fields.settingsText, c.settingsText) << c.record;
        EXPECT_EQ(fields.contentKey, c.key) << c.record;
    }
    // With a name stored under the type's own key, the text shows that name in place of the hint
    // that none is selected.
    CCfgContainter store{std::string()};
    store.Set("page", "m2", "0;3");
    store.Set("page", "m2_3", "trip");
    EXPECT_EQ(readContentFields(store, "m2").settingsText, "Gallery name='trip'");
}

TEST(ContentPageModel, WebLinkSurvivesASwitchToTheEditorAndBack) {
    CCfgContainter store{std::string()};
    store.Set("page", "m3", "0;1");
    // The address lives under the key that ends in the type digit. Switching the flag touches the
    // record alone, so the address is found again as long as the digit 1 survives.
    store.Set("page", "m3_1", "http://www.korvala.com/");
    storeEditorFlag(store, "m3", true);
    EXPECT_EQ(*store.Get("page", "m3"), "1;1");
    storeEditorFlag(store, "m3", false);
    EXPECT_EQ(*store.Get("page", "m3"), "0;1");
    EXPECT_EQ(readContentFields(store, "m3").settingsText, "http://www.korvala.com/");
}

TEST(ContentPageModel, ControlsFollowTheFlagAndThePosition) {
    // The root is one end of the tree: it can get children but has no siblings and cannot be
    // deleted.
    ContentControls root = contentControls("root", 1);
    EXPECT_TRUE(root.pageEditor);
    EXPECT_FALSE(root.otherContent);
    EXPECT_FALSE(root.addSibling);
    EXPECT_FALSE(root.deleteNode);
    EXPECT_TRUE(root.addChild);
    // The other end: an item on the lowest layer can be deleted and get siblings, but no children.
    ContentControls deepest = contentControls("m1m1s11", 0);
    EXPECT_FALSE(deepest.pageEditor);
    EXPECT_TRUE(deepest.otherContent);
    EXPECT_TRUE(deepest.addSibling);
    EXPECT_TRUE(deepest.deleteNode);
    EXPECT_FALSE(deepest.addChild);
}

TEST(ContentPageModel, LongPathsAreShortenedFromTheOutside) {
    // The counted lengths are 20 + 17 + 20 = 57. Cutting the first name brings the sum to 42, so
    // the second and third stay whole.
    EXPECT_EQ(
        linkPathName({"Products and Services", "Software and Tools", "All Downloads of 2003"}),
        "Pro.../Software and Tools/All Downloads of 2003");
    // Names of six characters or fewer stay; shortening goes on until the budget holds.
    EXPECT_EQ(linkPathName({"Abcdef", "Programs and Utilities x", "Software and Tools and more",
                            "All Downloads of 2003"}),
              "Abcdef/Pro.../Sof.../All Downloads of 2003");
    // Exactly 50 counted characters: nothing is shortened.
    EXPECT_EQ(linkPathName({std::string(26, 'a'), std::string(26, 'b')}),
              std::string(26, 'a') + "/" + std::string(26, 'b'));
}

TEST(ContentPageModel, LinkListLeavesOutNodesWithMissingNames) {
    CCfgContainter store{std::string()};
    store.Set("item", "root", "Home");
    store.Set("item", "m1", "Products");
    store.Set("item", "m1m1", "Tools");
    // This item has a name, but its parent m2 has none, so its path cannot be completed.
    store.Set("item", "m2m1", "Orphan");
    ScriptedPrompter prompter;
    const MessageRequest corrupt{
        "No data found for item 'm2'.\n\nAnchor will not be written. Data in container is corrupt.",
        "TWK", MessageIcon::error, MessageButtons::ok};
    // The same message is expected twice: once for m2 itself and once for m2m1, whose climb stops
    // at m2.
    prompter.expectMessage(corrupt, Answer::ok).expectMessage(corrupt, Answer::ok);
    std::vector<PageLink> links =
        buildLinkList({"root", "m1", "m1m1", "m2", "m2m1"}, store, prompter);
    // Of the five ids, root, m1 and m1m1 remain, in the order given.
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].name, "Home");
    EXPECT_EQ(links[0].href, "f10000.htm");
    // "Home" is missing from the front because the root's name appears only in the root's own
    // link.
    EXPECT_EQ(links[2].name, "Products/Tools");
    EXPECT_EQ(links[2].href, "m1m1_1.htm");
}

TEST(ContentPageModel, EditorSettingsCarryColoursFontsNameAndLinks) {
    CCfgContainter settings{std::string()};
    settings.Set("color", "tfgh1", "ff0000");
    settings.Set("color", "tfga", "0000ff");
    settings.Set("color", "tbg", "ffffee");
    // The one font value set here; the other five have to come from the fallbacks.
    settings.Set("font", "h1name", "Verdana");
    settings.Set("item", "m1", "Products");
    CCfgContainter editor = CCfgContainter::editorStore();
    fillEditorSettings(editor, settings, "m1", {{"Home", "f10000.htm"}, {"Products", "m1_1.htm"}});
    auto value = [&editor](const char* section, const char* key) {
        const std::string* text = editor.Get(section, key);
        return text ? *text : std::string("<none>");
    };
    EXPECT_EQ(value("color", "h1fg"), "ff0000");
    EXPECT_EQ(value("color", "afg"), "0000ff");
    // One background colour in the settings feeds all four background keys of the editor.
    for (const char* key : {"h1bg", "h2bg", "pbg", "abg"}) {
        EXPECT_EQ(value("color", key), "ffffee") << key;
    }
    EXPECT_EQ(value("font", "h1name"), "Verdana");
    EXPECT_EQ(value("font", "tpsize"), "10");
    EXPECT_EQ(value("font", "h1size"), "16");
    EXPECT_EQ(value("font", "h2size"), "14");
    // Looks in the settings, not in the editor store: a fallback has to be written back there as
    // well.
    EXPECT_EQ(*settings.Get("font", "h2name"), "Arial");
    EXPECT_EQ(value("file", "name"), "Products");
    EXPECT_EQ(value("anchor", "num"), "2");
    EXPECT_EQ(value("anchor", "0href"), "f10000.htm");
    EXPECT_EQ(value("anchor", "1name"), "Products");
}

TEST(ContentPageModel, LocalFileTargetNames) {
    // The last two rows are names whose extension must not change: one has another extension, the
    // other has no dot at all. The first and third also show a blank turned into an underscore.
    const std::pair<const char*, const char*> cases[] = {{"My Page.HTML", "my_page.htm"},
                                                         {"index.html", "index.htm"},
                                                         {"Price List.Htm", "price_list.htm"},
                                                         {"Notes.TXT", "notes.txt"},
                                                         {"README", "readme"}};
    for (const auto& [name, target] : cases) {
        EXPECT_EQ(localFileTarget(name), target) << name;
    }
}

// Gives each test a site with its user file folder, a second folder to choose files from, and a
// prompter to script. The helpers add one expected dialog or question each, so a test calls them
// in the order selectLocalFile asks.
class LocalFileTest : public ::testing::Test {
  protected:
    // The constructor's body runs after the members are built, so site can be used here although
    // it is declared further down.
    LocalFileTest() { fs::create_directories(site.path() / "html/userfiles"); }

    std::string userFolder() const { return site.file("html/userfiles"); }
    // Scripts an accepted dialog that returns the one given path; the request must open in the
    // user folder with the page's filter.
    void expectDialog(std::string chosen) {
        FileDialogRequest request;
        request.folder = userFolder();
        request.filter = "Html Files (*.htm)|*.htm; *.html|All Files (*.*)|*.*||";
        prompter.expectFileDialog(request, {true, {std::move(chosen)}});
    }
    // Scripts the question asked before copying. The path in it is the absolute user folder, which
    // the model derives from the site folder it is given.
    void expectStoreQuestion(const std::string& chosen, const std::string& target, Answer answer) {
        prompter.expectMessage(
            {"The file '" + chosen + "' will be stored to\nthe user directory '" + userFolder() +
                 "'\nas file '" + target + "'",
             "TWK - Local File Selection", MessageIcon::information, MessageButtons::okCancel},
            answer);
    }

    TestDir site;
    TestDir elsewhere;
    ScriptedPrompter prompter;
};

TEST_F(LocalFileTest, FileFromAnotherFolderIsCopiedUnderItsTargetName) {
    const std::string chosen = elsewhere.file("My Page.HTML");
    ASSERT_TRUE(writeFileAtomically(chosen, "<html>mine</html>"));
    expectDialog(chosen);
    expectStoreQuestion(chosen, "my_page.htm", Answer::ok);
    // The target does not exist yet, so no question about overwriting is scripted for this first
    // run.
    EXPECT_EQ(selectLocalFile(prompter, site.path().string()), "my_page.htm");
    EXPECT_EQ(readPlainFile(site.file("html/userfiles/my_page.htm")).value(), "<html>mine</html>");

    // Again: the existing copy is kept when the user says No.
    ASSERT_TRUE(writeFileAtomically(chosen, "<html>newer</html>"));
    expectDialog(chosen);
    expectStoreQuestion(chosen, "my_page.htm", Answer::ok);
    // Now the target exists, so a second question follows the first one.
    prompter.expectMessage(
        {"File '" + site.file("html/userfiles/my_page.htm") + "' already exists. Overwrite?",
         "TWK - Local File Selection", MessageIcon::question, MessageButtons::yesNo},
        Answer::no);
    EXPECT_EQ(selectLocalFile(prompter, site.path().string()), std::nullopt);
    // The old content proves that answering No came before any writing.
    EXPECT_EQ(readPlainFile(site.file("html/userfiles/my_page.htm")).value(), "<html>mine</html>");
}

TEST_F(LocalFileTest, QuestionsAndRefusalsStoreNothing) {
    // A file already in the user folder under its target name is taken as it is.
    ASSERT_TRUE(writeFileAtomically(site.file("html/userfiles/prices.htm"), "p"));
    // Neither question is scripted: the file is in the right folder and its name is already in
    // target form.
    expectDialog(site.file("html/userfiles/prices.htm"));
    EXPECT_EQ(selectLocalFile(prompter, site.path().string()), "prices.htm");

    // The request is written out in full because expectDialog scripts accepted dialogs only; this
    // one is cancelled and returns no paths.
    prompter.expectFileDialog({FileDialogRequest::Kind::open, "", userFolder(),
                               "Html Files (*.htm)|*.htm; *.html|All Files (*.*)|*.*||", "", false},
                              {false, {}});
    EXPECT_EQ(selectLocalFile(prompter, site.path().string()), std::nullopt);

    // The file is never created, so the check for a readable file fails and the message replaces
    // the question about storing.
    expectDialog(elsewhere.file("missing.htm"));
    prompter.expectMessage({"Make sure the file exists and has a legal extension",
                            "TWK - Local File Selection", MessageIcon::exclamation,
                            MessageButtons::ok},
                           Answer::ok);
    EXPECT_EQ(selectLocalFile(prompter, site.path().string()), std::nullopt);

    const std::string chosen = elsewhere.file("Other.html");
    ASSERT_TRUE(writeFileAtomically(chosen, "o"));
    expectDialog(chosen);
    // Cancelling here ends the selection before the copy, which the check for the absent file
    // below confirms.
    expectStoreQuestion(chosen, "other.htm", Answer::cancel);
    EXPECT_EQ(selectLocalFile(prompter, site.path().string()), std::nullopt);
    EXPECT_FALSE(fs::exists(site.path() / "html/userfiles/other.htm"));
}

TEST(ContentPageModel, WebLinksWithAQuoteAreRefused) {
    // Other punctuation of a query passes; the double quote alone decides.
    EXPECT_TRUE(webLinkAccepted("http://www.korvala.com/a?b=c"));
    EXPECT_FALSE(webLinkAccepted("http://www.korvala.com/\"x"));
    EXPECT_EQ(webLinkRefusal().text, "URL must not contain \"!");
    EXPECT_EQ(webLinkRefusal().caption, "TKW - Web Link");
}

TEST(ContentPageModel, GalleryNameFromTheGalleryFileDialog) {
    ScriptedPrompter prompter;
    const FileDialogRequest request{FileDialogRequest::Kind::save,
                                    "TWK - Add or Edit Image Gallery",
                                    "galleries",
                                    "TWK Image Gallery Files (*.tig)|*.tig;||",
                                    "unnamed.tig",
                                    false};
    // The path's folder and extension are dropped, and the rest is lower-cased with its blank as
    // an underscore.
    prompter.expectFileDialog(request, {true, {"/site/galleries/Summer Trip.tig"}});
    EXPECT_EQ(chooseGalleryName(prompter, ""), "summer_trip");
    FileDialogRequest again = request;
    again.initialName = "trip.tig";
    prompter.expectFileDialog(again, {false, {}});
    // Cancelling gives no value instead of the current name, so the caller can tell it from a
    // choice of the same gallery.
    EXPECT_EQ(chooseGalleryName(prompter, "trip"), std::nullopt);
}

// Many items: ten are named, the rest counted; names holding "%s" are put in as they are.
TEST(ContentPageModel, TheNoticeOfItemsBeyondTheMenusNamesTenAndCountsTheRest) {
    std::vector<std::string> items;
    for (int i = 1; i <= 12; ++i) {
        // The mark "%s" is put into the item names and the framework's name alike, to show that
        // inserted text is not taken for a pattern.
        items.push_back("A/%s" + std::to_string(i));
    }
    std::vector<std::string> told;
    std::optional<MessageRequest> notice = beyondMenusNotice("%s", items, told);
    ASSERT_TRUE(notice);
    EXPECT_EQ(told, items);
    EXPECT_TRUE(notice->text.starts_with("The framework '%s' has no menu"));
    // The tenth item is followed directly by the count 12 - 10 = 2, and then by the advice.
    EXPECT_NE(notice->text.find("    A/%s10\n    ... and 2 more\n\nMove them up"),
              std::string::npos);
    EXPECT_EQ(notice->text.find("A/%s11"), std::string::npos);
    // The same items again bring no second notice, because told now holds them all.
    EXPECT_FALSE(beyondMenusNotice("%s", items, told));
    // An empty list brings no notice either, but it clears told, so the same items would be named
    // again if they came back.
    EXPECT_FALSE(beyondMenusNotice("%s", {}, told));
    EXPECT_TRUE(told.empty());
}

} // namespace
} // namespace twk
