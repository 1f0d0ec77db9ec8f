#pragma once

// The folders of a site that start out empty. The site skeleton does not ship them (a package
// holds no empty folder, and a site kept in a version control system loses them), so a new
// site gets them when it is made and every program makes the one it writes into when it is
// missing.

#include "common/status.h"

#include <string>
#include <string_view>

namespace twk::siteLayout {

inline constexpr std::string_view galleries = "galleries";
inline constexpr std::string_view projects = "projects";
inline constexpr std::string_view genericVariant = "html/_twg";
inline constexpr std::string_view scriptVariant = "html/_twt";

inline constexpr std::string_view emptyFolders[] = {galleries, projects, genericVariant,
                                                    scriptVariant};

// Makes the folder relative (with its parents) inside siteFolder (empty: the current folder)
// when it is missing. Fails with the reason when it cannot be made or is not a folder.
Status makeFolder(const std::string& siteFolder, std::string_view relative);

// makeFolder for each of the folders, stopping at the first failure.
template <class Folders> Status makeFolders(const std::string& siteFolder, const Folders& folders) {
    for (std::string_view folder : folders) {
        if (Status made = makeFolder(siteFolder, folder); !made) {
            return made;
        }
    }
    return Status::success();
}

} // namespace twk::siteLayout
