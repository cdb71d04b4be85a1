#!/usr/bin/python3
"""Reads a running program's windows through the accessibility bus (AT-SPI over D-Bus), as a
screen reader reads them, and reports every operable control that is showing with its role and
name. Pages of a tab list are visited one by one through their press action; with --press NAME a
button is pressed and the window it opens is read too, then closed through its "Cancel" button.

  atspi_names.py PROGRAM [--press NAME ...]

Prints one line per control and a summary; the exit status is 1 when a control has no name, 2
when the program is not on the bus.
"""
import sys
import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
ACTION = "org.a11y.atspi.Action"
PROPERTIES = "org.freedesktop.DBus.Properties"
STATE_SHOWING = 25
OPERABLE = {
    "push button", "toggle button", "check box", "radio button", "text", "entry",
    "password text", "combo box", "table", "tree table", "list", "list box", "scroll bar",
    "page tab", "spin button", "slider",
}


def a11y_bus():
    session = dbus.SessionBus()
    launcher = session.get_object("org.a11y.Bus", "/org/a11y/bus")
    dbus.Interface(launcher, PROPERTIES).Set("org.a11y.Status", "IsEnabled", True)
    address = dbus.Interface(launcher, "org.a11y.Bus").GetAddress()
    return dbus.bus.BusConnection(address)


class Node:
    def __init__(self, bus, name, path):
        self.bus, self.name, self.path = bus, str(name), str(path)
        self.obj = bus.get_object(self.name, self.path, introspect=False)

    def call(self, method, interface=ACCESSIBLE, *args):
        return getattr(dbus.Interface(self.obj, interface), method)(*args, timeout=10)

    def prop(self, name, interface=ACCESSIBLE):
        return self.call("Get", PROPERTIES, interface, name)

    def role(self):
        return str(self.call("GetRoleName"))

    def label(self):
        return str(self.prop("Name"))

    def showing(self):
        low = int(self.call("GetState")[0])
        return bool(low & (1 << STATE_SHOWING))

    def children(self):
        return [Node(self.bus, n, p) for n, p in self.call("GetChildren")]

    def press(self):
        # The program replies before it acts: a modal window opened by the press does not hold
        # the reply.
        names = [str(a[0]).lower() for a in self.call("GetActions", ACTION)]
        for wanted in ("press", "click", "toggle", "activate"):
            if wanted in names:
                self.call("DoAction", ACTION, dbus.Int32(names.index(wanted)))
                return True
        return False


def walk(node, found, depth=0):
    if depth > 40 or not node.showing():
        return
    role = node.role()
    if role in OPERABLE:
        found.append((role, node.label(), node))
    if role in ("table cell", "list item", "column header", "row header"):
        return
    for child in node.children():
        walk(child, found, depth + 1)


def program(bus, wanted):
    root = Node(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    for _ in range(100):
        for app in root.children():
            try:
                if app.label().lower() == wanted.lower():
                    return app
            except dbus.DBusException:
                pass
        time.sleep(0.1)
    return None


def windows(app):
    return [w for w in app.children() if w.showing()]


def shown_windows(app):
    """The program's windows once one of them shows its controls (a program reaches the bus
    before its window is shown); none after 10 s."""
    for _ in range(100):
        try:
            shown = windows(app)
            for window in shown:
                found = []
                walk(window, found)
                if found:
                    return shown
        except dbus.DBusException:
            pass
        time.sleep(0.1)
    return []


def report(title, found, totals, counted):
    """Prints the controls; counts each control once, however many pages showed it."""
    print(f"== {title}")
    for role, label, node in found:
        print(f"  {role:14} {label!r}")
        if (node.name, node.path) in counted:
            continue
        counted.add((node.name, node.path))
        totals[0] += 1
        totals[1] += 1 if label.strip() else 0


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    wanted, presses = args[0], []
    while "--press" in args:
        at = args.index("--press")
        presses.append(args[at + 1])
        del args[at:at + 2]
    bus = a11y_bus()
    app = program(bus, wanted)
    if app is None:
        print(f"{wanted} is not on the accessibility bus", file=sys.stderr)
        return 2
    totals = [0, 0]
    counted = set()
    seen_pages = set()
    for window in shown_windows(app):
        found = []
        walk(window, found)
        report(f"window {window.label()!r}", found, totals, counted)
        # Each page of a tab list in turn.
        for role, label, node in list(found):
            if role != "page tab" or label in seen_pages:
                continue
            seen_pages.add(label)
            node.press()
            time.sleep(0.5)
            page = []
            walk(window, page)
            report(f"window {window.label()!r}, page {label!r}", page, totals, counted)
        for name in presses:
            buttons = [n for r, l, n in found if r == "push button" and l == name]
            if not buttons:
                print(f"no button {name!r}", file=sys.stderr)
                continue
            before = {w.path for w in windows(app)}
            buttons[0].press()
            opened = []
            for _ in range(50):
                time.sleep(0.1)
                opened = [w for w in windows(app) if w.path not in before]
                if opened:
                    break
            time.sleep(0.5)
            for dialog in opened:
                inner = []
                walk(dialog, inner)
                report(f"window {dialog.label()!r} (from {name!r})", inner, totals, counted)
                for r, l, n in inner:
                    if r == "push button" and l == "Cancel":
                        n.press()
                time.sleep(0.3)
    share = 100.0 * totals[1] / totals[0] if totals[0] else 100.0
    print(f"named {totals[1]} of {totals[0]} operable controls ({share:.0f} %)")
    return 0 if totals[0] and totals[1] == totals[0] else 1


if __name__ == "__main__":
    sys.exit(main())
