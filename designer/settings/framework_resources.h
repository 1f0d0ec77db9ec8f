#pragma once

// The shipped frameworks and bullet sets in the site's "_brc" folder. Frameworks are named by
// the stem of their files: <name>.pcg (template), <name>.pcc (description), <name>.pmp
// (preview). Bullets by the stem of <name>.bcg (bullet set) and <name>.bbm (preview).

#include "common/status.h"
#include "designer/settings/cfg_container.h"

#include <optional>
#include <string>
#include <vector>

namespace twk {

// "_brc" below siteFolder (empty for the current folder).
std::string resourceFolder(const std::string& siteFolder);

// Every "*.pcg" file of "_brc" with a three-letter extension gives one framework, named by the
// file name up to its first "."; sorted.
std::vector<std::string> listFrameworks(const std::string& siteFolder);

std::string frameworkTemplatePath(const std::string& siteFolder, const std::string& name);
std::string frameworkPreviewPath(const std::string& siteFolder, const std::string& name);

struct FrameworkDescription {
    std::optional<std::string> type;
    std::optional<std::string> desc;
    std::optional<std::string> mainBodyExtension;
};

// Reads <name>.pcc (section "framework": type, desc, mainbodyextension); fails when the file
// cannot be opened.
Result<FrameworkDescription> readFrameworkDescription(const std::string& siteFolder,
                                                      const std::string& name);

// Copies the description of the framework named by framework.frame into the settings store:
// type and desc when the description holds them, mainbodyextension (empty when it lacks it).
// Without a description file, type and desc stay and the extension becomes empty.
void applyFrameworkDescription(CCfgContainter& store, const std::string& siteFolder);

struct BulletSet {
    std::string menuBulletImage;
    std::string menuBulletGeometry; // as written, e.g. "(12,12,0,3)"
    std::string menuItemBulletImage;
    std::string menuItemBulletGeometry;
};

std::string bulletSetPath(const std::string& siteFolder, const std::string& name);

// Reads <name>.bcg: four lines, each up to the first CR or LF; missing lines are empty.
Result<BulletSet> readBulletSet(const std::string& siteFolder, const std::string& name);

struct BulletPreview {
    std::string name; // the file name without extension
    std::string path;
};

// Every "*.bbm" file of "_brc", sorted by name.
std::vector<BulletPreview> listBulletPreviews(const std::string& siteFolder);

} // namespace twk
