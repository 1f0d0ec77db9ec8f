#pragma once

// The Content page's decisions that need no window: the page record of the selected item and
// what the Type and Settings fields show, which controls are enabled, the page list handed to
// the page editor with its colours and fonts, the local file selection and the gallery choice.

#include "designer/settings/cfg_container.h"
#include "designer/shell/prompter.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace twk {

// The content type digit of a page record.
enum ContentType : int {
    localFileContent = 0,
    webLinkContent = 1,
    sitemapContent = 2,
    galleryContent = 3
};

struct PageRecord {
    // 1 for a page written in the page editor, 0 for other content
    int editorFlag = 1;
    int contentType = localFileContent;
};

// page.<id>, created as "1;0" when missing; a record of one character is completed with ";0"
// and stored so. Missing numbers count as 1 and 0.
PageRecord readPageRecord(CCfgContainter& store, const std::string& id);
// Stores the record as "%d;%d".
void storePageRecord(CCfgContainter& store, const std::string& id, PageRecord record);
// The radio buttons: the first character of the record becomes "1" or "0"; the type stays.
void storeEditorFlag(CCfgContainter& store, const std::string& id, bool editorPage);

struct ContentFields {
    PageRecord record;
    // id + "_" + the record from its third character: the entry of the content's settings
    std::string contentKey;
    // what the Type and Settings fields show (empty for an editor page)
    std::string typeText;
    std::string settingsText;
};

// Reads what the page shows for the item; missing content entries are created with their
// defaults.
ContentFields readContentFields(CCfgContainter& store, const std::string& id);

struct ContentControls {
    bool pageEditor = false;   // "Page Editor..."
    bool otherContent = false; // the Type and Settings labels, fields and buttons
    bool addSibling = false;
    bool addChild = false;
    bool deleteNode = false;
};

ContentControls contentControls(const std::string& id, int editorFlag);

// One page the editor's link dialog offers.
struct PageLink {
    std::string name;
    std::string href;
};

// The names of a path, outermost first, joined with "/": while their lengths, each counted one
// less, add up to more than 50, the next name from the outside that is longer than six
// characters is cut to its first three characters and "...".
std::string linkPathName(std::vector<std::string> names);

// The link list over the ids in pre-order: each node's path without the root's name (unless it
// is the root) and its output page. A node with a missing name on its path is reported with
// the corrupt-data message and left out.
std::vector<PageLink> buildLinkList(const std::vector<std::string>& idsInPreOrder,
                                    const CCfgContainter& store, Prompter& prompter);

// Fills the editor settings store for the page of id: colours, fonts (created in the settings
// store with their defaults when missing), file.name and the link list with anchor.num.
void fillEditorSettings(CCfgContainter& editorStore, CCfgContainter& settings,
                        const std::string& id, const std::vector<PageLink>& links);

// The items the menus of the framework chosen in the settings cannot show (they get no page),
// each as its path of names below the root as in the link list; none when the framework's
// template cannot be read, which the generation reports.
std::vector<std::string> itemsBeyondMenus(CCfgContainter& settings, const std::string& siteFolder);

// Tells once which items the framework cannot show: a message when items holds one that the
// last message did not name; told becomes items either way, so an item that comes back after
// it was moved up is named again.
std::optional<MessageRequest> beyondMenusNotice(std::string_view framework,
                                                const std::vector<std::string>& items,
                                                std::vector<std::string>& told);

// The user file folder, relative to the site folder.
constexpr std::string_view userFileFolder = "html/userfiles";

// The name a chosen local file gets in the user file folder: lower case, blanks as "_", an
// extension "html" or "htm" as ".htm".
std::string localFileTarget(std::string_view fileName);

// The local file selection: the file dialog in the user file folder below siteFolder (empty
// for the current folder), the questions, the copy. The name to store, or none.
std::optional<std::string> selectLocalFile(Prompter& prompter, const std::string& siteFolder);

// A web address the link dialog accepts (no double quote).
bool webLinkAccepted(std::string_view address);
// The message patterns of this page, for the prompter that translates its messages.
std::span<const std::string_view> contentPageMessagePatterns();

MessageRequest webLinkRefusal();

// The gallery file dialog for a gallery item and the name it gives; none when cancelled or
// empty.
std::optional<std::string> chooseGalleryName(Prompter& prompter, const std::string& current);

} // namespace twk
