/*
 * Turns what the settings store holds about one site item into the values a content page shows,
 * and writes the user's choices back. The item's record is a short text of a flag and a type
 * digit; the type is also part of the key of a second entry, so each type keeps its own settings
 * while another is chosen. Reading creates missing entries, so even the read functions can change
 * the store. Link names and the list of items without a menu both walk from an item up to the root
 * and go through the same shortening. Questions to the user go through a Prompter, and a selection
 * gives no value when the user backs out.
 */
#include "designer/wizard/content_page_model.h"

#include "common/scrambled_file.h"
#include "common/translatable.h"
#include "designer/gallery/gallery_names.h"
#include "designer/settings/framework_resources.h"
#include "designer/settings/menu_layout.h"
#include "designer/settings/node_id.h"
#include "designer/settings/site_tree.h"
#include "designer/shell/file_utils.h"
#include "designer/shell/site_layout.h"

#include <algorithm>
#include <filesystem>

namespace twk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view pageSection = "page";
constexpr std::string_view itemSection = "item";
// The key holds no item id, so sitemap pages share one title across the store.
constexpr std::string_view sitemapTitleKey = "sitemaptitle";
constexpr std::string_view localFileCaption =
    TWK_TRANSLATABLE("twk::Messages", "TWK - Local File Selection");
constexpr std::string_view localFileFilter =
    TWK_TRANSLATABLE("twk::Messages", "Html Files (*.htm)|*.htm; *.html|All Files (*.*)|*.*||");
constexpr std::string_view galleryDialogTitle =
    TWK_TRANSLATABLE("twk::Messages", "TWK - Add or Edit Image Gallery");
constexpr std::string_view galleryFilter =
    TWK_TRANSLATABLE("twk::Messages", "TWK Image Gallery Files (*.tig)|*.tig;||");
constexpr std::string_view unnamedGallery = "unnamed";
// Sum of the path names' lengths, each counted one less, beyond which names are shortened.
constexpr std::size_t linkNameBudget = 50;
// A cut name is three characters plus "...", six in all. Names of up to six characters are
// therefore left alone: cutting them would gain nothing.
constexpr std::size_t shortenedPrefix = 3;
constexpr std::size_t longestUnshortened = 6;
// Items named in the message about items the framework cannot show; more are counted.
constexpr std::size_t mostItemsNamed = 10;
// The message is its lines: the prompter translates the head by its pattern and the advice
// as it stands, the item names are data.
constexpr std::string_view beyondMenusHead = TWK_TRANSLATABLE(
    "twk::Messages",
    "The framework '%s' has no menu for these items, so the site does not show them and they "
    "get no page:");
constexpr std::string_view beyondMenusAdvice =
    TWK_TRANSLATABLE("twk::Messages", "Move them up with \"Move to parent layer\", or choose a "
                                      "framework with more menu layers.");
constexpr std::string_view contentPagePatterns[] = {beyondMenusHead};

// Indexed by the content type, so the order must follow the values 0 to 3 of ContentType.
const char* const typeTexts[] = {TWK_TRANSLATABLE("twk::CMyPropertyPage3", "Local File"),
                                 TWK_TRANSLATABLE("twk::CMyPropertyPage3", "Web Link"),
                                 TWK_TRANSLATABLE("twk::CMyPropertyPage3", "Sitemap"),
                                 TWK_TRANSLATABLE("twk::CMyPropertyPage3", "Image Gallery")};

// Editor colour keys and the settings store's colour each copies.
constexpr std::pair<std::string_view, std::string_view> editorColours[] = {
    {"h1fg", "tfgh1"}, {"h2fg", "tfgh2"}, {"pfg", "tfgp"}, {"afg", "tfga"},
    {"h1bg", "tbg"},   {"h2bg", "tbg"},   {"pbg", "tbg"},  {"abg", "tbg"}};

struct FontEntry {
    std::string_view key;
    std::string_view fallback;
};
constexpr FontEntry editorFonts[] = {{"tpname", "Arial"}, {"tpsize", "10"},    {"h1name", "Arial"},
                                     {"h1size", "16"},    {"h2name", "Arial"}, {"h2size", "14"}};

// A decimal number at the start of text, or none.
std::optional<int> leadingNumber(std::string_view text) {
    int value = 0;
    std::size_t digits = 0;
    // Stopping after nine digits keeps the value at 999999999 or less, which fits a 32-bit int;
    // digits after that are ignored. A sign or a blank in front ends the scan at once and gives
    // none.
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 9) {
        value = value * 10 + (text[digits] - '0');
        ++digits;
    }
    return digits == 0 ? std::nullopt : std::optional<int>(value);
}

// The caption is fixed to that of the local file selection, so messages of other dialogs have to
// be built without this helper.
Answer ask(Prompter& prompter, std::string text, MessageIcon icon, MessageButtons buttons) {
    return prompter.message({std::move(text), std::string(localFileCaption), icon, buttons});
}

// A form for comparing folders, not for showing or opening them: relative parts and links are
// resolved and the case is dropped, so two spellings of one folder become equal. The weak variant
// is used because the folder need not exist.
std::string lowerFolder(const fs::path& folder) {
    std::error_code ignored;
    return lowerCaseLatin1(fs::weakly_canonical(fs::absolute(folder), ignored).string());
}

} // namespace

PageRecord readPageRecord(CCfgContainter& store, const std::string& id) {
    std::string text = store.GetOrCreate(pageSection, id, newPageRecord);
    // A lone "0" becomes "0;0" in the store as well, so that code which reads the type from the
    // raw text, as readContentFields does for its key, finds a digit there.
    if (text.size() == 1) {
        text += ";0";
        store.Set(pageSection, id, text);
    }
    PageRecord record;
    // For "0;3" the scan stops at the semicolon and gives 0; the text after the semicolon then
    // gives the type 3. An empty record has neither number and reads as 1 and 0.
    record.editorFlag = leadingNumber(text).value_or(1);
    const std::size_t semicolon = text.find(';');
    if (semicolon != std::string::npos) {
        record.contentType =
            leadingNumber(std::string_view(text).substr(semicolon + 1)).value_or(0);
    }
    return record;
}

void storePageRecord(CCfgContainter& store, const std::string& id, PageRecord record) {
    store.Set(pageSection, id,
              std::to_string(record.editorFlag) + ";" + std::to_string(record.contentType));
}

void storeEditorFlag(CCfgContainter& store, const std::string& id, bool editorPage) {
    // Called for its effect on the store: it creates or completes the record, so the Get below
    // finds an entry and may be dereferenced.
    readPageRecord(store, id);
    std::string text = *store.Get(pageSection, id);
    // An empty record has no first character to overwrite, so it starts from the default record.
    if (text.empty()) {
        text = newPageRecord;
    }
    // Writing one character in place leaves the rest of the text as it was: "0;1" becomes "1;1"
    // and the web link type is still there on the way back.
    text[0] = editorPage ? '1' : '0';
    store.Set(pageSection, id, text);
}

ContentFields readContentFields(CCfgContainter& store, const std::string& id) {
    ContentFields fields;
    fields.record = readPageRecord(store, id);
    // The reference points into the store, so it is used up on the next line, before GetOrCreate
    // below may add entries.
    const std::string& text = *store.Get(pageSection, id);
    // Built from the raw text instead of the parsed number: "0;3" on item m2 gives "m2_3". A
    // record of two characters or fewer leaves nothing after the underscore.
    fields.contentKey = id + "_" + (text.size() > 2 ? text.substr(2) : std::string());
    // An editor page leaves here with its key filled but both texts empty, and no default content
    // entry is created for it.
    if (fields.record.editorFlag != 0) {
        return fields;
    }
    const int type = fields.record.contentType;
    // Guards the array index. A type outside 0 to 3 keeps an empty type text and reaches the
    // default branch below.
    if (type >= localFileContent && type <= galleryContent) {
        fields.typeText = typeTexts[type];
    }
    switch (type) {
    case localFileContent:
        fields.settingsText = store.GetOrCreate(pageSection, fields.contentKey, defaultLocalFile);
        break;
    case webLinkContent:
        fields.settingsText = store.GetOrCreate(pageSection, fields.contentKey, defaultWebLink);
        break;
    case sitemapContent:
        fields.settingsText =
            "Title='" + store.GetOrCreate(pageSection, sitemapTitleKey, defaultSitemapTitle) + "'";
        break;
    case galleryContent: {
        // Creating the entry empty makes an item that has no gallery yet look the same as one
        // whose gallery name is empty.
        const std::string& gallery = store.GetOrCreate(pageSection, fields.contentKey, "");
        fields.settingsText = gallery.empty()
                                  ? TWK_TRANSLATABLE("twk::CMyPropertyPage3", "No Gallery selected")
                                  : "Gallery name='" + gallery + "'";
        break;
    }
    default:
        break;
    }
    return fields;
}

// Two independent inputs: the flag decides between editor and other content, the id decides which
// tree changes are possible. A flag other than 0 or 1 enables neither kind of content.
ContentControls contentControls(const std::string& id, int editorFlag) {
    ContentControls controls;
    controls.pageEditor = editorFlag == 1;
    controls.otherContent = editorFlag == 0;
    controls.addSibling = SiteTree::canAddSibling(id);
    controls.deleteNode = SiteTree::canDelete(id);
    controls.addChild = SiteTree::canAddChild(id);
    return controls;
}

std::string linkPathName(std::vector<std::string> names) {
    auto countedLength = [&names] {
        std::size_t total = 0;
        for (const std::string& name : names) {
            // An empty name counts as 0, because subtracting one from its unsigned size would wrap
            // to a huge number.
            total += name.empty() ? 0 : name.size() - 1;
        }
        return total;
    };
    // The sum is taken anew before each step, so cutting stops as soon as the budget holds. Names
    // of 21, 18 and 21 characters count 20 + 17 + 20 = 57; cutting the first to six characters
    // leaves 5 + 17 + 20 = 42, and the other two stay whole. Each name is visited once, so a path
    // of many short names can still end above the budget.
    for (std::size_t next = 0; next < names.size() && countedLength() > linkNameBudget; ++next) {
        if (names[next].size() > longestUnshortened) {
            names[next] = names[next].substr(0, shortenedPrefix) + "...";
        }
    }
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : "/") + name;
    }
    return joined;
}

std::vector<PageLink> buildLinkList(const std::vector<std::string>& idsInPreOrder,
                                    const CCfgContainter& store, Prompter& prompter) {
    std::vector<PageLink> links;
    for (const std::string& id : idsInPreOrder) {
        std::vector<std::string> names;
        std::string missing;
        // Climbs from the item to its ancestors and ends at the first node without a name. The
        // root's name is used just for the root itself, since it would otherwise stand in front of
        // each path.
        for (std::string node = id; !node.empty() && missing.empty(); node = parentIdOf(node)) {
            if (node == rootId && id != rootId) {
                break;
            }
            const std::string* name = store.Get(itemSection, node);
            if (name) {
                // The climb meets the innermost name first, so each further name goes to the
                // front.
                names.insert(names.begin(), *name);
            } else {
                missing = node;
            }
        }
        // Reported per item, so one unnamed node brings a message for itself and again for each
        // listed item below it.
        if (!missing.empty()) {
            prompter.message({"No data found for item '" + missing +
                                  "'.\n\nAnchor will not be written. Data in container is corrupt.",
                              "TWK", MessageIcon::error, MessageButtons::ok});
            continue;
        }
        links.push_back({linkPathName(std::move(names)), pageNameOf(id)});
    }
    return links;
}

std::vector<std::string> itemsBeyondMenus(CCfgContainter& settings, const std::string& siteFolder) {
    const std::string* frame = settings.Get("framework", "frame");
    Result<std::string> text =
        readScrambledFile(frameworkTemplatePath(siteFolder, frame ? *frame : std::string()));
    if (!text) {
        return {};
    }
    std::vector<std::string> paths;
    for (const std::string& id : nodesBeyondMenus(readSiteTree(settings), text.value())) {
        std::vector<std::string> names;
        // A node without a name is shown by its id here, where buildLinkList drops the item: this
        // list is there to inform, and a gap must not hide an item.
        for (std::string node = id; !node.empty() && node != rootId; node = parentIdOf(node)) {
            const std::string* name = settings.Get(itemSection, node);
            names.insert(names.begin(), name ? *name : node);
        }
        paths.push_back(linkPathName(std::move(names)));
    }
    return paths;
}

std::optional<MessageRequest> beyondMenusNotice(std::string_view framework,
                                                const std::vector<std::string>& items,
                                                std::vector<std::string>& told) {
    // Has to run before told is overwritten below. Items are compared as text, so a path whose
    // wording changed counts as not yet named.
    const bool unnamed = std::any_of(items.begin(), items.end(), [&told](const std::string& item) {
        return std::find(told.begin(), told.end(), item) == told.end();
    });
    // Replaced even when no message follows. With A and B told and only A left, nothing is said
    // and B is forgotten; when B comes back, the new message lists both.
    told = items;
    if (!unnamed) {
        return std::nullopt;
    }
    std::string list;
    for (std::size_t i = 0; i < items.size() && i < mostItemsNamed; ++i) {
        list += "    " + items[i] + "\n";
    }
    if (items.size() > mostItemsNamed) {
        list += "    ... and " + std::to_string(items.size() - mostItemsNamed) + " more\n";
    }
    std::string text(beyondMenusHead);
    // The framework's name goes in before the list is appended, and exactly one "%s" is replaced,
    // so a "%s" inside an item's name stays as it is. The head contains the mark, so find
    // succeeds.
    text.replace(text.find("%s"), 2, framework);
    text += "\n\n" + list + "\n" + std::string(beyondMenusAdvice);
    return MessageRequest{std::move(text), "TWK", MessageIcon::exclamation, MessageButtons::ok};
}

void fillEditorSettings(CCfgContainter& editorStore, CCfgContainter& settings,
                        const std::string& id, const std::vector<PageLink>& links) {
    for (const auto& [editorKey, key] : editorColours) {
        // A colour missing in the settings is skipped and the editor store keeps what it has;
        // unlike the fonts, colours have no fallback here.
        if (const std::string* colour = settings.Get("color", key)) {
            editorStore.Set("color", editorKey, *colour);
        }
    }
    for (const FontEntry& font : editorFonts) {
        editorStore.Set("font", font.key, settings.GetOrCreate("font", font.key, font.fallback));
    }
    const std::string* name = settings.Get(itemSection, id);
    editorStore.Set("file", "name", name ? *name : std::string());
    // Entries are numbered from 0 and num holds the count: two links give 0name, 0href, 1name and
    // 1href with num 2.
    for (std::size_t i = 0; i < links.size(); ++i) {
        editorStore.Set("anchor", std::to_string(i) + "name", links[i].name);
        editorStore.Set("anchor", std::to_string(i) + "href", links[i].href);
    }
    editorStore.Set("anchor", "num", std::to_string(links.size()));
}

std::string localFileTarget(std::string_view fileName) {
    // Lower-casing comes first, so the extension test below needs just the two lower-case
    // spellings.
    std::string target = lowerCaseLatin1(fileName);
    for (char& c : target) {
        if (c == ' ') {
            c = '_';
        }
    }
    // The last dot decides: "a.b.html" becomes "a.b.htm". Without a dot, or with another
    // extension, the name stays as it is by now.
    const std::size_t dot = target.rfind('.');
    if (dot != std::string::npos) {
        const std::string extension = target.substr(dot + 1);
        if (extension == "html" || extension == "htm") {
            target = target.substr(0, dot) + ".htm";
        }
    }
    return target;
}

std::optional<std::string> selectLocalFile(Prompter& prompter, const std::string& siteFolder) {
    const std::string folder = inFolder(siteFolder, userFileFolder);
    FileDialogRequest request;
    request.folder = folder;
    request.filter = std::string(localFileFilter);
    FileDialogAnswer answer = prompter.fileDialog(request);
    if (!answer.accepted || answer.paths.empty()) {
        return std::nullopt;
    }
    const std::string& chosen = answer.paths.front();
    // The dialog's answer is not taken as proof that the file exists; this check comes before any
    // question about storing it.
    if (!isReadableFile(chosen)) {
        ask(prompter,
            TWK_TRANSLATABLE("twk::Messages",
                             "Make sure the file exists and has a legal extension"),
            MessageIcon::exclamation, MessageButtons::ok);
        return std::nullopt;
    }
    const std::string name = fs::path(chosen).filename().string();
    const std::string target = localFileTarget(name);
    const bool inUserFolder = lowerFolder(fs::path(chosen).parent_path()) == lowerFolder(folder);
    // A file already in place needs neither question nor copy. One in the user folder whose name
    // would change, such as "Price List.html", goes on and gets a copy "price_list.htm" beside it.
    if (inUserFolder && lowerCaseLatin1(name) == target) {
        return target;
    }
    // The folder may be relative to the current one, so the question shows its full path.
    const std::string userFolder = fs::absolute(folder).lexically_normal().string();
    if (ask(prompter,
            "The file '" + chosen + "' will be stored to\nthe user directory '" + userFolder +
                "'\nas file '" + target + "'",
            MessageIcon::information, MessageButtons::okCancel) != Answer::ok) {
        return std::nullopt;
    }
    const std::string targetPath = inFolder(folder, target);
    // Asked after the user has agreed to store the file and just before the copy, so a refusal at
    // either question leaves the folder unchanged.
    if (fs::exists(targetPath) &&
        ask(prompter, "File '" + targetPath + "' already exists. Overwrite?", MessageIcon::question,
            MessageButtons::yesNo) != Answer::yes) {
        return std::nullopt;
    }
    // The name is handed back only after a successful copy, so the caller does not store a name
    // for a copy that failed.
    if (!copyFile(prompter, chosen, targetPath, false)) {
        return std::nullopt;
    }
    return target;
}

bool webLinkAccepted(std::string_view address) {
    return address.find('"') == std::string_view::npos;
}

std::span<const std::string_view> contentPageMessagePatterns() {
    return contentPagePatterns;
}

MessageRequest webLinkRefusal() {
    return {"URL must not contain \"!", "TKW - Web Link", MessageIcon::exclamation,
            MessageButtons::ok};
}

std::optional<std::string> chooseGalleryName(Prompter& prompter, const std::string& current) {
    // The dialog opens in the galleries folder, where the gallery's description is made.
    (void)siteLayout::makeFolder({}, siteLayout::galleries);
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::save;
    request.title = std::string(galleryDialogTitle);
    request.folder = std::string(siteLayout::galleries);
    request.filter = std::string(galleryFilter);
    // The current name is kept without its extension, so ".tig" is added for the dialog; an item
    // without a gallery starts with "unnamed.tig".
    request.initialName = (current.empty() ? std::string(unnamedGallery) : current) + ".tig";
    FileDialogAnswer answer = prompter.fileDialog(request);
    if (!answer.accepted || answer.paths.empty()) {
        return std::nullopt;
    }
    return galleryNameFromFile(answer.paths.front(), prompter);
}

} // namespace twk
