#!/usr/bin/python3
"""Acts on the folder tree "Ordner" of a running program over the accessibility bus (AT-SPI), as
a screen reader does, one step after the other in one thread:
  atspi_tree.py PID STEP...
  toggle NAME   does the action "Toggle" of the entry NAME and waits until it has opened or closed
  press NAME    does the action "Press" of the entry NAME
  answer        waits for a push button "OK", prints the texts of its window, one per line, and
                presses it
  rows          prints one line per entry shown: its name, a tab and its states, each a letter:
                e expandable, x expanded, s selected, f focused
Every step waits up to ten seconds for what it needs. Exits with 77 when the accessibility
libraries are missing, 1 when something is not found or does not happen in time."""
import sys
import time

from atspi_common import Atspi, application, find

STATES = (("e", Atspi.StateType.EXPANDABLE), ("x", Atspi.StateType.EXPANDED),
          ("s", Atspi.StateType.SELECTED), ("f", Atspi.StateType.FOCUSED))


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def wait_until(what):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        found = what()
        if found:
            return found
        time.sleep(0.1)
    return None


def entries(tree):
    # Fresh each time: the rows change as entries open and close.
    tree.clear_cache()
    shown = [tree.get_child_at_index(i) for i in range(tree.get_child_count())]
    # Qt's bridge calls tree items table cells.
    return [e for e in shown if e is not None and e.get_role() in (Atspi.Role.TREE_ITEM, Atspi.Role.TABLE_CELL)]


def entry(tree, name):
    found = wait_until(lambda: next((e for e in entries(tree) if e.get_name() == name), None))
    return found or fail("no entry %s among %s" % (name, [e.get_name() for e in entries(tree)]))


def states(node):
    node.clear_cache()
    held = node.get_state_set()
    return "".join(letter for letter, state in STATES if held.contains(state))


def act(node, name):
    action = node.get_action_iface()
    for i in range(action.get_n_actions() if action is not None else 0):
        if action.get_action_name(i) == name:
            action.do_action(i)
            return
    fail("%s has no action %s" % (node.get_name(), name))


def toggle(tree, name):
    cell = entry(tree, name)
    was = "x" in states(cell)
    act(cell, "Toggle")
    wait_until(lambda: ("x" in states(cell)) != was) or fail(name + " did not open or close")


def window_of(node):
    while node.get_parent() is not None and node.get_parent().get_role() != Atspi.Role.APPLICATION:
        node = node.get_parent()
    return node


def texts(node, depth=0):
    if node is None or depth > 20:
        return []
    own = [node.get_name()] if node.get_role() == Atspi.Role.LABEL and node.get_name() else []
    return own + [t for i in range(node.get_child_count()) for t in texts(node.get_child_at_index(i), depth + 1)]


def answer(pid):
    button = wait_until(lambda: find(application(pid), Atspi.Role.PUSH_BUTTON, "OK")) or fail("no box with OK")
    for text in texts(window_of(button)):
        print(text)
    act(button, "Press")


def main():
    pid, steps = int(sys.argv[1]), sys.argv[2:]
    tree = wait_until(lambda: find(application(pid), Atspi.Role.TREE, "Ordner")) or fail("no tree Ordner")
    while steps:
        step = steps.pop(0)
        if step == "toggle":
            toggle(tree, steps.pop(0))
        elif step == "press":
            act(entry(tree, steps.pop(0)), "Press")
        elif step == "answer":
            answer(pid)
        elif step == "rows":
            for cell in entries(tree):
                print("%s\t%s" % (cell.get_name(), states(cell)))
        else:
            fail("no such step: " + step)
    return 0


sys.exit(main())
