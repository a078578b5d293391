#!/usr/bin/python3
"""Looks at a list of a running program over the accessibility bus (AT-SPI), as a screen reader
does: atspi_list.py PID LIST ENTRY prints the entry's place on screen and its states as
"x y width height selected focused" (1 or 0 each), or the names of the list's entries when
ENTRY is "-", one per line. Exits with 77 when the accessibility libraries are missing, 1 when
the program, the list or the entry cannot be found within ten seconds."""
import sys
import time

from atspi_common import Atspi, application, find


def entries(listing):
    return [listing.get_child_at_index(i) for i in range(listing.get_child_count())]


def main():
    pid, list_name, entry_name = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        app = application(pid)
        listing = find(app, Atspi.Role.LIST, list_name) if app is not None else None
        if listing is not None:
            if entry_name == "-":
                for entry in entries(listing):
                    print(entry.get_name())
                return 0
            for entry in entries(listing):
                if entry.get_role() == Atspi.Role.LIST_ITEM and entry.get_name() == entry_name:
                    box = entry.get_extents(Atspi.CoordType.SCREEN)
                    states = entry.get_state_set()
                    print(box.x, box.y, box.width, box.height,
                          int(states.contains(Atspi.StateType.SELECTED)),
                          int(states.contains(Atspi.StateType.FOCUSED)))
                    return 0
        time.sleep(0.2)
    print("not found: %s in %s of %d" % (entry_name, list_name, pid), file=sys.stderr)
    return 1


sys.exit(main())
