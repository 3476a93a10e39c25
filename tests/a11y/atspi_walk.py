#!/usr/bin/env python3
"""Walks the accessible tree of the real program over AT-SPI, as a screen
reader does: the selector, every form it opens, the mortgage mode menu and
the report window. Every input and result field must carry its label as its
name (the labels come from `vertora-calc --describe`), and Tab must reach
every result field and every radio group. Run by atspi_walk.sh inside its
own display and session bus; exits 77 when the AT-SPI bus is not there.

Usage: atspi_walk.py VERTORA VERTORA-CALC
"""
import json
import os
import subprocess
import sys
import time

import pyatspi

SKIPPED = 77
KEY_TAB, KEY_ESCAPE = 0xFF09, 0xFF1B
WINDOW_ROLES = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW)
MENU_CAPTION = "7. Mortgage calculator"
REPORT_CAPTION = "REPORT"

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


def wait_for(find, seconds=10.0, what="something"):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        time.sleep(0.05)
    raise TimeoutError("timed out waiting for " + what)


def descendants(node, depth=0):
    """Every accessible below `node` (windows are shallow trees)."""
    for i in range(node.childCount if depth < 12 else 0):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child, depth + 1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def do_action(node, preferred=("Press", "Toggle", "SetFocus")):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for name in preferred:
        if name in names:
            return action.doAction(names.index(name))
    raise RuntimeError(f"{node.name!r} has no action among {names}")


def windows(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)
            if app.getChildAtIndex(i) is not None
            and app.getChildAtIndex(i).getRole() in WINDOW_ROLES]


def new_window(app, open_names):
    def find():
        for window in windows(app):
            if window.name not in open_names and showing(window):
                return window
        return None
    return wait_for(find, what="a new window")


def button(window, name):
    for node in descendants(window):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name and showing(node):
            return node
    raise LookupError(f"no button {name!r} in {window.name!r}")


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def identity(node):
    parent = node.parent
    return (node.getRole(), node.name, node.getIndexInParent(), parent.name if parent else "")


def focused(window):
    for node in descendants(window):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def tab_walk(window):
    """The identities of the objects Tab gives the focus to, once round."""
    start = wait_for(lambda: focused(window), what=f"the focus in {window.name!r}")
    first = identity(start)
    seen = [first]
    for _ in range(80):
        key(KEY_TAB)
        previous = seen[-1]
        try:
            now = wait_for(lambda: (lambda f: f if f and identity(f) != previous else None)(
                focused(window)), seconds=3, what="the focus to move")
        except TimeoutError:
            fail(f"{window.name!r}: Tab did not move the focus from {previous[1]!r}")
            return seen
        if identity(now) == first:
            return seen
        seen.append(identity(now))
    fail(f"{window.name!r}: Tab never came round")
    return seen


def check_fields(window, expected):
    texts = [n for n in descendants(window) if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
    names = sorted(n.name for n in texts)
    for node in texts:
        if not node.name:
            fail(f"{window.name!r}: a field without a name")
    if expected is not None and names != sorted(expected):
        fail(f"{window.name!r}: field names {names} != labels {sorted(expected)}")
    results = [identity(n) for n in texts if not n.getState().contains(pyatspi.STATE_EDITABLE)]
    radios = [identity(n) for n in descendants(window)
              if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and showing(n)]
    for radio in radios:
        if not radio[1]:
            fail(f"{window.name!r}: a radio without a name")
    stops = tab_walk(window)
    for result in results:
        if result not in stops:
            fail(f"{window.name!r}: result {result[1]!r} is not reached by Tab")
    if radios and not any(stop in radios for stop in stops):
        fail(f"{window.name!r}: its radio group is not reached by Tab")
    return len(texts)


class Walk:
    def __init__(self, app, labels, plan_caption):
        self.app = app
        self.labels = labels
        self.plan_caption = plan_caption
        self.captions = set()
        self.fields = 0

    def visit(self, window, open_names):
        """Checks a window just opened, walks what it opens, and closes it."""
        caption = window.name
        self.captions.add(caption)
        print("window", repr(caption), flush=True)
        expected = self.labels.get(caption)
        if caption == REPORT_CAPTION:
            expected = None
        self.fields += check_fields(window, expected)
        if caption == MENU_CAPTION:
            self.open_each_radio(window, open_names + [caption])
        elif caption == self.plan_caption:
            self.open_report(window, open_names + [caption])
        self.close(window, open_names)

    def open_report(self, form, open_names):
        """The payment plan: figures typed in, OK opens the report window."""
        for node in descendants(form):
            if node.getState().contains(pyatspi.STATE_EDITABLE):
                node.queryEditableText().setTextContents("12")
        do_action(button(form, "OK"))
        self.visit(new_window(self.app, open_names), open_names)

    def open_each_radio(self, window, open_names):
        radios = [n for n in descendants(window)
                  if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and showing(n)]
        for radio in radios:
            do_action(radio)
            do_action(button(window, "OK"))
            self.visit(new_window(self.app, open_names), open_names)

    def close(self, window, open_names):
        """Escape, the keyboard's way out, whatever has the focus."""
        name = window.name
        key(KEY_ESCAPE)
        try:
            wait_for(lambda: all(w.name != name for w in windows(self.app) if showing(w))
                     or None, seconds=5, what=f"{name!r} to close")
        except TimeoutError:
            fail(f"{name!r}: Escape did not close it")
            do_action(button(window, "Cancel"))


PLAN_FORM = "PASKOLOS_GRAF_6_7"


def describe_forms(calc):
    """Caption -> the labels of its input and result fields; the caption of
    the payment plan form."""
    labels = {}
    plan_caption = None
    listing = subprocess.run([calc, "--list"], check=True, capture_output=True, text=True).stdout
    for line in listing.splitlines():
        class_name, _template, caption = line.split("\t")
        if class_name == PLAN_FORM:
            plan_caption = caption
        description = subprocess.run([calc, "--describe", class_name], check=True,
                                     capture_output=True, text=True).stdout
        fields = []
        for row in description.splitlines():
            words = row.split(None, 2)
            if len(words) == 3 and words[0] in ("input", "result"):
                label = json.JSONDecoder().raw_decode(words[2])[0]
                fields.append(label or caption)
        labels[caption] = fields
    return labels, plan_caption


def main():
    vertora, calc = sys.argv[1], sys.argv[2]
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception as error:
        print(f"SKIPPED: the AT-SPI bus did not start: {error}")
        return SKIPPED
    labels, plan_caption = describe_forms(calc)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen([vertora], env=env)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_for(lambda: next((a for a in desktop if a is not None
                                     and a.name.lower() == "vertora"), None),
                       seconds=30, what="vertora on the AT-SPI bus")
        selector = wait_for(lambda: next((w for w in windows(app) if w.name == "VERTORA"), None),
                            what="the selector")
        walk = Walk(app, labels, plan_caption)
        check_fields(selector, [])
        tabs = next(n for n in descendants(selector) if n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST)
        for index in range(tabs.childCount):
            tab = tabs.getChildAtIndex(index)
            do_action(tab, ("Press", "Switch", "SetFocus"))
            radios = wait_for(lambda: [n for n in descendants(selector)
                                       if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and showing(n)],
                              what=f"the radios of tab {tab.name!r}")
            for radio in radios:
                do_action(radio)
                do_action(button(selector, "OK"))
                walk.visit(new_window(app, ["VERTORA"]), ["VERTORA"])
        missing = (set(labels) | {MENU_CAPTION, REPORT_CAPTION}) - walk.captions
        if missing:
            fail(f"forms never opened: {sorted(missing)}")
        print(f"{len(walk.captions)} windows, {walk.fields} fields named and checked", flush=True)
    finally:
        program.terminate()
        program.wait(timeout=10)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
