#!/bin/sh
# own_xserver.sh [--screen WxHxDEPTH] COMMAND...: runs COMMAND on a virtual X server of its own
# (1280x1024x24 unless given) that ends with it. Xvfb picks a free display itself (-displayfd), so tests started at the same time, in
# this build or another, never meet on one display, as they can with xvfb-run -a. It never
# resets: a reset after the last client left refuses whoever connects in that moment.
set -eu
screen=1280x1024x24
if [ "${1:-}" = --screen ]; then
  screen=$2
  shift 2
fi
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -noreset -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT
tries=0
until [ -s "$dir/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.05
done
DISPLAY=:$(head -n 1 "$dir/display")
export DISPLAY
set +e
"$@"
status=$?
exit "$status"
