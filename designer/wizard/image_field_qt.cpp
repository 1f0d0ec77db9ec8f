/*
 * Joins the image tool dialog to the wizard's services and builds its starting paths.
 */
#include "designer/wizard/image_field_qt.h"

#include "designer/imagetool/image_dialog_qt.h"
#include "designer/shell/site_folder.h"
#include "designer/wizard/wizard_services.h"

#include <filesystem>

namespace twk {

ImageToolRunner imageToolOf(WizardServices& services) {
    // Captures services by reference, so the runner must not outlive them.
    return [&services](const ImageToolRequest& request, QWidget* parent) {
        return runImageTool(services.imageLibrary(), services.prompter(), request, parent);
    };
}

std::string userFileInput(const std::string& name) {
    return inSiteFolder("html/userfiles/" + name);
}

} // namespace twk
