"""What the AT-SPI scripts share: the accessibility libraries (a script exits with 77 where
they are missing), a running program found by its process id, and an object of a role found
by its name."""
import sys

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
except (ImportError, ValueError):
    sys.exit(77)

# Entries hold nothing else; looking through them would only take long.
_CONTAINERS_OF_ENTRIES = (Atspi.Role.LIST, Atspi.Role.TREE, Atspi.Role.TREE_TABLE, Atspi.Role.TABLE)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(node, role, name, depth=0):
    if node is None or depth > 40:
        return None
    if node.get_role() == role and node.get_name() == name:
        return node
    if node.get_role() in _CONTAINERS_OF_ENTRIES:
        return None
    for i in range(node.get_child_count()):
        found = find(node.get_child_at_index(i), role, name, depth + 1)
        if found is not None:
            return found
    return None
