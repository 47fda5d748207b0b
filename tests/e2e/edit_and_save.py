#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Edits a config with the real program, as a screen reader user does.

Usage: edit_and_save.py PROGRAM DEFAULTS WORK

Runs on an X display with a D-Bus session and its accessibility bus (run_desktop_test.sh sets
them up). Starts PROGRAM with a copy of a config in WORK, finds the controls through the
desktop's accessibility interface by their roles and names, edits a number, a text and a check
box on three tabs, saves with File > Save, checks the lines of the saved file, and ends the
program with File > Exit.
"""

import os
import shutil
import subprocess
import sys
import time

import pyatspi

TIMEOUT = 60.0  # seconds for each step; a sanitizer build starts slowly


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls probe() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = probe()
        except Failure:
            raise
        except Exception:  # an object that went away while it was read: look again
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def find(root, role, name):
    return pyatspi.findDescendant(root, lambda o: o.getRole() == role and o.name == name)


def control(root, role, name):
    return wait_for(f"{role} '{name}'", lambda: find(root, role, name))


def do_action(accessible, action_name):
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action_name not in names:
        raise Failure(f"'{accessible.name}' offers {names}, not {action_name}")
    actions.doAction(names.index(action_name))


def set_text(root, name, text):
    field = control(root, pyatspi.ROLE_TEXT, name)
    field.queryEditableText().setTextContents(text)
    wait_for(f"'{name}' to read {text!r}", lambda: field.queryText().getText(0, -1) == text)


def open_tab(root, caption):
    tabs = wait_for("the page tab list", lambda: pyatspi.findDescendant(
        root, lambda o: o.getRole() == pyatspi.ROLE_PAGE_TAB_LIST))
    tab = control(tabs, pyatspi.ROLE_PAGE_TAB, caption)
    do_action(tab, "Press")
    # The tab list is named after the tab in front.
    wait_for(f"tab '{caption}' to come to the front", lambda: tabs.name == caption)


def is_checked(box):
    return box.getState().contains(pyatspi.STATE_CHECKED)


def lines_of(path):
    with open(path, encoding="latin-1") as file:
        return file.read().splitlines()


def prepare(defaults, work):
    """Writes the config to edit; the program finds the defaults in its current folder."""
    config = os.path.join(work, "server.cfg")
    with open(config, "w", encoding="latin-1") as file:
        file.write('set hostname "Frag Fest"\nset timelimit 20\n')
    shutil.copy(defaults, os.path.join(work, "skarrow.ini"))
    return config


def edit_and_save(config, editor):
    before = os.stat(config).st_mtime_ns

    def application():
        if editor.poll() is not None:
            raise Failure(f"the program ended with status {editor.returncode} at its start")
        return next((a for a in pyatspi.Registry.getDesktop(0)
                     if a is not None and a.name == "Cfgwright"), None)

    app = wait_for("the program on the accessibility bus", application)
    frame = wait_for("the main window", lambda: find(app, pyatspi.ROLE_FRAME,
                                                      "server.cfg - Cfgwright"))

    # A number on the first tab, a text on Teamplay, a check box on Hook.
    set_text(frame, "Timelimit:", "25")
    open_tab(frame, "Teamplay - 1v1")
    set_text(frame, "Team A: Name:", "Red Team")
    open_tab(frame, "Hook")
    hook = control(frame, pyatspi.ROLE_CHECK_BOX, "Enable Hook")
    was_checked = is_checked(hook)
    do_action(hook, "Toggle")
    wait_for("'Enable Hook' to change", lambda: is_checked(hook) != was_checked)
    wait_for("the title to show the change", lambda: frame.name == "server.cfg* - Cfgwright")

    # File > Save, through the menu item's own action.
    menu = control(frame, pyatspi.ROLE_MENU_ITEM, "File")
    do_action(control(menu, pyatspi.ROLE_MENU_ITEM, "Save"), "Press")
    wait_for("the saved file", lambda: os.stat(config).st_mtime_ns != before
             and "set timelimit 25" in lines_of(config))
    wait_for("the title to show the save", lambda: frame.name == "server.cfg - Cfgwright")

    lines = lines_of(config)
    expected = [
        "set timelimit 25",
        'set team_a_name "Red Team"',
        f"set hook_enable {0 if was_checked else 1}",
        'set hostname "Frag Fest"',  # the config's own value, untouched
    ]
    missing = [line for line in expected if line not in lines]
    if missing:
        raise Failure("the saved file lacks " + repr(missing) + ":\n" + "\n".join(lines))

    # Nothing is left unsaved: File > Exit closes the program without a question.
    do_action(control(menu, pyatspi.ROLE_MENU_ITEM, "Exit"), "Press")


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program, defaults, work = sys.argv[1:]
    config = prepare(defaults, work)
    editor = None
    try:
        editor = subprocess.Popen([program, config], cwd=work)
        edit_and_save(config, editor)
        wait_for("the program to end", lambda: editor.poll() is not None)
        if editor.returncode != 0:
            raise Failure(f"the program ended with status {editor.returncode}")
    except Failure as failure:
        print("FAILED:", failure, file=sys.stderr)
        return 1
    finally:
        if editor is not None:
            stop(editor)
    print("passed: a number, a text and a check box edited on three tabs and saved")
    return 0


if __name__ == "__main__":
    sys.exit(main())
