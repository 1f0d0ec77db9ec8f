/*
 * Translates between the target string stored in a link and the choices of a link dialog: site
 * page, local file, mail address or external address. The page list from the settings serves both
 * directions: initialLinkState looks the stored target up in it, and linkTarget takes the href
 * back out by index. Choosing a local file is a separate path that talks to the user through the
 * Prompter, copies the file into the user files folder where needed and returns the name a link
 * can use.
 */
#include "designer/editor/link_dialog.h"

#include "common/text_forms.h"
#include "designer/shell/file_utils.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace twk {
namespace {

constexpr const char* webLinkCaption = "TKW - Web Link";
constexpr const char* fileSelectionCaption = "TWK - Local File Selection";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           asciiLowerCase(text.substr(0, prefix.size())) == asciiLowerCase(prefix);
}

MessageRequest webLinkMessage(std::string text) {
    return {std::move(text), webLinkCaption, MessageIcon::exclamation, MessageButtons::ok};
}

// Compares the directories themselves, so different spellings of one path match. Only files
// directly in the folder count, and an error yields false, which treats the file as lying outside.
bool liesIn(const fs::path& file, const fs::path& folder) {
    std::error_code ignored;
    return fs::equivalent(file.parent_path(), folder, ignored);
}

// Copies source to target, asking first when target exists. False when the copy failed; No
// keeps the existing target, which the link can then name.
bool copyIntoUserFiles(Prompter& prompter, const fs::path& source, const fs::path& target) {
    std::error_code ignored;
    if (fs::exists(target, ignored)) {
        const MessageRequest overwrite{"File '" + target.string() + "' already exists. Overwrite?",
                                       "", MessageIcon::question, MessageButtons::yesNo};
        if (prompter.message(overwrite) != Answer::yes) {
            return true;
        }
    }
    return copyFile(prompter, source.string(), target.string(), false).ok(); // shows its failure
}

} // namespace

// Reads keys such as "0name" and "0href". An entry lacking either is skipped, so positions in the
// result can differ from the key numbers: with "1href" missing, entry 2 ends up at index 1.
std::vector<SitePage> readSitePages(const CCfgContainter& editorSettings) {
    std::vector<SitePage> pages;
    const std::string* num = editorSettings.Get("anchor", "num");
    int count = 0;
    if (num) {
        try {
            // A negative number gives no pages, and one too large for int lands in the handler
            // below just like text without digits.
            count = std::max(0, std::stoi(*num));
        } catch (const std::exception&) {
            count = 0; // not a number: no pages
        }
    }
    for (int i = 0; i < count; ++i) {
        const std::string* name = editorSettings.Get("anchor", std::to_string(i) + "name");
        const std::string* href = editorSettings.Get("anchor", std::to_string(i) + "href");
        if (name && href) {
            pages.push_back({*name, *href});
        }
    }
    return pages;
}

// A page match is tested first, so it wins over the prefixes. Without a match the first page is
// preselected, or -1 when there are no pages, which linkTarget rejects.
LinkDialogState initialLinkState(const LinkDialogRequest& request,
                                 const std::vector<SitePage>& pages) {
    LinkDialogState state;
    state.newWindow = request.newWindow;
    const auto match = std::find_if(pages.begin(), pages.end(),
                                    [&](const SitePage& p) { return p.href == request.target; });
    state.pageIndex =
        pages.empty() ? -1 : static_cast<int>(match == pages.end() ? 0 : match - pages.begin());
    const std::string& target = request.target;
    if (match != pages.end()) {
        state.kind = LinkKind::page;
    } else if (startsWithIgnoringCase(target, localPrefix)) {
        state.kind = LinkKind::local;
        // The prefix is cut off by length because its case may differ; linkTarget puts it back in
        // the spelling of localPrefix.
        state.text = target.substr(localPrefix.size());
    } else if (startsWithIgnoringCase(target, mailPrefix)) {
        state.kind = LinkKind::mail;
        state.text = target.substr(mailPrefix.size());
    } else {
        state.kind = LinkKind::external;
        state.text = target;
    }
    return state;
}

// Returns the finished target, or the message to show when the input is refused.
std::variant<std::string, MessageRequest> linkTarget(LinkKind kind, std::string_view text,
                                                     const std::vector<SitePage>& pages,
                                                     int pageIndex) {
    if (kind == LinkKind::page) {
        if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size())) {
            return webLinkMessage("Link must not be empty!");
        }
        return pages[static_cast<std::size_t>(pageIndex)].href;
    }
    // The text is cut before it is checked, so a quotation mark beyond the limit does not lead to
    // a refusal.
    text = text.substr(0, maxLinkText);
    if (text.empty()) {
        return webLinkMessage("Link must not be empty!");
    }
    if (text.find('"') != std::string_view::npos) {
        return webLinkMessage(kind == LinkKind::mail ? "Link must not contain \"!"
                                                     : "Link must not contain character \"!");
    }
    switch (kind) {
    case LinkKind::local:
        return std::string(localPrefix) + std::string(text);
    case LinkKind::mail:
        return std::string(mailPrefix) + std::string(text);
    // Only external links get here, since pages returned above; their text is used without a
    // prefix.
    default:
        return std::string(text);
    }
}

// Gives the name under which a file is stored and linked: "my page.html" becomes "my_page.htm".
// Two different files can therefore end up with one name, which is why copying asks before it
// overwrites.
std::string localTargetName(std::string_view fileName) {
    const FileNameParts parts = fileNameParts(fileName);
    std::string name =
        parts.extension == ".htm" || parts.extension == ".html" ? parts.stem + ".htm" : parts.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// A file outside the user files folder is copied in after confirmation. One inside is used as it
// is when it already has its link name; otherwise it is copied next to the original, so "a b.htm"
// gains a twin "a_b.htm". Cancelling and a failed copy both return a default selection, so the
// caller cannot tell them apart.
LocalFileSelection selectLocalFile(Prompter& prompter) {
    const fs::path userFiles = fs::absolute(fs::path(userFilesFolder));
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::open;
    request.title = fileSelectionCaption;
    request.folder = userFiles.string();
    request.filter = "All Files (*.*)|*.*||";
    const FileDialogAnswer answer = prompter.fileDialog(request);
    if (!answer.accepted || answer.paths.empty()) {
        return {};
    }
    const fs::path chosen = fs::absolute(fs::path(answer.paths.front()));
    if (!isReadableFile(chosen.string())) {
        prompter.message({"Make sure the file exists and has a legal extension",
                          fileSelectionCaption, MessageIcon::exclamation, MessageButtons::ok});
        return {LocalFileOutcome::unreadable, {}};
    }
    const std::string chosenName = chosen.filename().string();
    const LocalFileSelection selection{LocalFileOutcome::chosen, localTargetName(chosenName)};
    const fs::path target = userFiles / selection.targetName;
    if (!liesIn(chosen, userFiles)) {
        const MessageRequest store{"The file '" + chosen.string() + "' will be stored to\n" +
                                       "the user directory '" + userFiles.string() + "'\n" +
                                       "as file '" + selection.targetName + "'",
                                   "", MessageIcon::information, MessageButtons::okCancel};
        // Cancel stores nothing, so no link may name the file.
        if (prompter.message(store) != Answer::ok) {
            return {};
        }
    } else if (sameFile(chosen.string(), target.string())) {
        return selection; // already there under its link name
    }
    // Declining to overwrite also counts as success here, and the selection then names the file
    // that was already there.
    if (!copyIntoUserFiles(prompter, chosen, target)) {
        return {};
    }
    return selection;
}

} // namespace twk
