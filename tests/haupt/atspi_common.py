"""What the AT-SPI scripts share: the accessibility libraries (a script exits with 77 where
they are missing), a running program found by its process id, an object of a role found by its
name, and a call sent to an object as it is given, past the checks of the accessibility library."""
import sys

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, Gio, GLib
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


_bus = None


def raw_call(node, interface, member, signature, args):
    """Calls member of interface on node with exactly these arguments; returns the D-Bus
    error's name, or "ok" with the answer."""
    global _bus
    if _bus is None:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType.new("(s)"), 0, -1, None).unpack()[0]
        _bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
    parameters = GLib.Variant("(%s)" % signature, tuple(args)) if signature else None
    try:
        answer = _bus.call_sync(node.app.bus_name, node.path, interface, member, parameters, None, 0, 5000, None)
        return "ok", answer.unpack() if answer is not None else ()
    except GLib.Error as error:
        return Gio.DBusError.get_remote_error(error) or error.message, None
