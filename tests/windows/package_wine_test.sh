#!/usr/bin/env bash
# The Windows packages under Wine, as an administrator and a user meet them. The installer, for
# each way of choosing its folder: installed silently over an older package it replaces, into
# the folder the first install was given unless the upgrade names another, and nowhere else;
# refused below itself; the program it installed started and ended with its settings in the
# user's own folder; removed again with nothing of its own left (files, folders, registry values,
# Start-menu entry, uninstall entry), a neighbour's file and the user's settings kept. Wine's menu
# builder wrote nothing into the host user's home. The portable ZIP: unpacked, started, its
# settings beside the executable.
# Usage: package_wine_test.sh <msi> <zip> <zimro.wxs> <folder wixl built the msi in> <wine> <version>
set -euo pipefail
msi=$1 zip=$2 wxs=$3 staged=$4 wine=$5 version=$6
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in wixl xdotool cmp; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
[ -f "$msi" ] || { echo "SKIP: no installer was built (wixl missing when configured)"; exit 77; }

work=$(mktemp -d)
touch "$work/started"
pid=
portable=
tools=
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null; rm -rf "$portable" "$tools" "$work"' EXIT

win() { "$wine" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
unix_path() { win winepath -u "$1"; }
folder_of() { unix_path "$(win cmd /c echo "%$1%")"; }
settings=$(folder_of LOCALAPPDATA)/zimro/ZIMRO.INI
# Wine puts a per-machine package's shortcuts into the user's menu; Windows into everyone's.
menus=("$(folder_of ProgramData)/Microsoft/Windows/Start Menu/Programs"
       "$(folder_of APPDATA)/Microsoft/Windows/Start Menu/Programs")
shortcuts() { find "${menus[@]}" -maxdepth 1 -iname 'ZIMRO.lnk' 2>/dev/null; }
remembered() { win reg query 'HKLM\Software\ZIMRO' /v InstallDir | awk -F'    ' '$2 == "InstallDir" { print $4 }'; }

# The uninstall entries named ZIMRO, one line each: product code, version, publisher.
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
entries() {
  win reg query "$uninstall_key" /s | awk -F'    ' '
    /^HKEY/ { if (name == "ZIMRO") print code, version, publisher; n = split($0, p, "\\"); code = p[n]; name = version = publisher = "" }
    $2 == "DisplayName" { name = $4 } $2 == "DisplayVersion" { version = $4 } $2 == "Publisher" { publisher = $4 }
    END { if (name == "ZIMRO") print code, version, publisher }'
}
# The form of a product code under Installer\Products: the first three groups reversed, the
# bytes of the rest swapped in pairs.
reverse() { local s=$1 r= i; for ((i = ${#s} - 1; i >= 0; i--)); do r+=${s:i:1}; done; printf %s "$r"; }
packed_code() {
  local g=${1//[\{\}-]/} r i
  r=$(reverse "${g:0:8}")$(reverse "${g:8:4}")$(reverse "${g:12:4}")
  for ((i = 16; i < 32; i += 2)); do r+=${g:i+1:1}${g:i:1}; done
  echo "$r"
}
msiexec() { local status=0; "$wine" msiexec "$@" /qn </dev/null >/dev/null 2>&1 || status=$?; return $status; }
# Installs a package, into the folder given if one is, silently or, as a double-click does, with
# its user interface (the package has no dialogs: it runs through without a question).
install() {
  local args=(/i "$1") status=0
  [ -z "$2" ] || args+=("INSTALLDIR=$2")
  if [ "${3:-}" = ui ]; then "$wine" msiexec "${args[@]}" </dev/null >/dev/null 2>&1 || status=$?; return $status; fi
  msiexec "${args[@]}"
}

# Starts a program and ends it as a click on the window's close box would (WM_CLOSE).
start_and_close() {
  local exe=$1
  "$wine" "$exe" </dev/null >/dev/null 2>"$work/stderr" &
  pid=$!
  # xdotool's --sync search ends with an X error when a window vanishes while it walks the tree;
  # asking again until the window is there rides over that.
  local tries=0
  until xdotool search --name 'ZIMRO UXE' >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt 600 ] || { cat "$work/stderr" >&2; fail "$exe showed no window"; }
    sleep 0.1
  done
  win taskkill /im zimro.exe >/dev/null
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    [ $waited -lt 300 ] || fail "$exe did not end within half a minute of WM_CLOSE"
  done
  wait "$pid" || fail "$exe ended with status $?"
  pid=
}

# A package left by an earlier run goes first, and the user's settings with it.
entries | while read -r code _; do msiexec /x "$code" || true; done
rm -f "$settings"

# An older package, built from the same source with a lower version and another help text.
mkdir "$work/old"
cp "$staged"/* "$work/old/"
echo "alte Hilfe" >"$work/old/ZIMRO.HLP"
(cd "$work/old" && wixl --arch x64 -D Version=0.1.0 -D VersionCeiling=0.1.1 -D Exe=zimro.exe \
   -D Help=ZIMRO.HLP -D Icon=zimro.ico -o "$work/old.msi" "$wxs" 2>/dev/null) || fail "wixl (the older package)"

# The folders a package may stand in, the chosen one in a folder that holds another program.
default='C:\Program Files\ZIMRO' chosen='C:\Tools\ZIMRO'
tools=$(unix_path 'C:\Tools')
rm -rf "$tools"
# The folder the older package is given, the one the upgrade is given, where both must go, and
# whether the upgrade runs with its user interface.
rounds=("||$default|" "$chosen||$chosen|" "$chosen||$chosen|ui" "|$chosen|$chosen|")
for round in "${rounds[@]}"; do
  IFS='|' read -r first upgrade expected ui <<<"$round"
  other=$default; [ "$expected" = "$default" ] && other=$chosen
  echo "installing into '${first:-the default}', upgrading into '${upgrade:-the default}' ${ui:+with its user interface}"
  mkdir -p "$tools" && echo "ein anderes Programm" >"$tools/anderes.txt"
  installed=$(unix_path "$expected")
  rm -f "$settings"

  install "$work/old.msi" "$first" || fail "the older package did not install"
  [ "$(entries | cut -d' ' -f2)" = 0.1.0 ] || fail "the older package's entry: $(entries)"

  # The package replaces it where it stood: one entry, one copy, one shortcut.
  install "$msi" "$upgrade" "$ui" || fail "msiexec /i $msi"
  [ "$(entries | wc -l)" -eq 1 ] || fail "not one uninstall entry after the upgrade: $(entries)"
  read -r code shown publisher < <(entries)
  [ "$shown" = "$version.0" ] && [ "$publisher" = "Das ZIMRO-Team" ] || fail "the uninstall entry: $(entries)"
  packed=$(packed_code "$code")
  icon=$(win reg query "HKLM\\Software\\Classes\\Installer\\Products\\$packed" /v ProductIcon | awk -F'    ' '$2 == "ProductIcon" { print $4 }')
  [ -n "$icon" ] && [ -f "$(unix_path "$icon")" ] || fail "the uninstall entry has no icon: '$icon'"
  cmp -s "$staged/zimro.exe" "$installed/bin/zimro.exe" || fail "$expected\\bin\\zimro.exe is not the package's"
  cmp -s "$staged/ZIMRO.HLP" "$installed/share/zimro/ZIMRO.HLP" || fail "the help file is not the package's"
  [ "$(find "$installed" -type f | wc -l)" -eq 2 ] || fail "$expected holds: $(find "$installed" -type f)"
  [ ! -e "$(unix_path "$other")" ] || fail "files in $other too: $(find "$(unix_path "$other")")"
  [ "$(remembered)" = "$expected\\" ] || fail "the remembered folder is '$(remembered)', not $expected\\"
  [ "$(shortcuts | wc -l)" -eq 1 ] || fail "not one Start-menu shortcut: $(shortcuts)"
  grep -aq 'zimro.exe' "$(shortcuts)" || fail "the shortcut does not lead to zimro.exe"
  msiexec /i "$work/old.msi" && fail "the older package installed over the newer one"
  [ "$(entries | cut -d' ' -f2)" = "$version.0" ] || fail "the older package changed the installed one: $(entries)"

  # The installed program keeps its settings in the user's folder, none in its own.
  start_and_close "$expected\\bin\\zimro.exe"
  grep -q '^ZIMRO_Width=' "$settings" || fail "no settings in the user's folder ($settings)"
  [ -z "$(find "$installed" -iname ZIMRO.INI)" ] || fail "settings were written into $expected"

  # Removing it, with no folder named, removes all it installed, and nothing of anyone else's.
  before=$(cat "$settings")
  msiexec /x "$msi" || fail "msiexec /x $msi"
  [ ! -e "$installed" ] || fail "$expected is left: $(find "$installed")"
  [ "$(cat "$tools/anderes.txt" 2>/dev/null)" = "ein anderes Programm" ] || fail "the neighbour's file in C:\\Tools went"
  win reg query 'HKLM\Software\ZIMRO' >/dev/null && fail "HKLM\\Software\\ZIMRO is left"
  [ -z "$(shortcuts)" ] || fail "the shortcut is left: $(shortcuts)"
  [ -z "$(entries)" ] || fail "the uninstall entry is left: $(entries)"
  [ "$(cat "$settings" 2>/dev/null)" = "$before" ] || fail "the user's settings did not stay"
done

# Wine's menu builder, which would turn each shortcut into a desktop entry that names this Wine
# prefix, is off: nothing of the installs reached the host user's menus.
leaked=$(find "${XDG_DATA_HOME:-$HOME/.local/share}/applications" -newer "$work/started" -type f \
              -exec grep -lF "${WINEPREFIX:-$HOME/.wine}" {} + 2>/dev/null || true)
[ -z "$leaked" ] || fail "Wine's menu builder wrote into the home: $leaked"

# The portable copy: one folder, a German read-me, the settings beside the executable.
portable=$(unix_path 'C:\zimro-portable')
rm -rf "$portable" && mkdir -p "$portable"
(cd "$portable" && cmake -E tar xf "$zip") || fail "the ZIP does not unpack"
[ "$(cd "$portable" && find . -type f | sort | tr '\n' ' ')" = "./ZIMRO/LIESMICH.TXT ./ZIMRO/ZIMRO.HLP ./ZIMRO/zimro.exe " ] ||
  fail "the ZIP holds: $(cd "$portable" && find . -type f)"
cmp -s "$staged/zimro.exe" "$portable/ZIMRO/zimro.exe" || fail "the ZIP's zimro.exe is not the build's"
grep -q 'ZIMRO.INI neben zimro.exe' "$portable/ZIMRO/LIESMICH.TXT" || fail "the read-me does not say where the settings live"
before=$(cat "$settings")
start_and_close 'C:\zimro-portable\ZIMRO\zimro.exe'
grep -q '^ZIMRO_Width=' "$portable/ZIMRO/ZIMRO.INI" || fail "the portable copy kept no settings beside itself"
[ "$(cat "$settings")" = "$before" ] || fail "the portable copy wrote into the user's folder"
rm -f "$settings"
echo "package wine test passed: $(basename "$msi"), $(basename "$zip")"
