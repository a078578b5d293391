#!/usr/bin/env bash
# A PNG screenshot of the Windows program's main window under Wine inside a virtual X server:
#   tools/windows/screenshot.sh [build folder] [output file]
# The build folder is one ./test-windows.sh made (its Wine prefix included).
set -euo pipefail
build=$(realpath "${1:-build-windows}")
out=$(realpath -m "${2:-docs/screenshot-windows.png}")
source "$(dirname "$0")/setup.sh"

if [ "${ZIMRO_SCREENSHOT_INSIDE:-}" != 1 ]; then
  ZIMRO_SCREENSHOT_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$build" "$out"
fi

zimro_windows_wine "$build/wineprefix"
# A copy of its own beside a few photos on drive C, so that the tree and the list show something.
demo=$WINEPREFIX/drive_c/Fotos
rm -rf "$demo" && mkdir -p "$demo/Urlaub" "$WINEPREFIX/drive_c/ZIMRO"
for f in IMG_0412.jpg IMG_0413.jpg IMG_0414.jpg IMG_0415.jpg notizen.txt; do : > "$WINEPREFIX/drive_c/$f"; done
cp "$build/zimro.exe" "$WINEPREFIX/drive_c/ZIMRO/"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$demo" "$WINEPREFIX/drive_c/ZIMRO" "$WINEPREFIX"/drive_c/{IMG_*.jpg,notizen.txt}' EXIT
# Wine's own locale (English): the date prefix in its short format.
(cd "$WINEPREFIX/drive_c/ZIMRO" && "$ZIMRO_WINE" zimro.exe >/dev/null 2>&1 &)
win=$(xdotool search --sync --name "Zimro")
sleep 3
mkdir -p "$(dirname "$out")"
import -window "$win" "$out"
echo "screenshot in $out"
