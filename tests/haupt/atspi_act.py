#!/usr/bin/python3
"""Acts on a running program over the accessibility bus (AT-SPI), as a screen reader does:
  atspi_act.py PID select NAME...  marks exactly these entries of the list "Dateien" through its
                                   Selection interface; prints the number of marked entries
  atspi_act.py PID press NAME      does the one action of the push button NAME; prints its name
  atspi_act.py PID answer BUTTON DIALOG ANSWER [FIELD TEXT]
                                   as one client with one thread: presses BUTTON, waits for the
                                   box DIALOG, sets its text field FIELD to TEXT where given and
                                   presses its button ANSWER; prints the seconds each press took
                                   to return, then the box's labels, one line each
  atspi_act.py PID write NAME TEXT tries every way of the EditableText interface on the text
                                   field NAME; prints per way the answer ("ok" or the D-Bus
                                   error) and the field's text afterwards, then its interfaces
  atspi_act.py PID value NAME      tries to act on the progress bar NAME and to set its value;
                                   prints its interfaces, the answer to each try, its value
  atspi_act.py PID badselect       calls the list's Selection with arguments of other types and
                                   numbers; prints the answer to each, then the marked entries
  atspi_act.py PID malformed       sends calls that Qt's bridge alone would end or hang the program
                                   on; prints the answer to each, then the list's name
  atspi_act.py PID names           prints the names of the list's entries as a JSON list
  atspi_act.py PID survey          prints "panel combo control pictures": whether the panel
                                   "Schaltflächen" is there, how many combo boxes, names or
                                   descriptions with a control character (the list's entries
                                   among them), and push buttons named for the pictures with one
                                   action each are exposed
Exits with 77 when the accessibility libraries are missing, 1 when something is not found."""
import json
import sys
import time

from atspi_common import Atspi, GLib, application, find, raw_call

SELECTION = "org.a11y.atspi.Selection"
PROPERTIES = "org.freedesktop.DBus.Properties"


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


def only_action(button):
    action = button.get_action_iface()
    if action is None or action.get_n_actions() != 1:
        print("%s has not one action" % button.get_name(), file=sys.stderr)
        sys.exit(1)
    return action


def press(pid, name):
    button = wait_for(pid, Atspi.Role.PUSH_BUTTON, name)
    only_action(button).do_action(0)
    print(button.get_name())
    return 0


def seconds_to_press(button):
    """Does the button's press action; how long the call took to return."""
    action = button.get_action_iface()
    names = [action.get_action_name(i) for i in range(action.get_n_actions())]
    start = time.monotonic()
    action.do_action(names.index("Press"))
    return time.monotonic() - start


def answer(pid, button, dialog, answer_name, field=None, text=None):
    print("%.3f" % seconds_to_press(wait_for(pid, Atspi.Role.PUSH_BUTTON, button)))
    box = wait_for(pid, Atspi.Role.DIALOG, dialog)
    labels = [node.get_name() for node in walk(box) if node.get_role() == Atspi.Role.LABEL]
    if field is not None:
        find(box, Atspi.Role.TEXT, field).get_editable_text_iface().set_text_contents(text)
    reply = find(box, Atspi.Role.PUSH_BUTTON, answer_name)
    if reply is None:
        print("no button %s in %s" % (answer_name, dialog), file=sys.stderr)
        return 1
    print("%.3f" % seconds_to_press(reply))
    for label in labels:
        print(label)
    return 0


def write(pid, name, text):
    field = wait_for(pid, Atspi.Role.TEXT, name)
    ways = [("SetTextContents", "s", [text]), ("InsertText", "isi", [0, text, len(text)]),
            ("DeleteText", "ii", [0, 2]), ("CutText", "ii", [0, 2]), ("PasteText", "i", [0])]
    for member, signature, args in ways:
        error, _ = raw_call(field, "org.a11y.atspi.EditableText", member, signature, args)
        print(member, error, field.get_text_iface().get_text(0, -1))
    print(" ".join(field.get_interfaces()))
    return 0


def value(pid, name):
    bar = wait_for(pid, Atspi.Role.PROGRESS_BAR, name)
    print(" ".join(bar.get_interfaces()))
    tries = [("org.a11y.atspi.Action", "DoAction", "i", [0]),
             (PROPERTIES, "Get", "ss", ["org.a11y.atspi.Action", "NActions"]),
             (PROPERTIES, "Set", "ssv", ["org.a11y.atspi.Value", "CurrentValue", GLib.Variant("d", 500.0)]),
             ("org.a11y.atspi.Value", "SetCurrentValue", "d", [500.0])]
    for interface, member, signature, args in tries:
        print(member, raw_call(bar, interface, member, signature, args)[0])
    print("%g" % bar.get_value_iface().get_current_value())
    return 0


def bad_selection(pid):
    listing = wait_for(pid, Atspi.Role.LIST, "Dateien")
    calls = [("SelectChild", "s", ["1"]), ("SelectChild", "d", [1.0]), ("SelectChild", "x", [1]),
             ("SelectChild", "ii", [1, 2]), ("SelectChild", "u", [1]), ("SelectChild", "", []),
             ("DeselectChild", "s", ["0"]), ("IsChildSelected", "b", [True]),
             ("GetSelectedChild", "n", [0]), ("SelectAll", "i", [0])]
    for member, signature, args in calls:
        print(member, signature or "-", raw_call(listing, SELECTION, member, signature, args)[0])
    print("marked", listing.get_selection_iface().get_n_selected_children())
    return 0


def malformed(pid):
    listing = wait_for(pid, Atspi.Role.LIST, "Dateien")
    slider = wait_for(pid, Atspi.Role.SLIDER, "Nummer")
    prefix = wait_for(pid, Atspi.Role.TEXT, "Präfix")
    calls = [(listing, PROPERTIES, "Get", "", []), (listing, "org.a11y.atspi.Accessible", "GetChildAtIndex", "", []),
             (listing, "org.a11y.atspi.Action", "DoAction", "", []),
             (slider, "org.a11y.atspi.Value", "SetCurrentValue", "", []),
             (listing, "org.a11y.atspi.Table", "IsSelected", "ii", [2 ** 31 - 1, 0]),
             (prefix, "org.a11y.atspi.Text", "GetRangeExtents", "iiu", [-2 ** 31, -1, 0]),
             (prefix, "org.a11y.atspi.EditableText", "InsertText", "isi", [0, "x", 2 ** 31 - 1])]
    for node, interface, member, signature, args in calls:
        print(member, raw_call(node, interface, member, signature, args)[0])
    print(listing.get_name())
    return 0


def entry_names(pid):
    listing = wait_for(pid, Atspi.Role.LIST, "Dateien")
    print(json.dumps([listing.get_child_at_index(i).get_name() for i in range(listing.get_child_count())]))
    return 0


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if node.get_role() == Atspi.Role.LIST:
            yield child  # an entry holds nothing
        else:
            yield from walk(child, depth + 1)


def survey(pid):
    wait_for(pid, Atspi.Role.LIST, "Dateien")
    panel = combos = control = pictures = 0
    for node in walk(application(pid)):
        role, name, description = node.get_role(), node.get_name() or "", node.get_description() or ""
        if any(ord(c) < 32 or 127 <= ord(c) < 160 for c in name + description):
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
    pid, command, rest = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    commands = {
        "select": lambda: select(pid, set(rest)),
        "press": lambda: press(pid, rest[0]),
        "answer": lambda: answer(pid, *rest),
        "write": lambda: write(pid, *rest),
        "value": lambda: value(pid, rest[0]),
        "badselect": lambda: bad_selection(pid),
        "malformed": lambda: malformed(pid),
        "names": lambda: entry_names(pid),
    }
    return commands.get(command, lambda: survey(pid))()


sys.exit(main())
