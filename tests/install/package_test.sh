#!/usr/bin/env bash
# The Debian package: built with CPack from the build folder, named zimro_<version>_amd64.deb,
# with its library dependencies, the install layout under /usr, nothing lintian --pedantic
# reports, and a program hardening-check finds hardened.
# Usage: package_test.sh <build folder> <desktop entry name> <version>
set -euo pipefail
build=$1
id=$2
version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in cpack dpkg-deb dpkg-shlibdeps lintian hardening-check readelf; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; fail "cpack"; }
deb=$out/zimro_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$out")"

[ "$(dpkg-deb -f "$deb" Package)" = zimro ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
  [[ $depends == *"$library ("* ]] || fail "Depends lacks $library: $depends"
done
# Loaded with dlopen, so named by hand.
[[ $(dpkg-deb -f "$deb" Recommends) == *libsdl2-2.0-0* ]] || fail "Recommends lacks SDL"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$out/contents"
expected=(/usr/bin/zimro /usr/share/zimro/ZIMRO.HLP "/usr/share/applications/$id.desktop"
          "/usr/share/metainfo/$id.metainfo.xml" /usr/share/man/man1/zimro.1.gz /usr/share/man/de/man1/zimro.1.gz
          "/usr/share/icons/hicolor/scalable/apps/$id.svg" /usr/share/doc/zimro/copyright
          /usr/share/doc/zimro/changelog.gz)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${expected[@]}"; do grep -qx "$f" "$out/contents" || fail "the package lacks $f"; done
files=$(grep -v '/$' "$out/contents" | wc -l)
[ "$files" -eq "${#expected[@]}" ] || fail "the package holds other files too: $(grep -v '/$' "$out/contents")"

# Lintian's findings, even the pedantic ones, fail the test.
lintian --pedantic --display-info "$deb" 2>&1 | grep -v 'running with root privileges' >"$out/lintian" || true
[ ! -s "$out/lintian" ] || { cat "$out/lintian" >&2; fail "lintian reports findings"; }

# The program as it is installed. Control-flow protection shows only where the C library's own
# start files carry its mark too (Debian 12's do not, so no program there has it, /usr/bin/ls
# neither); the program's own code is compiled with it all the same.
dpkg-deb -x "$deb" "$out/root"
cet=()
crt=$(${CXX:-c++} -print-file-name=crti.o)
readelf -n "$crt" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' || cet=(--nocfprotection)
hardening-check "${cet[@]}" "$out/root/usr/bin/zimro" || fail "hardening-check"
echo "package test passed: $(basename "$deb"), $files files"
