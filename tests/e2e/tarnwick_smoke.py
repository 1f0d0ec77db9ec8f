#!/usr/bin/python3
"""Smoke test of the real designer, driven as a screen reader drives it.

    tarnwick_smoke.py TARNWICK TWK

Checks that without a display `tarnwick` says so in one line and exits 1. Then starts
`tarnwick FOLDER` on an empty folder on the X display it is given (run it under dbus-run-session
and xvfb-run), answers "Yes" to the offer of a new site, finds the wizard "Korvala Tarnwick" and
its five tabs through AT-SPI, selects a framework, presses "Exit", and checks the exit status
and the framework stored in the new site's settings (read back with `twk unscramble`).
Exits 77 (skipped) when AT-SPI or a display is not available.
"""

import os
import subprocess
import sys
import tempfile
import time

from atspi_lib import (WIZARD, designer_env, descendants, fail, find, find_wizard, application,
                       press, pyatspi, read_settings, require_display, stop, wait_for)

TABS = ["Framework", "Colors & Fonts", "Content", "Upload & Other", "Bullets"]
CHOSEN = "topnav"


def check_without_display(tarnwick):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    done = subprocess.run([tarnwick], env=env, capture_output=True, text=True, timeout=30)
    lines = done.stderr.splitlines()
    if done.returncode != 1 or len(lines) != 1 or "display" not in lines[0]:
        fail("without a display: status %d, stderr %r" % (done.returncode, done.stderr))


def main():
    if len(sys.argv) != 3:
        fail("usage: tarnwick_smoke.py TARNWICK TWK")
    tarnwick, twk = sys.argv[1:]
    check_without_display(tarnwick)
    require_display()
    with tempfile.TemporaryDirectory(prefix="tarnwick-smoke-") as work:
        site = os.path.join(work, "my site")
        os.mkdir(site)
        designer = subprocess.Popen([tarnwick, site], cwd=work, env=designer_env(work))
        try:
            offer = wait_for("the offer of a new site",
                             lambda: find(application(designer.pid), pyatspi.ROLE_PUSH_BUTTON,
                                          "Yes"))
            press(offer)
            wizard = wait_for("the window '%s'" % WIZARD, lambda: find_wizard(designer.pid))
            tabs = [node.name for node in descendants(wizard)
                    if node.getRole() == pyatspi.ROLE_PAGE_TAB]
            if tabs != TABS:
                fail("tabs are %r, expected %r" % (tabs, TABS))
            frameworks = wait_for("the framework list",
                                  lambda: find(wizard, pyatspi.ROLE_LIST, "Select Framework")
                                  or find(wizard, pyatspi.ROLE_LIST_BOX, "Select Framework")
                                  or find(wizard, pyatspi.ROLE_TABLE, "Select Framework"))
            names = [frameworks.getChildAtIndex(i).name for i in range(frameworks.childCount)]
            if CHOSEN not in names:
                fail("framework list %r lacks %r" % (names, CHOSEN))
            # Qt's list items offer "Toggle", which selects an item that is not selected.
            item = frameworks.getChildAtIndex(names.index(CHOSEN))
            if not item.queryAction().doAction(0):
                fail("the framework could not be selected")
            time.sleep(0.5)
            exit_button = wait_for("the button 'Exit'",
                                   lambda: find(wizard, pyatspi.ROLE_PUSH_BUTTON, "Exit"))
            press(exit_button)
            status = designer.wait(timeout=30)
        finally:
            stop(designer)
        if status != 0:
            fail("tarnwick ended with status %d" % status)
        lines = read_settings(twk, site, work)
        if b"framework.frame=" + CHOSEN.encode() not in lines:
            frames = [line for line in lines if line.startswith(b"framework.frame=")]
            fail("kvb.cfg holds %r, expected framework.frame=%s" % (frames, CHOSEN))
    print("ok: wizard found, %d tabs, framework %s stored, exit status 0" % (len(TABS), CHOSEN))


if __name__ == "__main__":
    main()
