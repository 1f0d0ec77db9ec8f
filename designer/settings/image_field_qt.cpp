/*
 * Connects image fields to the image tool and to the site's user files.
 */
#include "designer/settings/image_field_qt.h"

#include "designer/imagetool/image_dialog_qt.h"
#include "designer/settings/wizard_services.h"

#include <filesystem>

namespace twk {

ImageToolRunner imageToolOf(WizardServices& services) {
    // Holds services by reference, so they must outlive the returned runner.
    return [&services](const ImageToolRequest& request, QWidget* parent) {
        return runImageTool(services.imageLibrary(), services.prompter(), request, parent);
    };
}

std::string userFileInput(const std::string& name) {
    // Without a current folder the path stays relative.
    std::error_code error;
    return (std::filesystem::current_path(error) / "html/userfiles" / name).string();
}

} // namespace twk
