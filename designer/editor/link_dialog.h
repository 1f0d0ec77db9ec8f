#pragma once

// The decisions of the link dialog, apart from its widgets: the site's pages, which kind of
// target a link opens on, the target the OK button gives, and the selection of a local file
// with its copy into the user-files folder.

#include "designer/editor/editor_dialogs.h"
#include "designer/settings/cfg_container.h"
#include "designer/shell/prompter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace twk {

// A page of the site as the Content page lists it in the editor settings.
struct SitePage {
    std::string name;
    std::string href;
};

// "anchor"/"num" pages, "anchor"/"<i>name" and "<i>href"; entries missing either are skipped.
std::vector<SitePage> readSitePages(const CCfgContainter& editorSettings);

enum class LinkKind { page, local, external, mail };

inline constexpr std::string_view localPrefix = "../userfiles/";
inline constexpr std::string_view mailPrefix = "mailto:";
inline constexpr std::size_t maxLinkText = 1024;
// The folder of the user files, below the site folder.
inline constexpr std::string_view userFilesFolder = "html/userfiles";

// What the dialog shows when it opens.
struct LinkDialogState {
    LinkKind kind = LinkKind::external;
    // The selected entry of the page list (-1: the list is empty).
    int pageIndex = -1;
    // The text of the edit of the chosen kind (local, external or mail).
    std::string text;
    std::int32_t newWindow = 0;
};

LinkDialogState initialLinkState(const LinkDialogRequest& request,
                                 const std::vector<SitePage>& pages);

// The target OK gives for the chosen kind, or the message that keeps the dialog open. text is
// the edit of that kind; pageIndex the page list's selection.
std::variant<std::string, MessageRequest>
linkTarget(LinkKind kind, std::string_view text, const std::vector<SitePage>& pages, int pageIndex);

// The name a local file gets in the user-files folder: lower case, blanks as "_", the
// extensions "htm" and "html" as ".htm".
std::string localTargetName(std::string_view fileName);

// How Select.. ended.
enum class LocalFileOutcome {
    // The file dialog was cancelled, or the user declined to store the file in the user-files
    // folder, or its copy failed: the local link's edit stays as it was.
    none,
    // The chosen file cannot be read: OK stays disabled until another choice is made.
    unreadable,
    // The file lies in the user-files folder under targetName: the edit shows that name.
    chosen,
};

struct LocalFileSelection {
    LocalFileOutcome outcome = LocalFileOutcome::none;
    std::string targetName;
};

// Select..: asks for a file and copies it into the user-files folder by the rules.
LocalFileSelection selectLocalFile(Prompter& prompter);

// OK is enabled unless the local link is chosen while its last Select.. found an unreadable
// file (and its edit has not been changed since).
inline bool linkOkEnabled(LinkKind kind, bool unreadableLocalFile) {
    return !(kind == LinkKind::local && unreadableLocalFile);
}

} // namespace twk
