// Projects: the names taken from dialogs, the item conversion, the file work of save and load
// behind the progress dialog.

#include "designer/publish/projects.h"

#include "common/folder_test_support.h"
#include "designer/publish/progress_dialog_qt.h"
#include "designer/publish/test_site_test_support.h"
#include "designer/settings/cfg_container.h"
#include "designer/shell/prompter_test_support.h"
#include "designer/shell/widget_test_support_qt.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace twk {
namespace {

namespace fs = std::filesystem;

// Missing parent folders are made first, so a test can name a deep path in an empty directory. An
// existing file is replaced as a whole, and binary mode keeps bytes such as "\r\n" exactly as
// given for the later comparisons.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ProjectNameTest, IsTheChosenFileNameWithoutExtension) {
    // Only the last path component counts, so the folders in "projects/../../../etc/evil.tpf"
    // leave no trace in the name. Only the last extension goes: "My Site.v2.tpf" keeps its ".v2".
    // Without ".tpf", "..tpf" would leave "." and ".tpf" nothing, and "/a/b/" has no file name at
    // all, so these give none.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"/home/u/site/projects/summer.tpf", "summer"},
        {"/elsewhere/My Site.v2.tpf", "My Site.v2"},
        {"projects/../../../etc/evil.tpf", "evil"},
        {"plain", "plain"},
        {"/a/..tpf", std::nullopt},
        {"/a/.tpf", std::nullopt},
        {"/a/b/", std::nullopt},
        {"..", std::nullopt},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(projectNameOf(path), name) << path;
    }
}

TEST(ProjectItemsTest, OldItemFormsAreConverted) {
    CCfgContainter project("unused");
    // The values cover each branch: "1;Home" and "1|Title" lose two characters, "0;Gone" and "0|x"
    // go. "1" is too short to have a separator, "Plain" has none in second place, and "2;Kept" has
    // one but starts with neither digit, so these three must stay as they are.
    const std::pair<const char*, const char*> items[] = {
        {"m1", "1;Home"}, {"m2", "0;Gone"}, {"m3", "1|Title"}, {"m4", "Plain"},
        {"m5", "1"},      {"m6", "0|x"},    {"m7", "2;Kept"},
    };
    for (const auto& [id, value] : items) {
        project.Set("item", id, value);
        // Every item gets all four page keys, so the checks below can tell pages removed with
        // their item from pages lost by mistake.
        for (const char* suffix : {"", "_0", "_1", "_3"}) {
            project.Set("page", std::string(id) + suffix, "v");
        }
    }
    convertProjectItems(project);
    const std::pair<const char*, const char*> expected[] = {
        {"m1", "Home"}, {"m3", "Title"}, {"m4", "Plain"}, {"m5", "1"}, {"m7", "2;Kept"}};
    for (const auto& [id, value] : expected) {
        // The assertion has to stop the test here, because the next line dereferences the pointer.
        ASSERT_NE(project.Get("item", id), nullptr) << id;
        EXPECT_EQ(*project.Get("item", id), value);
        EXPECT_NE(project.Get("page", std::string(id) + "_3"), nullptr) << id;
    }
    for (const char* gone : {"m2", "m6"}) {
        EXPECT_EQ(project.Get("item", gone), nullptr) << gone;
        for (const char* suffix : {"", "_0", "_1", "_3"}) {
            EXPECT_EQ(project.Get("page", std::string(gone) + suffix), nullptr) << gone << suffix;
        }
    }
}

TEST(ProjectSettingsTest, SiteSettingsBecomeExactlyTheProjects) {
    CCfgContainter site = CCfgContainter::settingsStore();
    // The three kinds of difference are set up here: "hfg" is in both stores with different
    // values, "author" only in the site, and "name" only in the project. Merging the two stores
    // would leave "author" behind.
    site.Set("color", "hfg", "000000");
    site.Set("meta", "author", "someone");
    site.customColours()[3] = 0x123456;
    CCfgContainter project = CCfgContainter::settingsStore();
    project.Set("color", "hfg", "ffffff");
    project.Set("project", "name", "p");
    project.customColours()[3] = 0xabcdef;
    replaceSiteSettings(site, project);
    // Only the lengths of the two texts are compared, which shows entries left over or missing;
    // the lines below check the values themselves.
    EXPECT_EQ(site.fileText().size(), project.fileText().size());
    EXPECT_EQ(*site.Get("color", "hfg"), "ffffff");
    EXPECT_EQ(*site.Get("project", "name"), "p");
    EXPECT_EQ(site.Get("meta", "author"), nullptr);
    EXPECT_EQ(site.customColours()[3], 0xabcdefu);
}

TEST(ProjectFolderTest, ALinkAnywhereInTheProjectStopsTheLoad) {
    TestDir dir;
    const fs::path project = dir.path() / "projects" / "p";
    writeFile(project / "twp" / "root.twp", "x");
    // The same folder must pass before the link is added, so the refusal below can only come from
    // the link.
    EXPECT_TRUE(isLoadableProjectFolder(project.string()));
    writeFile(dir.path() / "secret", "outside");
    fs::create_symlink(dir.path() / "secret", project / "twp" / "m1.twp");
    EXPECT_FALSE(isLoadableProjectFolder(project.string()));
    fs::create_directories(dir.path() / "real");
    // Here the project folder itself is the link. Its target is an empty real folder, so looking
    // only at what lies below it would find nothing to refuse.
    fs::create_directory_symlink(dir.path() / "real", dir.path() / "projects" / "q");
    EXPECT_FALSE(isLoadableProjectFolder((dir.path() / "projects" / "q").string()));
    EXPECT_FALSE(isLoadableProjectFolder((dir.path() / "projects" / "missing").string()));
}

// Gives each test its own temporary site: the skeleton plus one or more files for everything a job
// copies. Save and load both use the project name "summer", so a load finds what a save in the
// same test wrote.
class ProjectJobTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failure here is fatal, and GoogleTest then skips the test body, so no test runs on
        // half a site.
        ASSERT_TRUE(copySiteSkeleton(site()));
        writeFile(site() / "kvtw_def.ini", "description");
        writeFile(site() / "html" / "_twt" / "f10000.htm", "<html>\r\n");
        writeFile(site() / "html" / "userfiles" / "logo.gif", "GIF89a");
        writeFile(site() / "galleries" / "trip.tig", "gallery");
        writeFile(site() / "galleries" / "trip" / "a.jpg", "jpeg");
    }
    fs::path site() const { return dir_.path(); }
    ProjectJob job(ProjectMode mode) const { return {mode, site().string(), "summer"}; }

    // Runs the job behind the progress dialog; the positions the bar showed.
    std::vector<int> runBehindDialog(const ProjectJob& job, Prompter& prompter,
                                     const QString& screenshot = {}) {
        CDlgProgress dialog(job, prompter);
        std::vector<int> positions;
        // The connection must exist before exec starts the job, or early positions would be
        // missed. With the dialog as context object the lambda runs in the dialog's thread, so it
        // may touch widgets and fill the vector without a lock.
        QObject::connect(&dialog, &CDlgProgress::positionReached, &dialog, [&](int position) {
            positions.push_back(position);
            // The user cannot close it while it works.
            dialog.close();
            // Closing, rejecting and accepting are each tried at every position. If one of them
            // worked, the dialog would be hidden while the job still runs.
            dialog.reject();
            dialog.accept();
            EXPECT_TRUE(dialog.isVisible());
            // The picture is taken once, at the first position, when the bar has only begun to
            // fill.
            if (positions.size() == 1 && !screenshot.isEmpty()) {
                twk::testing::saveScreenshot(dialog, screenshot);
            }
        });
        // These checks hold only after exec has returned: the dialog then ends as accepted by
        // itself, although the accept calls made during the work had no effect.
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_FALSE(dialog.busy());
        EXPECT_EQ(dialog.findChild<QProgressBar*>()->value(), 100);
        return positions;
    }

    TestDir dir_;
};

TEST_F(ProjectJobTest, SaveAndLoadCopyTheSiteBothWays) {
    ScriptedPrompter prompter;
    // The whole list is compared, so order and number of the positions count. A save reports 30 as
    // well, which the load below does not.
    EXPECT_EQ(runBehindDialog(job(ProjectMode::save), prompter, QStringLiteral("progress_dialog")),
              (std::vector<int>{10, 20, 30, 70, 100}));
    const fs::path project = site() / "projects" / "summer";
    // The settings are saved twice, beside the project folder as "summer.tpf" and inside it as
    // "kvb.cfg", and both must equal the site's file byte for byte.
    EXPECT_EQ(readBytes(site() / "projects" / "summer.tpf"), readBytes(site() / "kvb.cfg"));
    EXPECT_EQ(readBytes(project / "kvb.cfg"), readBytes(site() / "kvb.cfg"));
    EXPECT_EQ(readBytes(project / "kvtw_def.ini"), "description");
    for (const char* folder : {"twp", "html", "galleries"}) {
        EXPECT_EQ(treeOf(project / folder), treeOf(site() / folder)) << folder;
    }

    // The site moves on; loading brings back exactly the saved folders.
    writeFile(site() / "html" / "_twt" / "m1_1.htm", "new page");
    // Together with the added page above, the site now differs by a new, a changed and a missing
    // file. Copying alone would restore the last two but leave "m1_1.htm", so the load has to
    // remove extra files as well.
    writeFile(site() / "html" / "_twt" / "f10000.htm", "changed");
    fs::remove(site() / "galleries" / "trip" / "a.jpg");
    writeFile(site() / "kvtw_def.ini", "other");
    // An older project kept its user files under _twu.
    fs::rename(project / "html" / "userfiles", project / "html" / "_twu");
    EXPECT_EQ(runBehindDialog(job(ProjectMode::load), prompter),
              (std::vector<int>{10, 20, 70, 100}));
    EXPECT_EQ(readBytes(site() / "kvtw_def.ini"), "description");
    EXPECT_FALSE(fs::exists(site() / "html" / "_twt" / "m1_1.htm"));
    EXPECT_EQ(readBytes(site() / "html" / "_twt" / "f10000.htm"), "<html>\r\n");
    // The project holds this file under "_twu" since the rename. The load must bring it back as
    // "userfiles" and leave no "_twu" folder in the site.
    EXPECT_EQ(readBytes(site() / "html" / "userfiles" / "logo.gif"), "GIF89a");
    EXPECT_FALSE(fs::exists(site() / "html" / "_twu"));
    EXPECT_EQ(readBytes(site() / "galleries" / "trip" / "a.jpg"), "jpeg");
}

// A site never generated has no description yet: saving and loading it is no error, and the
// project does not keep a description of earlier settings.
TEST_F(ProjectJobTest, ASiteNeverGeneratedSavesAndLoadsWithoutComplaint) {
    ScriptedPrompter prompter;
    const fs::path project = site() / "projects" / "summer";
    // This leftover is planted before the save, which must delete it: with no description in the
    // site there is nothing to overwrite it with.
    writeFile(project / "kvtw_def.ini", "description of an older save");
    fs::remove(site() / "kvtw_def.ini");
    runBehindDialog(job(ProjectMode::save), prompter);
    EXPECT_FALSE(fs::exists(project / "kvtw_def.ini"));
    EXPECT_EQ(readBytes(project / "kvb.cfg"), readBytes(site() / "kvb.cfg"));
    // The same case the other way round: the site has a description and the project has none, so
    // the load must remove the site's file and not leave it beside settings it does not describe.
    writeFile(site() / "kvtw_def.ini", "description of other settings");
    runBehindDialog(job(ProjectMode::load), prompter);
    EXPECT_FALSE(fs::exists(site() / "kvtw_def.ini"));
    EXPECT_TRUE(prompter.done());
}

// Answers the file dialog with one path and keeps every message.
class ChoosingPrompter : public Prompter {
  public:
    explicit ChoosingPrompter(std::string path) : path_(std::move(path)) {}
    Answer message(const MessageRequest& request) override {
        messages.push_back(request);
        return Answer::ok;
    }
    // The request is ignored, so open and save dialogs alike are accepted with the stored path.
    FileDialogAnswer fileDialog(const FileDialogRequest&) override {
        FileDialogAnswer answer;
        answer.accepted = true;
        answer.paths = {path_};
        return answer;
    }
    // The colour and font dialogs answer false and hand back the values they were given, so
    // nothing changes through them.
    ColourAnswer chooseColour(const ColourRequest& request) override {
        return {false, request.initial, request.customColours};
    }
    FontAnswer chooseFont(const FontChoice& initial) override { return {false, initial}; }
    std::vector<MessageRequest> messages;

  private:
    std::string path_;
};

TEST_F(ProjectJobTest, AProjectFolderWithoutSettingsIsRefusedAndChangesNothing) {
    const fs::path folder = site() / "projects" / "bare";
    writeFile(site() / "projects" / "bare.tpf", "x");
    // The folder is real and free of links, but has no "kvb.cfg". The refusal must therefore come
    // from the missing settings.
    writeFile(folder / "twp" / "root.twp", "x");
    const std::string settingsBefore = readBytes(site() / "kvb.cfg");
    ChoosingPrompter prompter((site() / "projects" / "bare.tpf").string());
    CCfgContainter settings = CCfgContainter::settingsStore();
    ASSERT_TRUE(settings.Load(site().string() + "/"));
    // The commands keep references to the settings and the prompter, so both are declared first
    // and outlive them. The job callback fails the test when called, since a refused choice must
    // not reach the file work.
    ProjectCommands commands({settings, prompter, site().string(),
                              [](const ProjectJob&) { ADD_FAILURE() << "no file work"; }});
    EXPECT_EQ(commands.chooseProjectToLoad(), std::nullopt);
    ASSERT_EQ(prompter.messages.size(), 1u);
    // The message names the project folder, not the ".tpf" file that was chosen.
    EXPECT_EQ(prompter.messages[0].text, "'" + folder.string() + "' holds no saved project.");
    EXPECT_EQ(prompter.messages[0].caption, "TWK - Load Project");
    EXPECT_EQ(readBytes(site() / "kvb.cfg"), settingsBefore);
    // An entry loaded from the site is still there, so the refusal left the settings in memory
    // alone too.
    EXPECT_NE(settings.Get("framework", "frame"), nullptr);
}

TEST_F(ProjectJobTest, SavingOverAProjectFollowsNoLinkOutOfIt) {
    TestDir outside;
    fs::create_directories(site() / "projects" / "summer");
    // The project's "html" is a link to a folder elsewhere before the save starts. Writing through
    // it would fill that folder, so the save must put a real folder in its place, with the site's
    // files in it.
    fs::create_directory_symlink(outside.path(), site() / "projects" / "summer" / "html");
    ScriptedPrompter prompter;
    runBehindDialog(job(ProjectMode::save), prompter);
    EXPECT_TRUE(fs::is_empty(outside.path()));
    EXPECT_FALSE(fs::is_symlink(site() / "projects" / "summer" / "html"));
    EXPECT_TRUE(fs::exists(site() / "projects" / "summer" / "html" / "userfiles" / "logo.gif"));
}

} // namespace
} // namespace twk
