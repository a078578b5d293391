#!/usr/bin/env bash
# A PNG screenshot of the Windows program's main window, title bar and frame included, under Wine
# inside a virtual X server:
#   tools/windows/screenshot.sh [build folder] [output file]
# The build folder is one ./test-windows.sh made (its Wine prefix included). The window runs on a
# Wine desktop of its own, where Wine draws the frame as Windows would; the picture is the window
# cut out of that desktop.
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
shot=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$shot" "$demo" "$WINEPREFIX/drive_c/ZIMRO" "$WINEPREFIX"/drive_c/{IMG_*.jpg,notizen.txt}' EXIT
# Wine's own locale (English): the date prefix in its short format.
(cd "$WINEPREFIX/drive_c/ZIMRO" &&
   "$ZIMRO_WINE" explorer /desktop=ZIMRO,800x420 zimro.exe >/dev/null 2>&1 &)
desktop=$(xdotool search --sync --name "ZIMRO - Wine desktop" | head -1)
# The window is drawn once the desktop, cut to what differs from its background, is as large
# as the window; then a moment more for the list and the pictures.
for _ in $(seq 100); do
  import -window "$desktop" "$shot/desktop.png"
  convert "$shot/desktop.png" -trim +repage "$shot/window.png" 2>/dev/null
  [ "$(identify -format %w "$shot/window.png")" -ge 600 ] && break
  sleep 0.2
done
sleep 2
import -window "$desktop" "$shot/desktop.png"
mkdir -p "$(dirname "$out")"
convert "$shot/desktop.png" -trim +repage "$out"
echo "screenshot in $out"
