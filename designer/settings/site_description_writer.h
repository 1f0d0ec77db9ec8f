#pragma once

// The site description writer: turns the settings store and the site tree into the generator's
// input. It copies the template of the selected framework ("_brc/<framework.frame>.pcg") into
// "kvtw_def.ini" and fills in generated lines after the template's marker lines; beside it,
// it writes the page texts "twp/_sitemap.twp" (when the tree holds a sitemap item),
// "twp/_metaa.twp" and "twp/_metab.twp", and copies the spacer image and the chosen bullet
// images into "html/userfiles". It makes the variant folders "html/_twg" and "html/_twt" the
// generator writes into when they are missing. A file that already holds the bytes it would
// get is left as it is, times and all, so that the generator's record sees it unchanged.

#include "common/status.h"
#include "designer/settings/cfg_container.h"
#include "designer/settings/description_files.h"

#include <string>

namespace twk {

// The marker lines of a framework template, in the order they must appear.
constexpr std::string_view templateMarkers[] = {
    ";[DEFAULT]",      ";[COLORS]",          ";[FONTS]",    ";[OPTBGIMG_NEXTLINE]",
    ";[HEADERIMAGES]", ";[MENUITEMBULLETS]", ";[MENUITEM]",
};

// Writes every output file below siteFolder (empty for the current folder). Reads the store in
// memory; entries read with a default are created there. Fails, leaving what was written so
// far, when a file it reads or writes cannot be opened or created (the spacer image and its
// copy, the page texts, the template, "kvtw_def.ini", a bullet set); a bullet image that
// cannot be copied does not stop it. With files, notes every file it reads, writes or makes
// there (and a bullet image it could not copy as missed).
Status writeSiteDescription(CCfgContainter& store, const std::string& siteFolder = {},
                            DescriptionFiles* files = nullptr);

} // namespace twk
