/*
 * Turns a failed load or save of the settings into an error box with an OK button. The two
 * settings functions hand the status back, so a caller can report a failure and still branch on
 * the result in one expression.
 */
#include "designer/wizard/settings_messages.h"

#include "common/translatable.h"
#include "designer/shell/product_constants.h"

#include <string>
#include <string_view>

namespace twk {
namespace {

// Each followed by a blank line and the cause.
constexpr std::string_view cannotRead =
    TWK_TRANSLATABLE("twk::Messages", "The site settings 'kvb.cfg' can not be read.");
constexpr std::string_view cannotSave = TWK_TRANSLATABLE(
    "twk::Messages", "The site settings 'kvb.cfg' can not be saved; your changes are lost.");
// Ends inside an open quote: reportPreferencesSave appends the file name and "'." to finish the
// sentence.
constexpr std::string_view cannotSavePreferences = "Tarnwick's preferences can not be saved in '";

void show(Prompter& prompter, std::string text) {
    prompter.message({std::move(text), std::string(product::wizardTitle), MessageIcon::error,
                      MessageButtons::ok});
}

} // namespace

Status reportSettingsLoad(Prompter& prompter, const Status& status) {
    // A success shows nothing, so callers may pass every status through without testing it first.
    if (!status) {
        show(prompter, std::string(cannotRead) + "\n\n" + status.error());
    }
    return status;
}

Status reportSettingsSave(Prompter& prompter, const Status& status) {
    if (!status) {
        show(prompter, std::string(cannotSave) + "\n\n" + status.error());
    }
    return status;
}

void reportPreferencesSave(Prompter& prompter, const std::string& file) {
    show(prompter, std::string(cannotSavePreferences) + file + "'.");
}

} // namespace twk
