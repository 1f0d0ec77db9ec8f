/*
 * Finds and reads the framework and bullet files in the site's "_brc" folder. Listings go through
 * filesEndingWith, which gives sorted names of regular files, and paths made from a name go
 * through singleFileName first, so a name holding folders cannot lead out of "_brc". Applying a
 * framework reads its description and copies the entries into the settings store, which the caller
 * owns and has to save.
 */
#include "designer/settings/framework_resources.h"

#include "common/atomic_file.h"
#include "designer/shell/file_utils.h"

#include <algorithm>
#include <filesystem>

namespace twk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view frameworkSection = "framework";

// The regular files of "_brc" whose names end with extension, sorted.
std::vector<std::string> filesEndingWith(const std::string& siteFolder,
                                         std::string_view extension) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the listing
    // with the names found so far. Directory order is unspecified, hence the sort.
    std::error_code error;
    for (fs::directory_iterator it(resourceFolder(siteFolder), error);
         !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.ends_with(extension) && it->is_regular_file(error)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string inResources(const std::string& siteFolder, const std::string& file) {
    return resourceFolder(siteFolder) + "/" + file;
}

} // namespace

std::string resourceFolder(const std::string& siteFolder) {
    return inFolder(siteFolder, "_brc");
}

std::vector<std::string> listFrameworks(const std::string& siteFolder) {
    std::vector<std::string> frameworks;
    for (const std::string& file : filesEndingWith(siteFolder, ".pcg")) {
        // Leaves out a file named just ".pcg", which has no stem.
        if (file.size() > 4) {
            frameworks.push_back(file.substr(0, file.find('.')));
        }
    }
    // Cutting the names can upset their order: "alpha-b.pcg" sorts before "alpha.pcg", but "alpha"
    // before "alpha-b". unique needs equal names side by side, as when "alpha.pcg" and
    // "alpha.v2.pcg" both give "alpha".
    std::sort(frameworks.begin(), frameworks.end());
    frameworks.erase(std::unique(frameworks.begin(), frameworks.end()), frameworks.end());
    return frameworks;
}

std::string frameworkTemplatePath(const std::string& siteFolder, const std::string& name) {
    return inResources(siteFolder, singleFileName(name) + ".pcg");
}

std::string frameworkPreviewPath(const std::string& siteFolder, const std::string& name) {
    return inResources(siteFolder, singleFileName(name) + ".pmp");
}

Result<FrameworkDescription> readFrameworkDescription(const std::string& siteFolder,
                                                      const std::string& name) {
    CCfgContainter description(inResources(siteFolder, singleFileName(name) + ".pcc"));
    if (Status loaded = description.Load(); !loaded) {
        return loaded;
    }
    // Copies the value, because the container it points into ends with this function. An absent
    // key stays distinct from an empty value, which applyFrameworkDescription relies on.
    auto entry = [&](std::string_view key) -> std::optional<std::string> {
        const std::string* value = description.Get(frameworkSection, key);
        return value ? std::optional<std::string>(*value) : std::nullopt;
    };
    return FrameworkDescription{entry("type"), entry("desc"), entry("mainbodyextension")};
}

void applyFrameworkDescription(CCfgContainter& store, const std::string& siteFolder) {
    // The pointer leads into the store, so the name is used up before the first Set below. Without
    // a selected framework the name is empty.
    const std::string* frame = store.Get(frameworkSection, "frame");
    Result<FrameworkDescription> description =
        readFrameworkDescription(siteFolder, frame ? *frame : std::string());
    std::string extension;
    if (description) {
        const FrameworkDescription& found = description.value();
        if (found.type) {
            store.Set(frameworkSection, "type", *found.type);
        }
        if (found.desc) {
            store.Set(frameworkSection, "desc", *found.desc);
        }
        extension = found.mainBodyExtension.value_or("");
    }
    // Set in all cases, so the extension of a framework selected earlier does not linger.
    store.Set(frameworkSection, "mainbodyextension", extension);
}

std::string bulletSetPath(const std::string& siteFolder, const std::string& name) {
    return inResources(siteFolder, singleFileName(name) + ".bcg");
}

Result<BulletSet> readBulletSet(const std::string& siteFolder, const std::string& name) {
    Result<std::string> text = readPlainFile(bulletSetPath(siteFolder, name));
    if (!text) {
        return Status::failure(text.error());
    }
    std::string_view rest = text.value();
    // Takes the text up to the next line end and then skips the whole run of CR and LF, so blank
    // lines between entries do not count: after "a\r\n\r\nb" the second call gives "b". Both
    // searches are capped at the size, so calls past the end give empty strings.
    auto nextLine = [&rest]() {
        std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        std::string line(rest.substr(0, end));
        rest.remove_prefix(end);
        std::size_t after = std::min(rest.find_first_not_of("\r\n"), rest.size());
        rest.remove_prefix(after);
        return line;
    };
    BulletSet set;
    set.menuBulletImage = nextLine();
    set.menuBulletGeometry = nextLine();
    set.menuItemBulletImage = nextLine();
    set.menuItemBulletGeometry = nextLine();
    return set;
}

std::vector<BulletPreview> listBulletPreviews(const std::string& siteFolder) {
    std::vector<BulletPreview> previews;
    for (const std::string& file : filesEndingWith(siteFolder, ".bbm")) {
        // The 4 characters dropped are ".bbm", which filesEndingWith has already matched.
        previews.push_back({file.substr(0, file.size() - 4), inResources(siteFolder, file)});
    }
    return previews;
}

} // namespace twk
