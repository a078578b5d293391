#!/bin/sh
# Prepares a folder on Wine's drive C from the Linux side, runs the Windows rename test on it
# (batch_wine_test.exe, given as $1, under the Wine of $2) and checks the disk from here again:
# three files renamed into the series except the one whose new name stood there already, which
# is neither renamed nor overwritten.
set -eu
exe=$1 wine=$2
folder=$WINEPREFIX/drive_c/zimro-batch
rm -rf "$folder" && mkdir -p "$folder"
printf A >"$folder/a.jpg"
printf B >"$folder/b.jpg"
printf C >"$folder/c.jpg"
printf OLD >"$folder/Serie-00002.jpg"
ZIMRO_BATCH_FOLDER='C:\zimro-batch' "$wine" "$exe"

fail=0
expect() {
  if [ "$(cat "$folder/$1" 2>/dev/null)" != "$2" ]; then
    echo "on disk: $1 should hold \"$2\", holds \"$(cat "$folder/$1" 2>/dev/null || echo '(missing)')\"" >&2
    fail=1
  fi
}
expect Serie-00001.jpg A
expect Serie-00002.jpg OLD
expect b.jpg B
expect Serie-00003.jpg C
[ "$(ls "$folder" | wc -l)" -eq 4 ] || { echo "on disk: $(ls "$folder")" >&2; fail=1; }
rm -rf "$folder"
exit $fail
