#pragma once

namespace twk {

struct LockKeyStates {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The keyboard's lock states from the window system (X11); all off where the window system
// does not tell them (offscreen, Wayland).
LockKeyStates queryLockKeys();

} // namespace twk
