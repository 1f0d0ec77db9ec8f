"""What the designer's end-to-end tests share: finding the real `tarnwick` windows and controls
through AT-SPI, as a screen reader finds them, and pressing its buttons.

Importing it exits 77 (skipped) when python3-pyatspi is not installed.
"""

import os
import subprocess
import sys
import time

SKIP = 77
WIZARD = "Korvala Tarnwick"

try:
    import pyatspi
except ImportError:
    print("skipped: python3-pyatspi is not installed")
    sys.exit(SKIP)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def skip(message):
    print("skipped: " + message)
    sys.exit(SKIP)


def require_display():
    if not os.environ.get("DISPLAY"):
        skip("no X display (run under xvfb-run)")


def descendants(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from descendants(child, depth + 1)


def poll(find, timeout):
    """Calls find() until it gives something other than None, for at most `timeout` seconds;
    None when it never did."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            found = find()
        except Exception:
            # The tree changes under us while windows open and close; ask again.
            found = None
        if found is not None:
            return found
        time.sleep(0.3)
    return None


def wait_for(what, find, timeout=30):
    """Like poll(), but fails naming `what` when nothing was found."""
    found = poll(find, timeout)
    if found is None:
        fail("not found through AT-SPI: " + what)
    return found


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


WINDOW_ROLES = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW)


def find_window(pid, title):
    """The top-level window of process `pid` with the caption `title`, or None."""
    app = application(pid)
    if app is None:
        return None
    for i in range(app.childCount):
        node = app.getChildAtIndex(i)
        if node is not None and node.getRole() in WINDOW_ROLES and node.name == title:
            return node
    return None


def find_wizard(pid):
    return find_window(pid, WIZARD)


def find(root, role, name=None):
    for node in descendants(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def find_showing(root, role, name=None):
    """Like find(), but only a control that is on the screen (the wizard keeps the controls
    of its hidden tabs in the tree)."""
    for node in descendants(root):
        if node.getRole() == role and (name is None or node.name == name) \
                and node.getState().contains(pyatspi.STATE_SHOWING):
            return node
    return None


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def designer_env(work):
    """The environment `tarnwick` runs in: a private home and settings folder under `work`,
    the X display of the test, AT-SPI on, and no browser started."""
    return dict(os.environ,
                HOME=work,
                XDG_CONFIG_HOME=os.path.join(work, "config"),
                QT_QPA_PLATFORM="xcb",
                QT_ACCESSIBILITY="1",
                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                BROWSER="/bin/true")


def stop(process):
    """Ends `process` if it still runs."""
    if process.poll() is None:
        process.kill()
        process.wait()


def read_settings(twk, site, work):
    """The lines of the site's kvb.cfg, unscrambled with `twk unscramble`."""
    plain = os.path.join(work, "kvb.txt")
    subprocess.run([twk, "unscramble", os.path.join(site, "kvb.cfg"), plain], check=True)
    with open(plain, "rb") as settings:
        return settings.read().split(b"\r\n")
