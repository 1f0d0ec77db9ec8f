#pragma once

// Projects: named copies of the site kept in the site's "projects" folder. Saving copies the
// settings, the site description and the folders twp, html and galleries into
// "projects/<name>" (and the settings into "projects/<name>.tpf"); loading copies them back
// and makes the project's settings the site settings. The file work runs on a worker thread
// behind the progress dialog; the settings are read and written before and after it, on the
// user-interface thread.

#include "common/status.h"
#include "designer/shell/prompter.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace twk {

class CCfgContainter;

constexpr std::string_view projectsFolderName = "projects";
constexpr std::string_view projectFileExtension = ".tpf";

enum class ProjectMode { save, load };

// One save or load of the files of a project.
struct ProjectJob {
    ProjectMode mode = ProjectMode::save;
    // The site folder, absolute.
    std::string siteFolder;
    std::string name;

    // "<site>/projects" and "<site>/projects/<name>".
    std::string projectsFolder() const;
    std::string projectFolder() const;
    // The progress dialog's title and text line.
    std::string title() const;
    std::string text() const;
};

// The file work of a job, for the worker thread: copies and mirrors with the file routines
// (which report their own failures through the prompter and do not stop the job). progress
// gets the positions 10 to 100 as the job goes.
void runProjectJob(const ProjectJob& job, Prompter& prompter,
                   const std::function<void(int)>& progress);

// The project name of a file chosen in a project dialog: its file name without the extension.
// None when that is no single usable file name (empty, "." or "..").
std::optional<std::string> projectNameOf(std::string_view chosenPath);

// Whether the project folder is a real folder with no symbolic link anywhere below it, so
// loading it reads nothing outside it.
bool isLoadableProjectFolder(const std::string& folder);

// The item entries of a project's settings in the current form: a value with ";" or "|" as its
// second character loses its first two characters when it starts with "1"; when it starts with
// "0" the item goes, together with its page entries (key, key_0, key_1, key_3).
void convertProjectItems(CCfgContainter& project);

// Makes the site settings hold exactly the project's entries and custom colours.
void replaceSiteSettings(CCfgContainter& site, const CCfgContainter& project);

// The Save Project and Load Project commands around the file work.
class ProjectCommands {
  public:
    struct Services {
        CCfgContainter& settings;
        Prompter& prompter;
        // The site folder, absolute.
        std::string siteFolder;
        // Shows the progress dialog running the job; returns when the job has finished.
        std::function<void(const ProjectJob&)> runJob;
    };

    explicit ProjectCommands(Services services) : services_(std::move(services)) {}

    // Asks for the project name, stores it in project.name, saves the settings and copies the
    // site into the project. False when the dialog was cancelled or the name is unusable.
    bool save();
    // Asks which project to load; the name, or none when cancelled or the project cannot be
    // read (after telling the user).
    std::optional<std::string> chooseProjectToLoad();
    // Copies the project's files over the site.
    void loadFiles(const std::string& name);
    // Then makes the project's settings the site settings and saves them.
    void adoptSettings(const std::string& name);

  private:
    FileDialogRequest projectDialog(FileDialogRequest::Kind kind, std::string title);
    ProjectJob job(ProjectMode mode, const std::string& name) const;
    void saveSettings();
    void tell(const std::string& text, const std::string& caption, MessageIcon icon);

    Services services_;
};

} // namespace twk
