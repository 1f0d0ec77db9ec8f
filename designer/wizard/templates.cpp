/*
 * Carries the look of a site between its settings store and a template file. Loading copies the
 * entries of every section except "general" into the store, fetches the background image and saves
 * the store; saving writes a fixed list of keys from the store into the template and puts a copy
 * of the image beside it. Both begin with the same kind of file dialog, which proposes the name
 * kept in general.templatename. When loading, the image step has to follow the entries, because
 * the image's name comes from the tbgimage in force by then.
 */
#include "designer/wizard/templates.h"

#include "common/translatable.h"

#include "common/atomic_file.h"
#include "designer/shell/file_utils.h"
#include "designer/wizard/settings_messages.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace twk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view templatesFolder = "templates";
constexpr std::string_view userFilesFolder = "html/userfiles";
constexpr std::string_view filter =
    TWK_TRANSLATABLE("twk::Messages", "Template Files (*.ttp)|*.ttp||");
constexpr std::string_view templateExtension = ".ttp";

namespace text {
constexpr std::string_view loadTitle =
    TWK_TRANSLATABLE("twk::Messages", "TWK - Select Template to load");
constexpr std::string_view saveTitle = TWK_TRANSLATABLE("twk::Messages", "TWK - Save Template as");
constexpr std::string_view loadCaption = TWK_TRANSLATABLE("twk::Messages", "TWK - Templates");
constexpr std::string_view badFile =
    TWK_TRANSLATABLE("twk::Messages", "Make sure the file exists and has a legal extension");
constexpr std::string_view predefinedCaption =
    TWK_TRANSLATABLE("twk::Messages", "TWK - Save Template");
constexpr std::string_view predefined =
    TWK_TRANSLATABLE("twk::Messages", "Cannot overwrite a template predefined by Tarnwick!\n"
                                      "Please rename to save as a user defined template.");
constexpr std::string_view overwriteCaption =
    TWK_TRANSLATABLE("twk::Messages", "TWK - Save tamplate");
constexpr std::string_view overwrite = "Template '%s' already exists. Overwrite?";
} // namespace text

// One section's keys; names has room for the longest list and count says how many places are in
// use. The font row fills 9 of 27 and the rest are empty views, so a key added to a row needs its
// count raised too, or the loop in saveTemplate stops before it.
struct TemplateKeys {
    std::string_view section;
    std::array<std::string_view, 27> names;
    std::size_t count;
};

// The keys a template keeps, section by section.
constexpr TemplateKeys savedKeys[] = {
    {"font",
     {"tpfam", "tpsize", "tpname", "h2name", "h2size", "h1name", "h1size", "h1fam", "h2fam"},
     9},
    {"bullet",
     {"m3sb", "m3sc", "m3ab", "m3ac", "m3nb", "m3nc", "m2sb", "m2sc", "m2ab", "m2ac", "m2nb",
      "m2nc", "m1sb", "m1sc", "m1ab", "m1ac", "m1nb", "m1nc"},
     18},
    {"color",
     {"tbgimage", "tbghasimage", "tbg",   "tfgh1", "tfgh2", "tfgp",  "tfga",  "m3sbg", "m3sfg",
      "m3abg",    "m3afg",       "m3nbg", "m3nfg", "m2sbg", "m2sfg", "m2abg", "m2afg", "m2nbg",
      "m2nfg",    "m1sbg",       "m1sfg", "m1abg", "m1afg", "m1nbg", "m1nfg", "hbg",   "hfg"},
     27},
};

// Values from a template that name files: a received template must not reach outside the
// folders they are used in.
bool namesAFile(const std::string& section, const std::string& name) {
    if (section == "color") {
        return name == "tbgimage";
    }
    // In "bullet" the four-character names ending in b hold files: m1nb is cut down to a file name
    // on loading, while m1nc is taken over as it stands.
    return section == "bullet" && name.size() == 4 && name.back() == 'b';
}

std::string proposedName(CCfgContainter& store) {
    return store.GetOrCreate("general", "templatename", "unnamed.ttp");
}

// The background image's name and extension in lower case ("background", ".jpg" without one).
FileNameParts backgroundImage(const std::string* setting) {
    if (setting == nullptr) {
        return {"background.jpg", "background", ".jpg"};
    }
    // "Bg.GIF" gives the stem "bg" and the extension ".gif": the files on disk are looked up in
    // lower case, while the setting keeps its own spelling.
    return fileNameParts(singleFileName(*setting));
}

// The template's title: its file name without extension.
std::string templateTitle(const fs::path& templatePath) {
    return templatePath.stem().string();
}

// "templates/Ocean.ttp" and ".gif" give "templates/Ocean.gif". The copy is named after the
// template, so the image's original name lives on only in tbgimage.
std::string templateImagePath(const fs::path& templatePath, const std::string& extension) {
    return (templatePath.parent_path() / (templateTitle(templatePath) + extension)).string();
}

std::string userFile(const FileNameParts& image) {
    return inFolder(userFilesFolder, image.stem + image.extension);
}

// A missing source is no error: a look may come without an image file, and then nothing is copied.
// The error-code form of the check keeps file system trouble from throwing.
void copyWhenPresent(Prompter& prompter, const std::string& source, const std::string& target) {
    std::error_code error;
    if (fs::is_regular_file(source, error)) {
        copyFile(prompter, source, target, false);
    }
}

// The pattern must contain "%s". Only the first one is replaced, and the value goes in as plain
// text, so a percent sign in a file name has no effect.
std::string formatted(std::string_view pattern, const std::string& value) {
    std::size_t at = pattern.find("%s");
    return std::string(pattern.substr(0, at)) + value + std::string(pattern.substr(at + 2));
}

std::optional<std::string> askForFile(Prompter& prompter, FileDialogRequest::Kind kind,
                                      std::string_view title, std::string initialName) {
    FileDialogAnswer answer =
        prompter.fileDialog({kind, std::string(title), std::string(templatesFolder),
                             std::string(filter), std::move(initialName)});
    if (!answer.accepted || answer.paths.empty()) {
        return std::nullopt;
    }
    return answer.paths.front();
}

bool hasTemplateExtension(const std::string& path) {
    return fileNameParts(path).extension == templateExtension;
}

// The existing template file may be replaced: asks the questions of an existing file.
bool mayWrite(Prompter& prompter, const std::string& path) {
    // A file that cannot be loaded as settings is replaced without a question. Otherwise the
    // predefined mark is looked at first: "1" refuses outright, and only other templates lead to
    // the yes/no question.
    CCfgContainter existing(path);
    if (!existing.Load()) {
        return true;
    }
    const std::string* predefined = existing.Get("general", "predefined");
    if (predefined && *predefined == "1") {
        prompter.message({std::string(text::predefined), std::string(text::predefinedCaption),
                          MessageIcon::exclamation, MessageButtons::ok});
        return false;
    }
    return prompter.message({formatted(text::overwrite, templateTitle(path)),
                             std::string(text::overwriteCaption), MessageIcon::question,
                             MessageButtons::yesNo}) == Answer::yes;
}

} // namespace

bool loadTemplate(CCfgContainter& store, Prompter& prompter) {
    std::optional<std::string> path =
        askForFile(prompter, FileDialogRequest::Kind::open, text::loadTitle, proposedName(store));
    if (!path) {
        return false;
    }
    CCfgContainter loaded(*path);
    // The extension is checked first, so a file such as look.txt is not even read. Both failures
    // end in the same message, before an entry is copied.
    if (!hasTemplateExtension(*path) || !loaded.Load()) {
        prompter.message({std::string(text::badFile), std::string(text::loadCaption),
                          MessageIcon::exclamation, MessageButtons::ok});
        return false;
    }
    for (const CfgSection& section : loaded.sections()) {
        // This section describes the template itself; copying it would give the site the
        // template's version and predefined mark.
        if (section.name() == "general") {
            continue;
        }
        for (const CfgEntry& entry : section.entries()) {
            // Entries are set one by one and nothing is cleared, so keys the template lacks keep
            // the site's values.
            store.Set(section.name(), entry.name,
                      namesAFile(section.name(), entry.name) ? singleFileName(entry.value)
                                                             : entry.value);
        }
    }
    FileNameParts image = backgroundImage(store.Get("color", "tbgimage"));
    // For sand.ttp with tbgimage "Paper.JPG", templates/sand.jpg is copied to
    // html/userfiles/paper.jpg.
    copyWhenPresent(prompter, templateImagePath(*path, image.extension), userFile(image));
    store.Set("general", "templatename", fs::path(*path).filename().string());
    reportSettingsSave(prompter, store.Save());
    // The look is in the store by now, so the result is true whatever the save reported.
    return true;
}

bool saveTemplate(CCfgContainter& store, Prompter& prompter) {
    std::optional<std::string> path =
        askForFile(prompter, FileDialogRequest::Kind::save, text::saveTitle, proposedName(store));
    if (!path) {
        return false;
    }
    std::error_code error;
    // A new name is first created as an empty file, so a path that cannot be written ends the call
    // here.
    if (fs::exists(*path, error)) {
        if (!mayWrite(prompter, *path)) {
            return false;
        }
    } else if (!writeFileAtomically(*path, "")) {
        return false;
    }
    CCfgContainter saved(*path);
    // Keys a template holds beyond those written here survive.
    saved.Load();
    // With "0" the next save under this name makes mayWrite ask instead of refusing.
    saved.Set("general", "predefined", "0");
    // This must come before the loop below, which replaces tbgimage: if Ocean.ttp changes from a
    // .gif to a .jpg background, only the old value still leads to Ocean.gif.
    if (const std::string* oldImage = saved.Get("color", "tbgimage")) {
        std::string oldCopy = templateImagePath(*path, backgroundImage(oldImage).extension);
        fs::remove(oldCopy, error);
    }
    for (const TemplateKeys& keys : savedKeys) {
        for (std::size_t i = 0; i < keys.count; ++i) {
            // A key the site does not have is skipped, not written empty, so an overwritten
            // template keeps its former value for it.
            if (const std::string* value = store.Get(keys.section, keys.names[i])) {
                saved.Set(keys.section, keys.names[i], *value);
            }
        }
    }
    if (!saved.Save()) {
        return false;
    }
    FileNameParts image = backgroundImage(store.Get("color", "tbgimage"));
    copyWhenPresent(prompter, userFile(image), templateImagePath(*path, image.extension));
    return true;
}

} // namespace twk
