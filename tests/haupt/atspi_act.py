#!/usr/bin/python3
"""Acts on a running program over the accessibility bus (AT-SPI), as a screen reader does:
  atspi_act.py PID select NAME...  marks exactly these entries of the list "Dateien" through its
                                   Selection interface; prints the number of marked entries
  atspi_act.py PID press NAME      does the one action of the push button NAME; prints its name
  atspi_act.py PID survey          prints "panel combo control pictures": whether the panel
                                   "Schaltflächen" is there, how many combo boxes, names or
                                   descriptions with a control character, and push buttons
                                   named for the pictures with one action each are exposed
Exits with 77 when the accessibility libraries are missing, 1 when something is not found."""
import sys
import time

from atspi_common import Atspi, application, find


def wait_for(pid, role, name):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        app = application(pid)
        found = find(app, role, name) if app is not None else None
        if found is not None:
            return found
        time.sleep(0.2)
    print("not found: %s of %d" % (name, pid), file=sys.stderr)
    sys.exit(1)


def select(pid, names):
    listing = wait_for(pid, Atspi.Role.LIST, "Dateien")
    selection = listing.get_selection_iface()
    if selection is None:
        print("the list offers no Selection interface", file=sys.stderr)
        return 1
    selection.clear_selection()
    for i in range(listing.get_child_count()):
        if listing.get_child_at_index(i).get_name() in names:
            selection.select_child(i)
    print(selection.get_n_selected_children())
    return 0


def press(pid, name):
    button = wait_for(pid, Atspi.Role.PUSH_BUTTON, name)
    action = button.get_action_iface()
    if action is None or action.get_n_actions() != 1:
        print("%s has not one action" % name, file=sys.stderr)
        return 1
    action.do_action(0)
    print(button.get_name())
    return 0


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    if node.get_role() == Atspi.Role.LIST:
        return
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def survey(pid):
    wait_for(pid, Atspi.Role.LIST, "Dateien")
    panel = combos = control = pictures = 0
    for node in walk(application(pid)):
        role, name, description = node.get_role(), node.get_name() or "", node.get_description() or ""
        if any(ord(c) < 32 or ord(c) == 127 for c in name + description):
            control += 1
        if role == Atspi.Role.PANEL and name == "Schaltflächen":
            panel += 1
        if role == Atspi.Role.COMBO_BOX:
            combos += 1
        if role == Atspi.Role.PUSH_BUTTON and name in ("Datei umbenennen", "Datei löschen"):
            action = node.get_action_iface()
            if action is not None and action.get_n_actions() == 1:
                pictures += 1
    print(panel, combos, control, pictures)
    return 0


def main():
    pid, command = int(sys.argv[1]), sys.argv[2]
    if command == "select":
        return select(pid, set(sys.argv[3:]))
    if command == "press":
        return press(pid, sys.argv[3])
    return survey(pid)


sys.exit(main())
