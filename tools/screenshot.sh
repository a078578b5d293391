#!/usr/bin/env bash
# Makes PNG screenshots of the main window and the info window of a built program under a
# virtual X server:  tools/screenshot.sh [build folder] [output folder]
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-docs}")

if [ "${ZIMRO_SCREENSHOT_INSIDE:-}" != 1 ]; then
  ZIMRO_SCREENSHOT_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$out"
fi

mkdir -p "$out"
demo=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$demo"' EXIT
# A home folder with a few photos, so that the tree and the list show something.
mkdir -p "$demo/Bilder/Urlaub" "$demo/Dokumente" "$demo/Musik"
for f in IMG_0412.jpg IMG_0413.jpg IMG_0414.jpg IMG_0415.jpg notizen.txt; do
  : > "$demo/$f"
done

# A German desktop: the date prefix in its short format.
HOME="$demo" LC_ALL=de_DE.UTF-8 "$build/zimro" &
pid=$!
win=$(xdotool search --sync --name "ZIMRO UXE")
sleep 1.5
import -window "$win" "$out/screenshot-main.png"

# The info button: the eighth button of the column at the right edge, 650 px across and
# 212 px down the client area, which fills the window below the menu bar.
eval "$(xdotool getwindowgeometry --shell "$win")"
client_top=$((Y + HEIGHT - 260))
xdotool mousemove $((X + 650)) $((client_top + 212)) sleep 0.2 click 1
info=$(xdotool search --sync --name "ZIMRO Info")
sleep 1
import -window "$info" "$out/screenshot-info.png"
echo "screenshots in $out"
