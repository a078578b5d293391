#!/usr/bin/env bash
# What the Windows loader reads from zimro.exe before the program runs: Windows 10 as the oldest
# Windows in its header (an older one refuses it plainly), a window program, and the program's
# manifest as its manifest resource, byte for byte.
# Usage: exe_test.sh <zimro.exe> <zimro.exe.manifest> <objdump for the exe>
set -euo pipefail
exe=$1 manifest=$2 objdump=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v python3 >/dev/null || { echo "SKIP: python3 is missing"; exit 77; }

header=$("$objdump" -p "$exe")
field() { awk -v f="$1" '$1 == f { print $2 }' <<<"$header"; }
for f in MajorOSystemVersion:10 MinorOSystemVersion:0 MajorSubsystemVersion:10 MinorSubsystemVersion:0 Subsystem:00000002; do
  [ "$(field "${f%%:*}")" = "${f#*:}" ] || fail "${f%%:*} is $(field "${f%%:*}"), not ${f#*:}"
done

# The resource tree of the .rsrc section: type 24 (RT_MANIFEST), name 1, one language; its
# data is the manifest file.
python3 - "$exe" "$manifest" <<'PY' || fail "zimro.exe carries not the manifest as resource 24/1"
import struct, sys
pe = open(sys.argv[1], "rb").read()
want = open(sys.argv[2], "rb").read()
head = struct.unpack_from("<I", pe, 0x3C)[0]
sections = struct.unpack_from("<H", pe, head + 6)[0]
optional = struct.unpack_from("<H", pe, head + 20)[0]
table = head + 24 + optional
for i in range(sections):
    name, _, rva, _, raw = struct.unpack_from("<8sIIII", pe, table + 40 * i)
    if name.rstrip(b"\0") == b".rsrc":
        break
else:
    sys.exit("no .rsrc section")

def entries(offset):
    named, ids = struct.unpack_from("<HH", pe, raw + offset + 12)
    for k in range(named + ids):
        key, target = struct.unpack_from("<II", pe, raw + offset + 16 + 8 * k)
        yield key, target

def child(offset, key):
    for k, target in entries(offset):
        if k == key and target & 0x80000000:
            return target & 0x7FFFFFFF
    sys.exit(f"no resource entry {key}")

names = child(0, 24)
languages = child(names, 1)
(_, leaf), = entries(languages)
data, size = struct.unpack_from("<II", pe, raw + leaf)
found = pe[raw + data - rva: raw + data - rva + size]
sys.exit(0 if found == want else "the resource differs from the manifest file")
PY
echo "exe test passed: $(basename "$exe") is a Windows 10 window program with its manifest"
