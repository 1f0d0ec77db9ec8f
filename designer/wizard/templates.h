#pragma once

// Templates: files "*.ttp" in the folder "templates" that keep the look of a site (fonts,
// colours, bullets, the background and its image) for use in another site. Paths are relative
// to the current folder, the site folder.

#include "designer/settings/cfg_container.h"
#include "designer/shell/prompter.h"

namespace twk {

// Asks for a template, copies its entries and its image into the site and saves the site's
// settings. True when a template was loaded (the look pages must then read their controls
// again).
bool loadTemplate(CCfgContainter& store, Prompter& prompter);

// Asks for a template name and saves the site's look there, with a copy of the background
// image. True when the template was written.
bool saveTemplate(CCfgContainter& store, Prompter& prompter);

} // namespace twk
