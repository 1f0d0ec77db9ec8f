#pragma once

// The record of the last write of the site description, kept beside it in the site folder:
// the program that wrote it, where its settings came from, and every file the writer read or
// wrote with its identity (DescriptionFiles). While all of these still hold, a new write
// would leave every file as it is, so it can be left out. The record is written only after a
// complete write; a missing, damaged or foreign record, or any file changed, means a write.

#include "common/status.h"
#include "designer/settings/cfg_container.h"
#include "designer/settings/description_files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace twk {

// In the site folder; no temporary file name (see common/temporary_names.h).
constexpr std::string_view descriptionRecordName = ".kvtw_def.record";

// Where the writer's settings come from: the settings file of the site folder, read for this
// write (and noted among its inputs by the one who reads it), or a store held in memory,
// known by the hash of its text.
struct SettingsOrigin {
    std::optional<std::uint64_t> storeHash;

    static SettingsOrigin settingsFile() { return {}; }
    static SettingsOrigin inMemory(const CCfgContainter& store);

    bool operator==(const SettingsOrigin&) const = default;
};

// Whether the record of siteFolder shows that the site description there is the one a write
// from settings of this origin would make now: this very program wrote it, from settings of
// the same origin, and every file it names still holds (stillHolds).
bool descriptionIsCurrent(const std::string& siteFolder, const SettingsOrigin& origin,
                          StatFunction stat = systemStat);

// Removes the record of siteFolder first, then writes the site description from store (see
// writeSiteDescription), noting its files in files, and after a complete write, records it.
// A record that cannot be written only means that the next one is done in full.
Status writeRecordedDescription(CCfgContainter& store, const std::string& siteFolder,
                                const SettingsOrigin& origin, DescriptionFiles& files);

// The description of a store held in memory: written (and recorded) unless the record shows
// it current.
Status updateSiteDescription(CCfgContainter& store, const std::string& siteFolder);

} // namespace twk
