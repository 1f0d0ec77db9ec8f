#pragma once

// What the wizard does with the page editor window when the wizard is activated, deactivated,
// minimized or restored (the wizard window calls this and carries out the step), and the room
// the windows leave for their frames.

namespace twk {

// The room a window manager's frame takes around a window, in logical pixels: what a window
// leaves for it while the window system cannot tell the real frame yet (before it shows).
struct FrameRoom {
    int left, top, right, bottom;
};
inline constexpr FrameRoom frameAllowance{4, 36, 4, 4};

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
