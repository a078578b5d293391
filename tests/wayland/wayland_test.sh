#!/usr/bin/env bash
# The program as a client of a real Wayland compositor: weston headless (pixman renderer) with
# its own runtime folder and socket. The program, started and ended by SIGTERM, keeps the
# stored position (the compositor places its window and tells it nothing) and names its
# desktop entry; then the in-process test shows a bubble and both dialogs and takes
# screenshots into <screenshots>.
# Usage: wayland_test.sh <program> <client test> <screenshots> <desktop entry name>
set -euo pipefail
program=$1
client=$2
shots=$3
id=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v weston >/dev/null || { echo "SKIP: weston is missing (Debian package weston)"; exit 77; }
command -v weston-screenshooter >/dev/null || { echo "SKIP: weston-screenshooter is missing"; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null \
  || { echo "SKIP: Qt's Wayland platform is missing (Debian package qt6-wayland)"; exit 77; }

work=$(mktemp -d)
weston_pid= pid=
cleanup() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  [ -z "$weston_pid" ] || { kill -TERM "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=wayland-zimro-test
unset DISPLAY
weston --backend=headless-backend.so --use-pixman --no-config --idle-time=0 --debug \
  --socket="$WAYLAND_DISPLAY" --width=1280 --height=1024 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$work/weston.log" >&2; fail "weston did not start"; }

# A copy of the program in a folder of its own keeps its settings beside itself.
copy=$work/copy home=$work/home
mkdir -p "$copy" "$home"
cp "$program" "$copy/zimro"

# Starts the copy, waits until the compositor has shown its window, ends it with SIGTERM.
run_and_end() {
  HOME=$home QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy WAYLAND_DEBUG=client "$copy/zimro" 2>"$work/client.log" &
  pid=$!
  local waited=0
  until [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$home" ] && grep -q 'xdg_surface@[0-9]*\.configure' "$work/client.log"; do
    kill -0 "$pid" 2>/dev/null || { tail -20 "$work/client.log" >&2; fail "the program ended on its own"; }
    sleep 0.1
    waited=$((waited + 1))
    [ $waited -lt 300 ] || fail "the window did not show within 30 seconds"
  done
  sleep 0.5
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ $status -eq 0 ] || { grep -v '^\[' "$work/client.log" | tail -40 >&2; fail "the program ended with status $status"; }
}
value() { sed -n "s/^$1=\([-0-9]*\).*/\1/p" "$copy/ZIMRO.INI"; }

run_and_end
grep -q "set_app_id(\"$id\")" "$work/client.log" || fail "the window does not name the desktop entry $id"
[ "$(value ZIMRO_Top),$(value ZIMRO_Left),$(value ZIMRO_Height),$(value ZIMRO_Width)" = "45,4,306,675" ] \
  || fail "first run: $(cat "$copy/ZIMRO.INI")"

printf '[WinPos]\r\nZIMRO_Top=100\r\nZIMRO_Left=200\r\nZIMRO_Height=350\r\nZIMRO_Width=700\r\n[Ton]\r\nAnAus=1\r\n' >"$copy/ZIMRO.INI"
run_and_end
[ "$(value ZIMRO_Top),$(value ZIMRO_Left),$(value ZIMRO_Height),$(value ZIMRO_Width),$(value AnAus)" = "100,200,350,700,1" ] \
  || fail "the stored placement was not kept: $(cat "$copy/ZIMRO.INI")"

mkdir -p "$shots"
ZIMRO_SCREENSHOTS=$shots QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy "$client"
echo "wayland test passed; screenshots in $shots"
