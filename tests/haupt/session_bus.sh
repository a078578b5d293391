#!/bin/sh
# session_bus.sh COMMAND...: runs COMMAND with a D-Bus session bus of its own and the
# accessibility bus started on it, as a desktop session has them; both end afterwards. The
# runtime folder is a fresh one too, so that two runs at once do not share a bus socket.
set -eu
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR="$runtime"
info=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
DBUS_SESSION_BUS_ADDRESS=$(printf '%s\n' "$info" | sed -n 1p)
bus=$(printf '%s\n' "$info" | sed -n 2p)
export DBUS_SESSION_BUS_ADDRESS
trap 'kill "$bus" 2>/dev/null || true; sleep 0.2; rm -rf "$runtime"' EXIT
# A program finds the accessibility bus only once its launcher runs; asking for it starts it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
"$@"
