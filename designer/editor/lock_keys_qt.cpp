#include "designer/editor/lock_keys_qt.h"

#include <QGuiApplication>

// After Qt: the X11 headers define macros (Status, None, Bool) that Qt's headers would meet.
#include <X11/XKBlib.h>

namespace twk {
namespace {

bool indicator(Display* display, const char* name) {
    int on = 0;
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0 || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) {
        return false;
    }
    return on != 0;
}

} // namespace

LockKeyStates queryLockKeys() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) {
        return {};
    }
    return {indicator(display, "Caps Lock"), indicator(display, "Num Lock"),
            indicator(display, "Scroll Lock")};
}

} // namespace twk
