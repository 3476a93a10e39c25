#!/usr/bin/env python3
"""Walks the accessible tree of the real program over AT-SPI, as a screen
reader does: the selector, every form it opens, the mortgage mode menu and
the report window. Items are opened with the keyboard: Tab into the radio
group, the arrows (which check the radio they move to) and Enter. Every
input and result field must carry its label as its name, every drop-down
too (the labels come from `vertora-calc --describe`), and the OKs of a form
of several sections each a name of their own; Tab must reach every result
field and every radio group. After a solve the focus is on the solved
field, after a message on the field it was about, its text selected. The
what-if table and goal seek dialogs open from a form by their keys, their
drop-downs named by their labels. Run by atspi_walk.sh inside its own
display and session bus; exits 77 when the AT-SPI bus is not there.

Usage: atspi_walk.py VERTORA VERTORA-CALC
"""
import json
import os
import subprocess
import sys
import time

import pyatspi

SKIPPED = 77
KEY_TAB, KEY_ESCAPE, KEY_RETURN, KEY_UP, KEY_DOWN = 0xFF09, 0xFF1B, 0xFF0D, 0xFF52, 0xFF54
# A message box is an alert.
WINDOW_ROLES = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_ALERT)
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


def window_id(window):
    return window.path


def new_window(app, open_windows):
    """The window that opened over `open_windows` (captions repeat)."""
    known = {window_id(w) for w in open_windows}

    def find():
        for window in windows(app):
            if window_id(window) not in known and showing(window):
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


CTRL_SHIFT = (1 << int(pyatspi.MODIFIER_CONTROL)) | (1 << int(pyatspi.MODIFIER_SHIFT))


def chord(modifiers, keysym):
    """A key pressed with modifiers held: pyatspi sends one keysym at a
    time, so the modifiers are locked round it, and always unlocked."""
    pyatspi.Registry.generateKeyboardEvent(modifiers, None, pyatspi.KEY_LOCKMODIFIERS)
    try:
        key(keysym)
    finally:
        pyatspi.Registry.generateKeyboardEvent(modifiers, None, pyatspi.KEY_UNLOCKMODIFIERS)


def identity(node):
    parent = node.parent
    return (node.getRole(), node.name, node.getIndexInParent(), parent.name if parent else "")


# Containers report the focus of what they proxy it to; only controls count.
CONTAINER_ROLES = (pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_PAGE_TAB_LIST)


def focused(window):
    """The control with the focus. The selected tab may still say it has
    the focus after the focus left its strip: any other control wins."""
    nodes = [node for node in descendants(window)
             if node.getRole() not in CONTAINER_ROLES and node.getState().contains(pyatspi.STATE_FOCUSED)]
    others = [node for node in nodes if node.getRole() != pyatspi.ROLE_PAGE_TAB]
    return (others or nodes or [None])[0]


def activate(window):
    """Gives the window the keyboard, as a click would: with no window
    manager on the display, a window does not get it back by itself when
    the one over it closes."""
    for node in descendants(window):
        # A tab is no widget of its own: its tab strip takes the focus.
        if node.getRole() != pyatspi.ROLE_PAGE_TAB and node.getState().contains(pyatspi.STATE_FOCUSED):
            node.queryComponent().grabFocus()
            return
    window.queryComponent().grabFocus()


def tab_walk(window):
    """The identities of the objects Tab gives the focus to, once round."""
    activate(window)
    start = wait_for(lambda: focused(window), what=f"the focus in {window.name!r}")
    first = identity(start)
    seen = [first]
    for _ in range(80):
        key(KEY_TAB)
        previous = seen[-1]
        try:
            now = wait_for(lambda: (lambda f: f if f and identity(f) != previous else None)(
                focused(window)), seconds=3, what="the focus to move")
        except TimeoutError:  # the window's only stop
            return seen
        if identity(now) == first:
            return seen
        if os.environ.get("ATSPI_WALK_DEBUG"):
            print("  tab ->", identity(now), now.parent.getRoleName() if now.parent else "")
        seen.append(identity(now))
    fail(f"{window.name!r}: Tab never came round")
    return seen


def check_fields(window, candidates, walk_tabs=True):
    """Checks names and Tab stops; `candidates` are the label lists the
    window may have (captions repeat), None to check names are not empty."""
    texts = [n for n in descendants(window) if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
    names = sorted(n.name for n in texts)
    for node in texts:
        if not node.name:
            fail(f"{window.name!r}: a field without a name")
    if candidates is not None and names not in candidates:
        fail(f"{window.name!r}: field names {names} are no form's labels {candidates}")
    results = [identity(n) for n in texts if not n.getState().contains(pyatspi.STATE_EDITABLE)]
    radios = [identity(n) for n in descendants(window)
              if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and showing(n)]
    for radio in radios:
        if not radio[1]:
            fail(f"{window.name!r}: a radio without a name")
    if not walk_tabs:
        return names
    stops = tab_walk(window)
    for result in results:
        if result not in stops:
            fail(f"{window.name!r}: result {result[1]!r} is not reached by Tab")
    if radios and not any(stop in radios for stop in stops):
        fail(f"{window.name!r}: its radio group is not reached by Tab (stops: {stops})")
    return names


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def is_ok(node):
    return node.getRole() == pyatspi.ROLE_PUSH_BUTTON and (node.name == "OK" or node.name.startswith("OK: "))


def check_names(window, choice_labels):
    """Drop-downs say their label, not their value; several OKs each say
    their section. Returns the drop-downs and whether the OKs were several."""
    nodes = list(descendants(window))
    combos = [n for n in nodes if n.getRole() == pyatspi.ROLE_COMBO_BOX]
    for combo in combos:
        if combo.name not in choice_labels:
            fail(f"{window.name!r}: a drop-down named {combo.name!r}, not by a label of {choice_labels}")
    oks = [n.name for n in nodes if is_ok(n)]
    if len(oks) > 1 and (len(set(oks)) != len(oks) or not all(name.startswith("OK: ") for name in oks)):
        fail(f"{window.name!r}: its OKs do not name their sections: {oks}")
    return len(combos), len(oks) > 1


def field(window, name):
    for node in descendants(window):
        if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and node.name == name:
            return node
    raise LookupError(f"no field {name!r} in {window.name!r}")


def fill(window, figures):
    for name, text in figures.items():
        field(window, name).queryEditableText().setTextContents(text)


def wait_focus(window, name, what):
    try:
        return wait_for(lambda: (lambda f: f if f is not None and f.name == name else None)(
            focused(window)), seconds=5, what=what)
    except TimeoutError:
        now = focused(window)
        fail(f"{window.name!r}: {what}: the focus is on {now.name if now else None!r}, not {name!r}")
        return None


# Worksheets where a solve key is pressed: the figures, the key, the field
# it solves (where the focus must land).
SOLVES = {
    "1. Time value of money": ({"No. of payments (N)": "360", "Annual interest rate % (I/Y)": "6",
                                "Present value (PV)": "200000", "Future value (FV)": "0"},
                               "Solve PMT", "Payment per period (PMT)"),
    "7. Bonds: price, yield, duration": ({"Settlement date (YYYY-MM-DD)": "2008-02-15",
                                          "Maturity date (YYYY-MM-DD)": "2017-11-15",
                                          "Annual coupon rate %": "5.75", "Clean price per 100": "95"},
                                         "Solve yield", "Annual yield %"),
}
# The form whose window opens the what-if dialogs by their keys (with Ctrl
# and Shift): each dialog's caption, its key, the labels naming its
# drop-downs, and whether its first drop-down lists the form's fields.
WHAT_IF_FORM = "2. ROA (Return on Assets)"
WHAT_IF_DIALOGS = (("What-if table", 0x74, ("Row input", "Column input"), True),  # Ctrl+Shift+T
                   ("Goal seek", 0x67, ("Result", "Input to change"), False))  # Ctrl+Shift+G

# Forms where a field is given a text its rule rejects: the figures, the key
# to press, the field the message is about.
BOND = "7. Bonds: price, yield, duration"
MESSAGES = {
    BOND: (dict(SOLVES[BOND][0], **{"Maturity date (YYYY-MM-DD)": "2017-13-15"}), "Solve yield",
           "Maturity date (YYYY-MM-DD)"),
}


class Walk:
    def __init__(self, app, labels, plan_labels, choice_labels):
        self.app = app
        self.labels = labels
        self.plan_labels = plan_labels
        self.choice_labels = choice_labels
        self.captions = set()
        self.fields = 0
        self.drop_downs = 0
        self.several_oks = 0
        self.focus_checks = 0
        self.what_if_dialogs = 0

    def visit(self, window, open_windows):
        """Checks a window just opened, walks what it opens, and closes it."""
        caption = window.name
        self.captions.add(caption)
        print("window", repr(caption), flush=True)
        nodes = list(descendants(window))
        # A menu chooses with radios and has no fields; a form's radios choose an input.
        is_menu = (any(n.getRole() == pyatspi.ROLE_RADIO_BUTTON for n in nodes) and
                   not any(n.getState().contains(pyatspi.STATE_EDITABLE) for n in nodes))
        candidates = [[]] if is_menu else self.labels.get(caption)
        if caption == REPORT_CAPTION:
            candidates = None
        names = check_fields(window, candidates)
        self.fields += len(names)
        drop_downs, several_oks = check_names(window, self.choice_labels.get(caption, set()))
        self.drop_downs += drop_downs
        self.several_oks += several_oks
        if is_menu:
            radios = [n for n in descendants(window)
                      if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and showing(n)]
            last = radios[-1].name
            self.open_each_with_keys(window, radios, open_windows + [window])
            do_action(button(window, "Cancel"))
            self.wait_closed(window)
            self.reopen_menu(caption, last, open_windows)
            return
        if names == self.plan_labels:
            self.open_report(window, open_windows + [window])
            do_action(button(window, "Cancel"))
            self.wait_closed(window)
            return
        if caption in MESSAGES:
            self.check_message_focus(window, open_windows + [window], *MESSAGES[caption])
        if caption in SOLVES:
            self.check_solve_focus(window, *SOLVES[caption])
        if caption == WHAT_IF_FORM:
            self.check_what_if_dialogs(window, open_windows + [window], names)
        self.close(window)

    def check_what_if_dialogs(self, window, open_windows, field_labels):
        """Each what-if dialog opens from the form by its keys, its
        drop-downs named by their labels; Escape closes it and the keyboard
        comes back to the form."""
        for caption, keysym, labels, lists_inputs in WHAT_IF_DIALOGS:
            activate(window)
            chord(CTRL_SHIFT, keysym)
            try:
                dialog = new_window(self.app, open_windows)
            except TimeoutError:
                fail(f"{window.name!r}: Ctrl+Shift+{chr(keysym).upper()} opened no {caption!r}")
                continue
            print("window", repr(dialog.name), flush=True)
            if dialog.name != caption:
                fail(f"{window.name!r}: Ctrl+Shift+{chr(keysym).upper()} opened {dialog.name!r}, "
                     f"not {caption!r}")
            combos = [n for n in descendants(dialog) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
            named = [combo.name for combo in combos]
            if named != list(labels):
                fail(f"{dialog.name!r}: drop-downs named {named}, not {list(labels)}")
            self.drop_downs += len(combos)
            if lists_inputs and combos:
                items = [n.name for n in descendants(combos[0]) if n.getRole() == pyatspi.ROLE_LIST_ITEM]
                if not items or not set(items) <= set(field_labels):
                    fail(f"{dialog.name!r}: {named[0]!r} lists {items}, not the form's labels")
            self.what_if_dialogs += 1
            self.close(dialog)
            try:
                wait_for(lambda: window.getState().contains(pyatspi.STATE_ACTIVE), seconds=5,
                         what=f"the keyboard back after {caption!r}")
            except TimeoutError as error:
                fail(f"{window.name!r}: {error}")

    def check_solve_focus(self, window, figures, key_name, solved):
        """A solve key pressed: the focus is on what it solved."""
        activate(window)
        fill(window, figures)
        do_action(button(window, key_name))
        wait_focus(window, solved, f"after {key_name}")
        self.focus_checks += 1

    def check_message_focus(self, window, open_windows, figures, key_name, bad):
        """A text the field's rule rejects: after the message, closed with
        Enter, the focus is back on that field with its text selected."""
        activate(window)
        fill(window, figures)
        do_action(button(window, key_name))
        box = new_window(self.app, open_windows)
        activate(box)
        key(KEY_RETURN)
        self.wait_closed(box)
        node = wait_focus(window, bad, "after the message")
        if node is not None:
            text = node.queryText()
            if text.getNSelections() != 1 or tuple(text.getSelection(0)) != (0, text.characterCount):
                fail(f"{window.name!r}: the text of {bad!r} is not selected after the message")
        self.focus_checks += 1

    def open_each_with_keys(self, window, radios, open_windows):
        """Tab into the radio group: on a fresh start Down checks the second
        item, Up the first again; then Enter opens the checked item and Down
        checks the next, in the order a screen reader lists them."""
        activate(window)
        for _ in range(10):
            now = focused(window)
            if now is not None and now.getRole() == pyatspi.ROLE_RADIO_BUTTON:
                break
            key(KEY_TAB)
            time.sleep(0.1)
        if identity(focused(window) or window) != identity(radios[0]) or checked(radios[0]):
            fail(f"{window.name!r}: Tab does not come to its first radio, unchecked")
        for step, index in ((KEY_DOWN, 1), (KEY_UP, 0)):
            key(step)
            self.wait_checked(window, radios[index])
        for index, radio in enumerate(radios):
            if index > 0:
                activate(window)
                key(KEY_DOWN)
                self.wait_checked(window, radio)
            key(KEY_RETURN)
            self.visit(new_window(self.app, open_windows), open_windows)

    def wait_checked(self, window, radio):
        try:
            wait_for(lambda: checked(radio) and focused(window) is not None
                     and identity(focused(window)) == identity(radio),
                     seconds=5, what=f"{radio.name!r} checked by the arrows")
        except TimeoutError as error:
            fail(f"{window.name!r}: {error}")

    def reopen_menu(self, caption, last, open_windows):
        """The menu opens again on the item chosen last."""
        owner = open_windows[-1]
        activate(owner)
        key(KEY_RETURN)
        again = new_window(self.app, open_windows)
        shown = [n.name for n in descendants(again)
                 if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and checked(n)]
        if shown != [last]:
            fail(f"{caption!r} opens again with {shown} checked, not {last!r}")
        self.close(again)

    def wait_closed(self, window):
        closing = window_id(window)
        wait_for(lambda: all(window_id(w) != closing for w in windows(self.app) if showing(w))
                 or None, seconds=5, what=f"{window.name!r} to close")

    def open_report(self, form, open_windows):
        """The payment plan: figures typed in, OK opens the report window."""
        for node in descendants(form):
            if node.getState().contains(pyatspi.STATE_EDITABLE):
                node.queryEditableText().setTextContents("12")
        do_action(button(form, "OK"))
        self.visit(new_window(self.app, open_windows), open_windows)

    def close(self, window):
        """Escape, the keyboard's way out, whatever has the focus."""
        name = window.name
        activate(window)
        key(KEY_ESCAPE)
        try:
            self.wait_closed(window)
        except TimeoutError:
            fail(f"{name!r}: Escape did not close it")
            do_action(button(window, "Cancel"))
            self.wait_closed(window)


PLAN_FORM = "PASKOLOS_GRAF_6_7"


def describe_forms(calc):
    """Caption -> the label lists of the forms so captioned (each sorted);
    the labels of the payment plan form."""
    labels = {}
    choice_labels = {}
    plan_labels = None
    listing = subprocess.run([calc, "--list"], check=True, capture_output=True, text=True).stdout
    for line in listing.splitlines():
        class_name, _template, caption = line.split("\t")
        description = json.loads(subprocess.run([calc, "--describe", class_name, "--json"],
                                                check=True, capture_output=True, text=True).stdout)
        by_id = {}  # a field several sections share is one field
        for section in description["sections"]:
            for field in section["inputs"] + section["results"]:
                if field.get("rule", "").startswith("one of"):
                    # a choice: radios or a drop-down, not a text field
                    choice_labels.setdefault(caption, set()).add(field["label"])
                    continue
                by_id[field["id"]] = field["label"] or caption
        fields = list(by_id.values())
        labels.setdefault(caption, []).append(sorted(fields))
        if class_name == PLAN_FORM:
            plan_labels = sorted(fields)
    return labels, plan_labels, choice_labels


def main():
    vertora, calc = sys.argv[1], sys.argv[2]
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception as error:
        print(f"SKIPPED: the AT-SPI bus did not start: {error}")
        return SKIPPED
    labels, plan_labels, choice_labels = describe_forms(calc)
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
        walk = Walk(app, labels, plan_labels, choice_labels)
        tabs = next(n for n in descendants(selector) if n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST)

        def show_tab(index):
            tab = tabs.getChildAtIndex(index)
            do_action(tab, ("Press", "Switch", "SetFocus"))
            return wait_for(lambda: [n for n in descendants(selector)
                                     if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and showing(n)],
                            what=f"the radios of tab {tab.name!r}")

        # The strip's children are its tabs, then its scroll buttons.
        tab_count = sum(1 for i in range(tabs.childCount)
                        if tabs.getChildAtIndex(i).getRole() == pyatspi.ROLE_PAGE_TAB)
        for index in range(tab_count):
            show_tab(index)
            check_fields(selector, [[]])
        for index in range(tab_count):
            walk.open_each_with_keys(selector, show_tab(index), [selector])
        missing = (set(labels) | {MENU_CAPTION, REPORT_CAPTION}) - walk.captions
        if missing:
            fail(f"forms never opened: {sorted(missing)}")
        if (walk.drop_downs < 5 or walk.several_oks < 5 or walk.focus_checks < len(SOLVES) + len(MESSAGES)
                or walk.what_if_dialogs < len(WHAT_IF_DIALOGS)):
            fail(f"too few checked: {walk.drop_downs} drop-downs, {walk.several_oks} forms of several "
                 f"OKs, {walk.focus_checks} focus checks, {walk.what_if_dialogs} what-if dialogs")
        print(f"{len(walk.captions)} windows, {walk.fields} fields named and checked, "
              f"{walk.drop_downs} drop-downs, {walk.several_oks} forms of several OKs, "
              f"{walk.focus_checks} focus checks, {walk.what_if_dialogs} what-if dialogs", flush=True)
    finally:
        program.terminate()
        program.wait(timeout=10)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
