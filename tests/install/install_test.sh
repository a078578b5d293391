#!/usr/bin/env bash
# The installed program as an ordinary user would meet it: installed into a prefix that user
# may not write, started and ended, its settings found in the user's configuration folder.
# Usage: install_test.sh <build folder> <desktop entry name> <version>
set -euo pipefail
build=$1
id=$2
version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in setpriv desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to run the program as another user"; exit 77; }

work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

# The layout.
expected=(bin/zimro share/zimro/ZIMRO.HLP "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
          share/man/man1/zimro.1.gz share/man/de/man1/zimro.1.gz "share/icons/hicolor/scalable/apps/$id.svg"
          share/doc/zimro/copyright)
for size in 16 22 24 32 48 64 128 256; do
  png=share/icons/hicolor/${size}x${size}/apps/$id.png
  expected+=("$png")
  file -b "$prefix/$png" | grep -q "PNG image data, $size x $size," || fail "$png is not a $size x $size PNG"
done
for f in "${expected[@]}"; do [ -f "$prefix/$f" ] || fail "$f is not installed"; done
[ -x "$prefix/bin/zimro" ] || fail "bin/zimro is not executable"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
# What a user reads names nothing the project does not have: no address made up for an example.
for f in "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"; do
  ! grep -Eiq 'example\.(org|com|net)' "$prefix/$f" || fail "$f holds a placeholder address"
done
# Each man page in its language: the English one says the program speaks German.
for page in share/man/man1/zimro.1.gz share/man/de/man1/zimro.1.gz; do
  ! zcat "$prefix/$page" | grep -Eiq 'example\.(org|com|net)|https?://' || fail "$page names an address"
done
zcat "$prefix/share/man/man1/zimro.1.gz" | grep -q '^\.SH DESCRIPTION' || fail "the English man page"
zcat "$prefix/share/man/man1/zimro.1.gz" | grep -q 'are in German' || fail "the English man page does not say the program is German"
zcat "$prefix/share/man/de/man1/zimro.1.gz" | grep -q '^\.SH BESCHREIBUNG' || fail "the German man page"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"

# An unprivileged user with a home of its own and no display, the sanitizers' settings kept.
home_for() { mkdir -p "$work/$1"; chown nobody:nogroup "$work/$1"; echo "$work/$1"; }
nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
environment() {
  printf '%s\n' HOME="$1" PATH=/usr/bin:/bin LANG=C.UTF-8 SDL_AUDIODRIVER=dummy
  local name
  for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!name:-}" ] || printf '%s\n' "$name=${!name}"
  done
}
as_nobody() {
  local home=$1; shift
  local -a vars
  mapfile -t vars < <(environment "$home")
  "${nobody[@]}" env -i "${vars[@]}" "$@"
}

# Starts the program, waits until its window is set up (it lists the home folder, which it then
# makes its current folder) and ends it as a logout does: SIGTERM takes the ordinary way out.
# user: nobody (the default) or root.
start_and_end() {
  local home=$1 program=$2 user=${3:-nobody}
  local -a vars run=("${nobody[@]}")
  [ "$user" = nobody ] || run=()
  mapfile -t vars < <(environment "$home")
  "${run[@]}" env -i "${vars[@]}" QT_QPA_PLATFORM=offscreen "$program" 2>"$work/stderr" &
  pid=$!
  local waited=0
  until [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$home" ]; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/stderr" >&2; fail "$program ended before its window was ready"; }
    sleep 0.1
    waited=$((waited + 1))
    [ $waited -lt 600 ] || { kill -KILL "$pid"; fail "$program did not start within a minute"; }
  done
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ $status -eq 0 ] || { cat "$work/stderr" >&2; fail "$program ended with status $status"; }
}

keys() { grep -oE '^(ZIMRO_Top|ZIMRO_Left|ZIMRO_Height|ZIMRO_Width|AnAus)=' "$1" | sort | tr -d '\n'; }
all_keys="AnAus=ZIMRO_Height=ZIMRO_Left=ZIMRO_Top=ZIMRO_Width="
nothing_beside() { [ -z "$(find "$prefix" -name ZIMRO.INI)" ] || fail "a settings file was written into the prefix"; }

# The command line needs no display.
home=$(home_for user)
[ "$(as_nobody "$home" "$prefix/bin/zimro" --version)" = "ZIMRO UXE $version" ] || fail "--version"
status=0
as_nobody "$home" "$prefix/bin/zimro" --bunt >"$work/out" 2>"$work/err" || status=$?
[ $status -eq 2 ] && [ ! -s "$work/out" ] && grep -q "Unbekannte Option „--bunt“" "$work/err" || fail "an unknown option"

# First start: the settings go to the user's configuration folder, created for the user alone.
start_and_end "$home" "$prefix/bin/zimro"
mine=$home/.config/zimro/ZIMRO.INI
[ -f "$mine" ] || fail "no settings in the user's configuration folder"
[ "$(keys "$mine")" = "$all_keys" ] || fail "the user's settings lack keys: $(cat "$mine")"
[ "$(stat -c %a "$home/.config/zimro")" = 700 ] || fail "the configuration folder is open to others"
nothing_beside

# Second start: the stored values are read (and so written back as they were).
printf '[WinPos]\r\nZIMRO_Top=77\r\nZIMRO_Left=66\r\nZIMRO_Height=333\r\nZIMRO_Width=700\r\n[Ton]\r\nAnAus=1\r\n' >"$mine"
before=$(cat "$mine")
start_and_end "$home" "$prefix/bin/zimro"
[ "$(cat "$mine")" = "$before" ] || fail "the second start did not read the settings back: $(cat "$mine")"
nothing_beside

# An administrator's file beside the executable is the default of a user without a file.
printf '[Ton]\r\nAnAus=1\r\n' >"$prefix/bin/ZIMRO.INI"
home=$(home_for newcomer)
start_and_end "$home" "$prefix/bin/zimro"
grep -q '^AnAus=1' "$home/.config/zimro/ZIMRO.INI" || fail "the administrator's default was not taken"
[ "$(cat "$prefix/bin/ZIMRO.INI")" = "$(printf '[Ton]\r\nAnAus=1\r')" ] || fail "the administrator's file changed"
rm "$prefix/bin/ZIMRO.INI"

# Root, who could write into bin/, gets a file of its own too.
home=$work/root-home
mkdir -p "$home"
start_and_end "$home" "$prefix/bin/zimro" root
[ "$(keys "$home/.config/zimro/ZIMRO.INI")" = "$all_keys" ] || fail "root's settings are not in its own folder"
nothing_beside

# A copy unpacked into a folder of the user's own keeps its settings beside itself.
copy=$(home_for copy)
cp "$prefix/bin/zimro" "$prefix/share/zimro/ZIMRO.HLP" "$copy/"
chown nobody:nogroup "$copy"/*
home=$(home_for portable)
start_and_end "$home" "$copy/zimro"
[ "$(keys "$copy/ZIMRO.INI")" = "$all_keys" ] || fail "the copy did not keep its settings beside itself"
[ ! -e "$home/.config/zimro" ] || fail "the copy wrote into the user's configuration folder"

# The copy's settings file as the user's own dangling link: the file it names is made, the link stays.
rm "$copy/ZIMRO.INI"
mkdir "$copy/kept" && chown nobody:nogroup "$copy/kept"
setpriv --reuid=nobody --regid=nogroup --clear-groups ln -s kept/zimro.ini "$copy/ZIMRO.INI"
start_and_end "$home" "$copy/zimro"
[ -L "$copy/ZIMRO.INI" ] || fail "the link was replaced"
[ "$(keys "$copy/kept/zimro.ini")" = "$all_keys" ] || fail "the link's target was not made"

# A copy in a folder every user may write (1777): nobody plants ZIMRO.INI there as a link to a
# file of root's. Root's settings go to root's own folder and root's file stays as it was; nobody's
# go to nobody's folder too, since anyone could put a file or link in their place beside the copy.
shared=$work/shared
mkdir -m 1777 "$shared"
cp "$prefix/bin/zimro" "$shared/"
secret=$work/root-secret
printf 'root only\n' >"$secret"
setpriv --reuid=nobody --regid=nogroup --clear-groups ln -s "$secret" "$shared/ZIMRO.INI"
home=$work/root-shared
mkdir -p "$home"
start_and_end "$home" "$shared/zimro" root
[ "$(cat "$secret")" = "root only" ] || fail "root's file was written through a planted link"
[ "$(keys "$home/.config/zimro/ZIMRO.INI")" = "$all_keys" ] || fail "root's settings are not in its own folder"
rm "$shared/ZIMRO.INI"
home=$(home_for shared-user)
start_and_end "$home" "$shared/zimro"
[ "$(keys "$home/.config/zimro/ZIMRO.INI")" = "$all_keys" ] || fail "nobody's settings are not in its own folder"
[ ! -e "$shared/ZIMRO.INI" ] || fail "settings were written into a folder every user may write"
echo "install test passed"
