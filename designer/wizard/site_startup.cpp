/*
 * Settles which folder the designer works in, using the process's current folder as the state that
 * its steps share. A named folder or the last site is entered first; then a loop asks the user
 * until the current folder holds the settings file or the user gives up. The helpers report their
 * own failures and leave the decision to that loop, which looks at the current folder again rather
 * than at what they return.
 */
#include "designer/wizard/site_startup.h"

#include "common/translatable.h"

#include "designer/settings/cfg_container.h"
#include "designer/shell/new_site.h"
#include "designer/shell/product_constants.h"
#include "designer/shell/site_folder.h"

#include <array>
#include <filesystem>
#include <string_view>

namespace twk {
namespace {

namespace fs = std::filesystem;

namespace text {
constexpr std::string_view cannotEnter =
    TWK_TRANSLATABLE("twk::Messages", "The folder '%s' can not be opened.");
constexpr std::string_view openLast =
    TWK_TRANSLATABLE("twk::Messages", "Open the site you worked on last?\n\n%s");
constexpr std::string_view noSiteEmpty = TWK_TRANSLATABLE(
    "twk::Messages",
    "The folder '%s' holds no Tarnwick site (there is no 'kvb.cfg').\n\n"
    "Yes: make a new site in this folder\nNo: open another site folder\nCancel: end Tarnwick");
// Differs from noSiteEmpty in what Yes does: a folder with content is left alone and the site goes
// into a new one.
constexpr std::string_view noSiteInUse = TWK_TRANSLATABLE(
    "twk::Messages",
    "The folder '%s' holds no Tarnwick site (there is no 'kvb.cfg').\n\n"
    "Yes: make a new site in a new folder\nNo: open another site folder\nCancel: end Tarnwick");
constexpr std::string_view newSiteFailed =
    TWK_TRANSLATABLE("twk::Messages", "No new site was made:\n%s");
constexpr std::string_view newFolderCaption =
    TWK_TRANSLATABLE("twk::Messages", "Korvala Tarnwick - New Site");
constexpr std::string_view newFolderLabel =
    TWK_TRANSLATABLE("twk::Messages", "Name of the new site folder:");
constexpr std::string_view newFolderDefault = "mysite";
constexpr std::string_view openTitle =
    TWK_TRANSLATABLE("twk::Messages", "TWK - Open the settings 'kvb.cfg' of a site");
constexpr std::string_view openFilter =
    TWK_TRANSLATABLE("twk::Messages", "Site Settings (kvb.cfg)|kvb.cfg||");
} // namespace text

// Holds the texts with a "%s"; captions, the label and the file filter have none. A new text with
// a placeholder must be added here and the array size raised.
constexpr std::array<std::string_view, 5> patterns = {
    text::cannotEnter, text::openLast, text::noSiteEmpty, text::noSiteInUse, text::newSiteFailed};

std::string formatted(std::string_view pattern, const std::string& value) {
    // The pattern must contain "%s", as the result of find is used unchecked. The value is not
    // searched, so a folder name with "%s" in it is shown as it is.
    std::size_t at = pattern.find("%s");
    return std::string(pattern.substr(0, at)) + value + std::string(pattern.substr(at + 2));
}

Answer ask(Prompter& prompter, std::string text, MessageIcon icon, MessageButtons buttons) {
    return prompter.message({std::move(text), std::string(product::wizardTitle), icon, buttons});
}

bool holdsSite(const fs::path& folder) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable folder answer false instead of
    // throwing.
    return fs::is_regular_file(folder / CCfgContainter::settingsFileName, error);
}

bool enter(Prompter& prompter, const fs::path& folder) {
    if (!enterSiteFolder(folder.string())) {
        ask(prompter, formatted(text::cannotEnter, folder.string()), MessageIcon::error,
            MessageButtons::ok);
        return false;
    }
    return true;
}

bool isEmptyFolder(const fs::path& folder) {
    std::error_code error;
    // A folder that can not be read counts as in use, so makeSite asks for a new folder name
    // instead of building in it.
    return fs::is_empty(folder, error) && !error;
}

// Makes a new site here (when the current folder is empty) or in a folder the user names, and
// changes into it. False when nothing was made.
bool makeSite(Prompter& prompter, TextEntry& textEntry, const std::string& skeleton) {
    fs::path here = siteFolder();
    fs::path target = here;
    if (!isEmptyFolder(here)) {
        std::optional<std::string> name = textEntry.enterText(
            {std::string(text::newFolderCaption), std::string(text::newFolderLabel),
             std::string(text::newFolderDefault)});
        // A cancelled entry and an empty name both end here; an empty name would lead back to the
        // folder that is in use.
        if (!name || name->empty()) {
            return false;
        }
        target = here / *name;
    }
    NewSiteResult made = makeNewSite(prompter, skeleton, target.string());
    if (!made.ok()) {
        ask(prompter, formatted(text::newSiteFailed, made.reason), MessageIcon::error,
            MessageButtons::ok);
        return false;
    }
    // The new site replaced the folder it was made in, so it is entered again in any case.
    return enter(prompter, target);
}

// Lets the user pick the settings file of another site and changes into its folder.
void openOtherSite(Prompter& prompter) {
    FileDialogAnswer answer = prompter.fileDialog(
        {FileDialogRequest::Kind::open, std::string(text::openTitle), siteFolder(),
         std::string(text::openFilter), std::string(CCfgContainter::settingsFileName)});
    if (answer.accepted && !answer.paths.empty()) {
        // The user picks the file, but its folder is what gets entered. If that fails, the message
        // has been shown and the loop in chooseSiteFolder asks again.
        enter(prompter, fs::path(answer.paths.front()).parent_path());
    }
}

bool offerLastSite(Prompter& prompter, const std::optional<std::string>& last) {
    std::error_code error;
    // No offer is made for a site that has lost its settings file or for the folder already
    // current. If equivalent fails it returns false, and the offer is still made.
    if (!last || last->empty() || !holdsSite(*last) || fs::equivalent(*last, siteFolder(), error)) {
        return false;
    }
    return ask(prompter, formatted(text::openLast, *last), MessageIcon::question,
               MessageButtons::yesNo) == Answer::yes &&
           enter(prompter, *last);
}

} // namespace

std::optional<std::string> chooseSiteFolder(Prompter& prompter, TextEntry& textEntry,
                                            const SiteStartupRequest& request) {
    // A named folder that can not be entered ends the start-up, while a last site that is declined
    // or can not be entered falls back to the current folder.
    if (request.folderArgument) {
        if (!enter(prompter, *request.folderArgument)) {
            return std::nullopt;
        }
    } else {
        offerLastSite(prompter, request.lastSiteFolder);
    }
    // The folder is read afresh on each pass because makeSite and openOtherSite may have changed
    // it. A failed or cancelled attempt leads to the question again; leaving without a site takes
    // an answer other than Yes or No.
    while (!holdsSite(siteFolder())) {
        std::string here = siteFolder();
        // The wording follows the same isEmptyFolder test that makeSite uses, so the text of Yes
        // matches what it then does.
        Answer answer = ask(
            prompter, formatted(isEmptyFolder(here) ? text::noSiteEmpty : text::noSiteInUse, here),
            MessageIcon::question, MessageButtons::yesNoCancel);
        if (answer == Answer::yes) {
            makeSite(prompter, textEntry, request.skeleton);
        } else if (answer == Answer::no) {
            openOtherSite(prompter);
        } else {
            return std::nullopt;
        }
    }
    return siteFolder();
}

std::span<const std::string_view> siteStartupPatterns() {
    return patterns;
}

} // namespace twk
