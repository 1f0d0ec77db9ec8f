#pragma once

// How the look pages open the image tool on one of their image fields. The pages call it through
// this seam, so tests can answer in place of the dialog.

#include "designer/imagetool/image_tool.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace twk {

class WizardServices;

using ImageToolRunner =
    std::function<std::optional<ImageToolResult>(const ImageToolRequest& request, QWidget* parent)>;

// The real image tool dialog over the services' image library and prompter.
ImageToolRunner imageToolOf(WizardServices& services);

// The path the image tool starts from for a file of the site's user files: the current folder,
// "html/userfiles" and the name.
std::string userFileInput(const std::string& name);

} // namespace twk
