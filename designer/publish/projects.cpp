/*
 * Saves a site as a named project and loads it back. A project is a folder with the settings, the
 * description and three content folders, plus a copy of the settings beside it under the project's
 * name. ProjectCommands asks for the name, checks it and hands a job to runJob, while
 * runProjectJob does the copying and reports positions up to 100. A load is split into
 * chooseProjectToLoad, which checks, loadFiles, which copies, and adoptSettings, which replaces
 * the settings; the last two take the name as already checked.
 */
#include "designer/publish/projects.h"

#include "designer/settings/cfg_container.h"
#include "designer/shell/file_utils.h"
#include "designer/shell/site_layout.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

namespace twk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view fileFilter = "TWK Project Files (*.tpf)|*.tpf;||";
constexpr std::string_view saveDialogTitle = "TWK - Save Project As";
constexpr std::string_view loadDialogTitle = "TWK - Load Project";
constexpr std::string_view saveTitle = "TWK - Save Project";
constexpr std::string_view loadTitle = "TWK - Load Project";
// Each "%s" in these texts is filled by withName, not by a printf function.
constexpr std::string_view savingText = "Saving project '%s'...";
constexpr std::string_view loadingText = "Loading project '%s'...";
constexpr std::string_view notFound = "Project %s can not be found";
constexpr std::string_view noSavedProject = "'%s' holds no saved project.";
constexpr std::string_view unusableName = "'%s' can not be used as a project name.";
constexpr std::string_view settingsNotWritten = "File '%s' can not be written to.";

constexpr std::string_view projectSection = "project";
constexpr std::string_view projectNameEntry = "name";
constexpr std::string_view defaultProjectName = "default";

// The site's files and folders a project holds.
constexpr std::string_view settingsFile = "kvb.cfg";
constexpr std::string_view descriptionFile = "kvtw_def.ini";
constexpr std::string_view pagesFolder = "twp";
constexpr std::string_view htmlFolder = "html";
constexpr std::string_view galleriesFolder = "galleries";
// Older projects kept the user files under this name.
constexpr std::string_view oldUserFilesFolder = "_twu";
constexpr std::string_view userFilesFolder = "userfiles";

// The folder copies of a job with the position reached after each.
struct FolderStep {
    std::string_view folder;
    int position;
};
// Positions rise and end at 100, the top of the progress bar. These start at 30 because runSave
// has already reported 10 and 20.
constexpr FolderStep saveFolderSteps[] = {
    {pagesFolder, 30}, {htmlFolder, 70}, {galleriesFolder, 100}};
// Starts at 20, as runLoad reports only 10 before the folders.
constexpr FolderStep loadFolderSteps[] = {
    {pagesFolder, 20}, {htmlFolder, 70}, {galleriesFolder, 100}};

// Replaces the first "%s" and never scans the inserted name, so a name that itself holds "%s" is
// shown as it is. A pattern without "%s" comes back unchanged.
std::string withName(std::string_view pattern, std::string_view name) {
    std::string text(pattern);
    if (std::size_t at = text.find("%s"); at != std::string::npos) {
        text.replace(at, 2, name);
    }
    return text;
}

// symlink_status looks at the entry itself, where status would follow the link. A path that does
// not exist counts as no link.
bool isLink(const std::string& path) {
    std::error_code ignored;
    return fs::is_symlink(fs::symlink_status(path, ignored));
}

// A link where the project keeps a folder would take the copies elsewhere: it goes first.
void removeLinksOfProject(const std::string& projectFolder) {
    // The project folder is first in the list: if it is a link it is gone before the inner places
    // are looked at, so nothing is removed inside the folder it pointed to.
    std::vector<std::string> places = {projectFolder};
    for (std::string_view folder : {pagesFolder, htmlFolder, galleriesFolder}) {
        places.push_back(inFolder(projectFolder, folder));
    }
    for (const std::string& place : places) {
        if (isLink(place)) {
            std::error_code ignored;
            // Removes the link itself and leaves its target alone.
            fs::remove(place, ignored);
        }
    }
}

// The site description is written from the settings at every generation, so a site that was
// never generated has none: then there is nothing to copy and nothing to report, and an older
// copy at the target, which no longer belongs to these settings, goes.
void copyDescription(Prompter& prompter, const std::string& from, const std::string& to) {
    std::error_code ignored;
    if (!fs::exists(from, ignored)) {
        fs::remove(to, ignored);
        return;
    }
    (void)copyFile(prompter, from, to, true);
}

// Writes the settings file twice: beside the project folder under the project's name, where the
// file dialog finds it, and inside the folder, where chooseProjectToLoad requires it. The results
// of the copies are not used, so later steps run and the position reaches 100 even after a failed
// one.
void runSave(const ProjectJob& job, Prompter& prompter, const std::function<void(int)>& progress) {
    const std::string site = job.siteFolder;
    const std::string project = job.projectFolder();
    const std::string settings = inFolder(site, settingsFile);
    // Has to come before the first write into the project: create_directory accepts a link to an
    // existing folder, and the copies would then go through it.
    removeLinksOfProject(project);
    (void)siteLayout::makeFolder(site, projectsFolderName);
    (void)copyFile(prompter, settings,
                   inFolder(job.projectsFolder(), job.name + std::string(projectFileExtension)),
                   true);
    progress(10);
    std::error_code ignored;
    // An existing folder is no error, so saving under a known name reuses it.
    fs::create_directory(project, ignored);
    (void)copyFile(prompter, settings, inFolder(project, settingsFile), true);
    copyDescription(prompter, inFolder(site, descriptionFile), inFolder(project, descriptionFile));
    progress(20);
    for (const FolderStep& step : saveFolderSteps) {
        (void)mirrorFolder(prompter, inFolder(site, step.folder), inFolder(project, step.folder),
                           true);
        progress(step.position);
    }
}

// Copies the description and the folders but not the settings file, which adoptSettings takes over
// through the settings container.
void runLoad(const ProjectJob& job, Prompter& prompter, const std::function<void(int)>& progress) {
    const std::string site = job.siteFolder;
    const std::string project = job.projectFolder();
    copyDescription(prompter, inFolder(project, descriptionFile), inFolder(site, descriptionFile));
    progress(10);
    const std::string projectHtml = inFolder(project, htmlFolder);
    std::error_code ignored;
    // Renames inside the project and before the html folder is copied, so the copy already carries
    // the new name and the project stays converted. A project without the old folder makes the
    // rename fail, which is ignored.
    fs::rename(inFolder(projectHtml, oldUserFilesFolder), inFolder(projectHtml, userFilesFolder),
               ignored);
    for (const FolderStep& step : loadFolderSteps) {
        (void)mirrorFolder(prompter, inFolder(project, step.folder), inFolder(site, step.folder),
                           true);
        progress(step.position);
    }
}

// The old form is one character, then ';' or '|', then the value: "1;News" and "0|" match, "News"
// and "1" do not. The size test comes first because value[1] is read.
bool isOldFormItem(const std::string& value) {
    return value.size() >= 2 && (value[1] == ';' || value[1] == '|');
}

} // namespace

std::string ProjectJob::projectsFolder() const {
    return inFolder(siteFolder, projectsFolderName);
}

// A name from projectNameOf holds no '/' and is not "..", which keeps the result directly below
// the projects folder.
std::string ProjectJob::projectFolder() const {
    return inFolder(projectsFolder(), name);
}

std::string ProjectJob::title() const {
    return std::string(mode == ProjectMode::save ? saveTitle : loadTitle);
}

std::string ProjectJob::text() const {
    return withName(mode == ProjectMode::save ? savingText : loadingText, name);
}

// Runs to its end on the calling thread, so progress and the prompter are called there as well.
void runProjectJob(const ProjectJob& job, Prompter& prompter,
                   const std::function<void(int)>& progress) {
    if (job.mode == ProjectMode::save) {
        runSave(job, prompter, progress);
    } else {
        runLoad(job, prompter, progress);
    }
}

// Takes the part after the last '/' and drops its last extension: "/a/shop.v2.tpf" gives
// "shop.v2", but "/a/shop.v2" gives "shop".
std::optional<std::string> projectNameOf(std::string_view chosenPath) {
    std::size_t slash = chosenPath.find_last_of('/');
    std::string name(slash == std::string_view::npos ? chosenPath : chosenPath.substr(slash + 1));
    if (std::size_t dot = name.find_last_of('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    // Tested after the extension is cut: ".tpf" has become empty and "..." has become "..", which
    // as a folder name would mean the parent of the projects folder.
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    return name;
}

// Accepts a real folder whose whole tree holds no symbolic link. The folder itself is tested
// without following it, so a link to a folder is refused too.
bool isLoadableProjectFolder(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error))) {
        return false;
    }
    fs::recursive_directory_iterator it(folder, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_symlink(error)) {
            return false;
        }
    }
    // An error that stops the walk makes the folder unloadable, since the rest of it was not seen.
    return !error;
}

// Brings old item values to the present form. "1;News" becomes "News"; "0;News" removes the item
// and its page entries, for an item named 5 these are 5, 5_0, 5_1 and 5_3. Values not in the old
// form, or starting with another character, stay as they are.
void convertProjectItems(CCfgContainter& project) {
    const CfgSection* items = project.section("item");
    if (items == nullptr) {
        return;
    }
    // Works on a copy, because Set and Remove below change the section that is being read.
    std::vector<CfgEntry> found(items->entries().begin(), items->entries().end());
    for (const CfgEntry& entry : found) {
        if (!isOldFormItem(entry.value)) {
            continue;
        }
        if (entry.value[0] == '1') {
            project.Set("item", entry.name, std::string_view(entry.value).substr(2));
        } else if (entry.value[0] == '0') {
            project.Remove("item", entry.name);
            for (std::string_view suffix : {"", "_0", "_1", "_3"}) {
                project.Remove("page", entry.name + std::string(suffix));
            }
        }
    }
}

// Makes the site hold the project's entries and no others. A site with a=1 and b=2 that takes a
// project with b=3 and c=4 ends with b=3 and c=4. An empty project would therefore clear every
// entry, so callers must have loaded it successfully.
void replaceSiteSettings(CCfgContainter& site, const CCfgContainter& project) {
    std::set<std::pair<std::string, std::string>> kept;
    for (const CfgSection& section : project.sections()) {
        for (const CfgEntry& entry : section.entries()) {
            site.Set(section.name(), entry.name, entry.value);
            kept.emplace(section.name(), entry.name);
        }
    }
    // Entries to drop are collected first and removed afterwards, as removing during the walk
    // would change the sections under the loop.
    std::vector<std::pair<std::string, std::string>> gone;
    for (const CfgSection& section : site.sections()) {
        for (const CfgEntry& entry : section.entries()) {
            if (!kept.contains({section.name(), entry.name})) {
                gone.emplace_back(section.name(), entry.name);
            }
        }
    }
    for (const auto& [section, name] : gone) {
        site.Remove(section, name);
    }
    // The store writes its colour table over colors.c00 to c15 when it saves.
    site.customColours() = project.customColours();
}

// Proposes the project name kept in the site's settings, or "default" when there is none, with the
// project extension added.
FileDialogRequest ProjectCommands::projectDialog(FileDialogRequest::Kind kind, std::string title) {
    FileDialogRequest request;
    request.kind = kind;
    request.title = std::move(title);
    request.folder = inFolder(services_.siteFolder, projectsFolderName);
    request.filter = std::string(fileFilter);
    request.initialName =
        services_.settings.GetOrCreate(projectSection, projectNameEntry, defaultProjectName) +
        std::string(projectFileExtension);
    return request;
}

ProjectJob ProjectCommands::job(ProjectMode mode, const std::string& name) const {
    return ProjectJob{mode, services_.siteFolder, name};
}

void ProjectCommands::tell(const std::string& text, const std::string& caption, MessageIcon icon) {
    services_.prompter.message({text, caption, icon, MessageButtons::ok});
}

// A failed write is told to the user but not returned, so callers carry on with the settings in
// memory.
void ProjectCommands::saveSettings() {
    if (Status saved = services_.settings.Save(); !saved) {
        tell(withName(settingsNotWritten, services_.settings.path()),
             std::string(fileMessageCaption), MessageIcon::error);
    }
}

// False means that the user cancelled or the name was unusable, and nothing was changed. True
// means that the job was handed to runJob, not that each copy succeeded.
bool ProjectCommands::save() {
    FileDialogAnswer chosen = services_.prompter.fileDialog(
        projectDialog(FileDialogRequest::Kind::save, std::string(saveDialogTitle)));
    if (!chosen.accepted || chosen.paths.empty()) {
        return false;
    }
    std::optional<std::string> name = projectNameOf(chosen.paths.front());
    if (!name) {
        tell(withName(unusableName, chosen.paths.front()), std::string(saveDialogTitle),
             MessageIcon::exclamation);
        return false;
    }
    // The name is set and the settings are written before the job runs, because runSave copies the
    // settings file from disk. In the other order the project would get the file without the new
    // name.
    services_.settings.Set(projectSection, projectNameEntry, *name);
    saveSettings();
    services_.runJob(job(ProjectMode::save, *name));
    return true;
}

std::optional<std::string> ProjectCommands::chooseProjectToLoad() {
    FileDialogAnswer chosen = services_.prompter.fileDialog(
        projectDialog(FileDialogRequest::Kind::open, std::string(loadDialogTitle)));
    if (!chosen.accepted || chosen.paths.empty()) {
        return std::nullopt;
    }
    const std::string& path = chosen.paths.front();
    std::optional<std::string> name = projectNameOf(path);
    // Opening the stream only tests that the chosen file can be read; its content is not used. An
    // unreadable file and an unusable name get the same message.
    if (!std::ifstream(path, std::ios::binary) || !name) {
        tell(withName(notFound, path), std::string(loadDialogTitle), MessageIcon::none);
        return std::nullopt;
    }
    // Only the name counts; the project's folder must be there, and hold nothing that leads
    // out of it, before anything of the site changes.
    const std::string folder = job(ProjectMode::load, *name).projectFolder();
    if (!isLoadableProjectFolder(folder)) {
        tell(withName(notFound, folder), std::string(loadDialogTitle), MessageIcon::none);
        return std::nullopt;
    }
    // Without its settings the load would empty every site setting: refuse it whole.
    std::error_code error;
    if (!fs::is_regular_file(fs::path(folder) / settingsFile, error)) {
        tell(withName(noSavedProject, folder), std::string(loadDialogTitle),
             MessageIcon::exclamation);
        return std::nullopt;
    }
    return name;
}

// Checks nothing itself: the name has to come from chooseProjectToLoad, which has already looked
// at the project's folder and its settings file.
void ProjectCommands::loadFiles(const std::string& name) {
    services_.runJob(job(ProjectMode::load, name));
}

void ProjectCommands::adoptSettings(const std::string& name) {
    // Serves only to work out the project's folder; no job is run here.
    const ProjectJob loading = job(ProjectMode::load, name);
    // A settings-store container, so that reading it also reads its colour table.
    CCfgContainter project = CCfgContainter::settingsStore();
    if (!project.Load(loading.projectFolder())) {
        return; // the site keeps its settings rather than losing them all
    }
    // Conversion comes before the replacement, otherwise values in the old form would enter the
    // site's settings and be saved with them.
    convertProjectItems(project);
    replaceSiteSettings(services_.settings, project);
    saveSettings();
}

} // namespace twk
