/*
 * Chooses one editor step from the wizard window's state; the order of the checks is their
 * priority, so an open editor dialog is raised even while the wizard is minimized.
 */
#include "designer/shell/window_rules.h"

namespace twk {

EditorStep editorStepFor(const WizardWindowState& state) {
    if (state.editorDialogOpen) {
        return EditorStep::raiseEditorDialog;
    }
    if (state.minimized) {
        return EditorStep::hideEditor;
    }
    if (state.active && state.editorApplies && state.editorWanted) {
        return EditorStep::showEditorBesideWizard;
    }
    return EditorStep::nothing;
}

} // namespace twk
