#!/usr/bin/env bash
# Makes PNG screenshots of the main window and the info window of a built program under a
# virtual X server:  tools/screenshot.sh [build folder] [output folder] [scale in percent]
# At a scale other than 100 the pictures are named screenshot-main-<scale>.png and so on.
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-docs}")
scale=${3:-100}

if [ "${ZIMRO_SCREENSHOT_INSIDE:-}" != 1 ]; then
  size="$((1024 * scale / 100))x$((768 * scale / 100))x24"
  ZIMRO_SCREENSHOT_INSIDE=1 exec xvfb-run -a -s "-screen 0 $size -noreset" "$0" "$build" "$out" "$scale"
fi

suffix=""
[ "$scale" = 100 ] || suffix="-$scale"
mkdir -p "$out"
demo=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$demo"' EXIT
# A home folder with a few photos, so that the tree and the list show something.
mkdir -p "$demo/Bilder/Urlaub" "$demo/Dokumente" "$demo/Musik"
for f in IMG_0412.jpg IMG_0413.jpg IMG_0414.jpg IMG_0415.jpg notizen.txt; do
  : > "$demo/$f"
done

# A German desktop: the date prefix in its short format; Qt's scale as a desktop sets it.
HOME="$demo" LC_ALL=de_DE.UTF-8 QT_SCALE_FACTOR="$(awk "BEGIN { print $scale / 100 }")" "$build/zimro" &
pid=$!
win=$(xdotool search --sync --name "ZIMRO UXE")
sleep 1.5
import -window "$win" "$out/screenshot-main$suffix.png"

# The info button: the eighth button of the column at the right edge, 650 px across and
# 212 px down the client area, which fills the window below the menu bar (at 100 %).
eval "$(xdotool getwindowgeometry --shell "$win")"
client_top=$((Y + HEIGHT - 260 * scale / 100))
xdotool mousemove $((X + 650 * scale / 100)) $((client_top + 212 * scale / 100)) sleep 0.2 click 1
info=$(xdotool search --sync --name "ZIMRO Info")
sleep 1
import -window "$info" "$out/screenshot-info$suffix.png"
echo "screenshots in $out"
