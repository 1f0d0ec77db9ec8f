#pragma once

// What the wizard does with the page editor window when the wizard is activated, deactivated,
// minimized or restored. The wizard window calls this and carries out the step.

namespace twk {

struct WizardWindowState {
    // A link or image dialog is open over the editor.
    bool editorDialogOpen = false;
    bool minimized = false;
    bool active = false;
    // The two editor flags of the Content page.
    bool editorApplies = false;
    bool editorWanted = false;
};

enum class EditorStep {
    nothing,
    // Bring the editor's open dialog to the top, nothing else.
    raiseEditorDialog,
    hideEditor,
    // Show the editor without activating it, then raise the editor and the wizard, in that order.
    showEditorBesideWizard,
};

EditorStep editorStepFor(const WizardWindowState& state);

} // namespace twk
